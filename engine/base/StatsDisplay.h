// StatsDisplay.h — the figures of the frames drawn in a corner over the game: frames per second,
// the last frame's engine time (update, visit and drawing, in ms of wall time), its draw calls,
// the textures in memory and their bytes, and a graph of the last two seconds of engine times
// against the 16.7 ms a frame may take. The director owns it and draws it, when asked, as a pass
// of its own after the game's, so its drawing is not counted in the game's figures.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

class Label;
class Node;
class Renderer;
class Sprite;
class Texture2D;

class StatsDisplay {
public:
    struct Figures {
        double frameStart = 0;  // wall-clock seconds when the frame began
        double engineMs = 0;    // wall-clock ms the frame took, drawing included
        unsigned drawCalls = 0;
        std::size_t textures = 0;
        std::size_t textureBytes = 0;
    };

    StatsDisplay();
    ~StatsDisplay();
    StatsDisplay(const StatsDisplay&) = delete;
    StatsDisplay& operator=(const StatsDisplay&) = delete;

    // Takes the figures of the frame just drawn and queues the display into `renderer`, at the top
    // left of the visible area. The caller renders it.
    void draw(const Figures& figures, Renderer* renderer);

    static constexpr std::size_t kSamples = 120;  // two seconds at 60 frames a second

private:
    void build();
    double framesPerSecond() const;

    RefPtr<Node> _root;
    Label* _text = nullptr;                 // child of _root
    std::vector<Sprite*> _bars;             // children of _root, oldest first
    RefPtr<Texture2D> _white;               // the bars' and background's picture
    std::deque<double> _frameStarts;        // wall-clock seconds, the last second's frames
    std::deque<double> _engineMs;           // the graph's samples, oldest first
};

}  // namespace engine
