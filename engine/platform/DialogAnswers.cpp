// DialogAnswers.cpp — the queue of scripted dialog answers.
#include "engine/platform/DialogAnswers.h"

namespace engine {

DialogAnswers& DialogAnswers::getInstance() {
    static DialogAnswers instance;
    return instance;
}

std::optional<std::string> DialogAnswers::take() {
    if (_answers.empty()) return std::nullopt;
    std::string answer = std::move(_answers.front());
    _answers.pop_front();
    return answer;
}

}  // namespace engine
