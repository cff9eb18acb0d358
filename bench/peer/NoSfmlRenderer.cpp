// NoSfmlRenderer.cpp — stands in for SfmlRenderer.cpp where SFML was not found at configure time.
#include "bench/peer/PeerRenderer.h"

namespace peer {

std::unique_ptr<PeerRenderer> makeSfmlRenderer(std::string& whyNot) {
    whyNot = "SFML (Debian's libsfml-dev) was not found when the benchmark was built";
    return nullptr;
}

}  // namespace peer
