// StatsDisplay.cpp — a dark panel with a label and a bar per sample, all from one white texture
// so that the bars cost one draw call. Built on first use, once the GL context exists.
#include "engine/base/StatsDisplay.h"

#include "engine/base/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Draws a frame rate, a few counters and a scrolling bar graph of engine time in the top left
// corner of the visible area. The first draw builds a small node tree under a root that has no
// parent; later draws only rescale and recolour the bars, rewrite the text and visit the root
// directly. Two queues feed it: frame start times, from which the rate is computed, and engine
// times, one per bar.
constexpr float kWidth = 300, kTextHeight = 132, kGraphHeight = 60, kMargin = 8;
constexpr float kBudgetMs = 1000.0 / 60;
constexpr float kGraphMs = 2 * kBudgetMs;  // the graph's top

// The white texture is 2 by 2, so the scale is half the wanted size: a width of 300 needs a scale
// of 150. Colour and opacity come from tinting the white.
Sprite* addBox(Node* parent, Texture2D* white, Vec2 at, Size size, Color3B colour, uint8_t opacity) {
    Sprite* box = Sprite::createWithTexture(white);
    box->setAnchorPoint({0, 0});
    box->setPosition(at);
    box->setScaleX(size.width / 2);
    box->setScaleY(size.height / 2);
    box->setColor(colour);
    box->setOpacity(opacity);
    parent->addChild(box);
    return box;
}

}  // namespace

StatsDisplay::StatsDisplay() = default;
StatsDisplay::~StatsDisplay() = default;

void StatsDisplay::build() {
    const uint8_t white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    // A new object starts with one reference and the RefPtr adds a second, hence the release that
    // follows.
    _white = RefPtr<Texture2D>(new Texture2D());
    _white->release();  // the RefPtr holds the only reference
    _white->initWithData(white, Texture2D::PixelFormat::RGBA8888, 2, 2, true);
    _root = RefPtr<Node>(Node::create());
    addBox(_root.get(), _white.get(), {0, 0}, {kWidth, kTextHeight + kGraphHeight + kMargin}, {0, 0, 0}, 170);
    const float barWidth = kWidth / kSamples;
    // Bars start with no height; draw sets it on each frame.
    for (std::size_t i = 0; i < kSamples; ++i)
        _bars.push_back(addBox(_root.get(), _white.get(), {i * barWidth, 0}, {barWidth, 0}, {120, 230, 120}, 255));
    // The budget line lies at 60 * 16.67 / 33.33 = 30 points, half way up the graph. A bar that
    // passes it is over budget.
    addBox(_root.get(), _white.get(), {0, kGraphHeight * kBudgetMs / kGraphMs}, {kWidth, 2}, {255, 80, 80}, 255);
    // The label may be null; the panel and bars then work without text, and draw tests for it
    // again.
    _text = Label::createWithSystemFont("", "DejaVu Sans Mono", 20);
    if (_text) {
        _text->setAnchorPoint({0, 1});
        _text->setPosition({kMargin, kGraphHeight + kMargin + kTextHeight - 4});
        _text->setTextColor(Color4B(255, 255, 255, 255));
        _root->addChild(_text);
    }
}

double StatsDisplay::framesPerSecond() const {
    if (_frameStarts.size() < 2) return 0;
    // N starts enclose N - 1 frames: 61 starts spread over one second give 60. The test on the
    // span avoids dividing by zero when the times are equal.
    const double span = _frameStarts.back() - _frameStarts.front();
    return span > 0 ? (_frameStarts.size() - 1) / span : 0;
}

void StatsDisplay::draw(const Figures& figures, Renderer* renderer) {
    if (!_root) build();
    // Starts more than a second older than the newest are dropped, but two are kept, so frames 2 s
    // apart still read as 0.5 per second.
    _frameStarts.push_back(figures.frameStart);
    while (_frameStarts.size() > 2 && figures.frameStart - _frameStarts.front() > 1) _frameStarts.pop_front();
    _engineMs.push_back(figures.engineMs);
    if (_engineMs.size() > kSamples) _engineMs.pop_front();

    // Until the queue is full, samples are aligned to the right: the newest is in the last bar and
    // the unused bars on the left have no height.
    const std::size_t offset = kSamples - _engineMs.size();
    for (std::size_t i = 0; i < kSamples; ++i) {
        const double ms = i < offset ? 0 : _engineMs[i - offset];
        // Two points high at least, so that every frame drawn shows, however quick.
        const double height = i < offset ? 0 : std::max(2.0, std::min<double>(ms, kGraphMs) / kGraphMs * kGraphHeight);
        _bars[i]->setScaleY(static_cast<float>(height / 2));
        // The colour goes by the unclipped time, whereas the height stops at the graph's top: 40
        // ms gives a full bar of 60 points, in red.
        _bars[i]->setColor(ms > kBudgetMs ? Color3B(255, 90, 90) : Color3B(120, 230, 120));
    }
    if (_text) {
        char line[256];
        std::snprintf(line, sizeof line, "FPS      %6.1f\nengine   %6.2f ms\ndraws    %6u\ntextures %6zu\n  bytes  %6.1f MB",
                      framesPerSecond(), figures.engineMs, figures.drawCalls, figures.textures,
                      figures.textureBytes / (1024.0 * 1024.0));
        _text->setString(line);
    }
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    // Worked out on each draw, so the panel follows a changed visible area. The panel is 200
    // points high, so with the origin at 0 and a visible height of 720 its bottom edge is at 720 -
    // 8 - 200 = 512.
    _root->setPosition({origin.x + kMargin, origin.y + visible.height - kMargin - (kTextHeight + kGraphHeight + kMargin)});
    _root->visit(renderer, AffineTransform::identity(), 0);
}

}  // namespace engine
