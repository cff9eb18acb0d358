// ZKButton.cpp — click and idle animations, the click sound and the title label of a button.
#include "framework/touch/ZKButton.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Label.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKCreate.h"

#include <vector>

// Runs the button's feedback as tagged actions that all scale around the saved scale, which is
// captured when the enter transition finishes. The touch handlers start a bounce, squash or
// wobble, and the tags let one animation stop or detect another, so that the idle loop does not
// compete with them for the node's scale. The click bounce and the wobble after a lift end in a
// callback that starts the idle loop again. The title is a separate label, made on first use and
// held by the protected node.
ZKButton::ClickAniType ZKButton::s_defaultClickAniType = ZKButton::ClickAniNone;
ZKButton::NormalAniType ZKButton::s_defaultNormalAniType = ZKButton::NormalAniNone;
std::string ZKButton::s_defaultClickSoundName;

namespace {

// Uniform scale-tos of 0.1 s each through `scales` (factors of s).
engine::Sequence* scaleSteps(float s, std::initializer_list<float> factors) {
    // Targets are absolute, so callers end the factors with 1 to land back on s. With s = 0.5,
    // {1.2, 1, 1.15, 1, 1.1, 1} goes to 0.6, 0.5, 0.575, 0.5, 0.55 and 0.5 in 0.6 s.
    std::vector<engine::FiniteTimeAction*> steps;
    for (float factor : factors) steps.push_back(engine::ScaleTo::create(0.1f, factor * s));
    return engine::Sequence::create(steps);
}

}  // namespace

ZKButton::ZKButton()
    : _titleControl(nullptr),
      _clickAniType(s_defaultClickAniType),
      _normalAniType(s_defaultNormalAniType),
      _clickSoundName(s_defaultClickSoundName),
      _pressed(false) {
    _keepContentSize = true;
}

ZKButton* ZKButton::create(const char* file) {
    return zkAutoreleasedOrNull(new ZKButton(), [&](ZKButton* button) { return button->initWithFile(file, true); });
}

ZKButton* ZKButton::create() {
    return zkAutoreleasedOrNull(new ZKButton(), [](ZKButton* button) { return button->init(); });
}

// ----- Touch -----

void ZKButton::doEventClick(engine::Node* node, ZKTouchEvent* event) {
    // A click that arrives during the bounce ends here, before the sound and before the base class
    // hears of it. An accepted click is passed on at once, while its bounce is still starting.
    if (_clickAniType == ClickAniScale && !playClickAniScale()) return;
    if (!_clickSoundName.empty()) ZKUtils::playEffect(_clickSoundName, false, 1.0f);
    ZKSpriteImageView::doEventClick(node, event);
}

bool ZKButton::doEventTouchAble(engine::Node* node, ZKTouchEvent* event) {
    if (_clickAniType == ClickAniPress) {
        // Both actions also set the scale and would fight the squash. Stopping the wobble drops
        // its closing callback too, which would otherwise start the idle loop under the finger.
        stopActionByTag(kTagNormalAni);
        stopActionByTag(kTagReleaseWobble);
        _pressed = true;
        runPressSquash();
    }
    return ZKSpriteImageView::doEventTouchAble(node, event);
}

bool ZKButton::doEventWillMoveTo(engine::Node* node, ZKTouchEvent* event) {
    if (_clickAniType != ClickAniPress) return ZKSpriteImageView::doEventWillMoveTo(node, event);
    // _pressed remembers which side of the edge the finger was on, so only a crossing starts an
    // animation: inside, inside, outside, outside gives one wobble, not two.
    bool inside = containsTouchLocation(event->touch);
    if (inside && !_pressed) {
        _pressed = true;
        stopActionByTag(kTagReleaseWobble);
        runPressSquash();
    } else if (!inside && _pressed) {
        _pressed = false;
        stopActionByTag(kTagReleaseWobble);
        runReleaseWobble();
    }
    // The base class still handles the move, but its answer is dropped in favour of false.
    ZKSpriteImageView::doEventWillMoveTo(node, event);
    return false;
}

void ZKButton::doEventTouchEnded(engine::Node* node, ZKTouchEvent* event) {
    // A finger that left the button has already cleared _pressed and had its wobble in
    // doEventWillMoveTo, so lifting it outside starts no second one.
    if (_pressed) {
        _pressed = false;
        stopActionByTag(kTagReleaseWobble);
        const float s = getSavedScale();
        // The overshoot shrinks from 1.2 to 1.1 to 1.05 and returns to s each time. After 0.54 s
        // in all, the callback hands the scale back to the idle animation.
        auto* wobble = engine::Sequence::create(
            engine::ScaleTo::create(0.07f, 1.2f * s), engine::ScaleTo::create(0.1f, s, s),
            engine::ScaleTo::create(0.08f, 1.1f * s), engine::ScaleTo::create(0.1f, s),
            engine::ScaleTo::create(0.09f, 1.05f * s), engine::ScaleTo::create(0.1f, s),
            engine::CallFunc::create([this] { playNormalAni(); }));
        wobble->setTag(kTagReleaseWobble);
        runAction(wobble);
    }
    ZKSpriteImageView::doEventTouchEnded(node, event);
}

void ZKButton::runPressSquash() {
    const float s = getSavedScale();
    // Wider and flatter: a saved scale of 1 becomes 1.1 by 0.8. Nothing here scales back, so the
    // shape holds until a wobble brings it to s.
    engine::Action* squash = engine::ScaleTo::create(0.1f, 1.1f * s, 0.8f * s);
    squash->setTag(kTagPressSquash);
    runAction(squash);
}

void ZKButton::runReleaseWobble() {
    const float s = getSavedScale();
    auto* wobble = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f * s), engine::ScaleTo::create(0.1f, s, s),
                                            engine::ScaleTo::create(0.1f, 1.12f * s), engine::ScaleTo::create(0.1f, s),
                                            engine::ScaleTo::create(0.1f, 1.05f * s), engine::ScaleTo::create(0.1f, s));
    wobble->setTag(kTagReleaseWobble);
    runAction(wobble);
}

// ----- Animations -----

void ZKButton::onEnterTransitionDidFinish() {
    ZKSpriteImageView::onEnterTransitionDidFinish();
    // Has to come before playNormalAni, which builds its steps from the saved scale.
    saveCurrentScale();
    playNormalAni();
    if (_clickAniType == ClickAniPress) setMoveAble(true);
}

ZKButton* ZKButton::setClickAniType(ClickAniType type) {
    _clickAniType = type;
    // Before the node runs, the type is only stored, and onEnterTransitionDidFinish makes the
    // button move-able.
    if (type == ClickAniPress && isRunning()) setMoveAble(true);
    return this;
}

ZKButton* ZKButton::setNormalAniType(NormalAniType type) {
    _normalAniType = type;
    if (isRunning()) playNormalAni();
    return this;
}

bool ZKButton::playClickAniScale() {
    // The running action itself is the lock: it is found by its tag until the sequence ends, so no
    // separate flag has to be reset.
    if (getActionByTag(kTagClickBounce)) return false;
    stopActionByTag(kTagNormalAni);
    stopActionByTag(kTagJumpAni);
    // The six steps take 0.6 s. The callback brings back the idle loop only; a jump stopped above
    // needs a new playJumpAni call.
    auto* bounce = engine::Sequence::create(scaleSteps(getSavedScale(), {1.2f, 1, 1.15f, 1, 1.1f, 1}),
                                            engine::CallFunc::create([this] { playNormalAni(); }));
    bounce->setTag(kTagClickBounce);
    runAction(bounce);
    return true;
}

void ZKButton::playNormalAni() {
    // Stopping first keeps repeated calls from stacking loops, and lets a switch to NormalAniNone
    // end the current one, since the default case returns without starting another.
    stopActionByTag(kTagNormalAni);
    const float s = getSavedScale();
    engine::ActionInterval* round = nullptr;
    switch (_normalAniType) {
        case NormalAniBounce:
            // One round lasts 5.6 s: the wait of 5 s and six steps of 0.1 s.
            round = engine::Sequence::create(engine::DelayTime::create(5), scaleSteps(s, {1.2f, 1, 1.15f, 1, 1.1f, 1}));
            break;
        case NormalAniPulse:
            round = engine::Sequence::create(engine::ScaleTo::create(1, 0.8f * s), engine::ScaleTo::create(1, s));
            break;
        case NormalAniSquash:
            // After the first step the button swings between 0.95 by 1 and 1 by 0.95 of the saved
            // scale; each step sets both axes.
            round = engine::Sequence::create(engine::ScaleTo::create(1, 0.95f * s, s),
                                             engine::ScaleTo::create(1, s, 0.95f * s));
            break;
        default:
            return;
    }
    engine::Action* forever = engine::RepeatForever::create(round);
    forever->setTag(kTagNormalAni);
    runAction(forever);
}

void ZKButton::playJumpAni() {
    stopActionByTag(kTagNormalAni);
    // The four moves add up to zero (5 - 5 - 5 + 5), so repeating them does not make the button
    // drift. A round is three hops of 1.2 s and a pause of 3 s, 6.6 s in all.
    auto* hop = engine::Sequence::create(
        engine::MoveBy::create(0.3f, {0, 5}), engine::MoveBy::create(0.3f, {0, -5}),
        engine::MoveBy::create(0.3f, {0, -5}), engine::MoveBy::create(0.3f, {0, 5}));
    engine::Action* forever = engine::RepeatForever::create(
        engine::Sequence::create(engine::Repeat::create(hop, 3), engine::DelayTime::create(3)));
    forever->setTag(kTagJumpAni);
    runAction(forever);
}

// ----- Title -----

void ZKButton::placeTitle(engine::Label* label) {
    label->setAnchorPoint({0.5f, 0.5f});
    // Computed once from the current content size: a 200 by 80 button puts the label's centre at
    // 100, 40.
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    getProtectedNode()->addChild(label, 1);
    _titleControl = label;
}

void ZKButton::checkLabelControl() {
    if (_titleControl) return;
    engine::Label* label = engine::Label::create();
    label->setVisible(false);
    placeTitle(label);
}

void ZKButton::setTitle(const char* text) {
    checkLabelControl();
    _titleControl->setString(text ? text : "");
    _titleControl->setVisible(text && *text);
}

void ZKButton::setTitle(const char* text, const char* fontFile, float size, const engine::Color3B& color) {
    // Even the hidden label from checkLabelControl counts as a title: after setTitleColor, for
    // example, this call does nothing.
    if (_titleControl) return;
    engine::Label* label = engine::Label::createWithTTF(text ? text : "", fontFile ? fontFile : "", size);
    if (!label) {
        ZKLog("setTitle", "cannot load the font %s, the button has no title", fontFile ? fontFile : "(null)");
        return;
    }
    label->setTextColor({color, 255});
    placeTitle(label);
}

void ZKButton::setTitleSystemFont(const char* text, const char* fontName, float size, const engine::Color3B& color) {
    if (_titleControl) return;
    engine::Label* label = engine::Label::createWithSystemFont(text ? text : "", fontName ? fontName : "", size);
    if (!label) {
        ZKLog("setTitleSystemFont", "no system font for %s, the button has no title", fontName ? fontName : "(null)");
        return;
    }
    label->setTextColor({color, 255});
    placeTitle(label);
}

void ZKButton::setTitleFont(const char* fontFile) {
    checkLabelControl();
    // The configuration is read, changed and written back so that the size and other settings
    // survive a change of font.
    engine::TTFConfig config = _titleControl->getTTFConfig();
    config.fontFilePath = fontFile ? fontFile : "";
    _titleControl->setTTFConfig(config);
}

void ZKButton::setTitleFontSize(float size) {
    checkLabelControl();
    engine::TTFConfig config = _titleControl->getTTFConfig();
    // Without a font file the label is not drawn from a TTF, so the size goes to the system font
    // instead.
    if (config.fontFilePath.empty()) {
        _titleControl->setSystemFontSize(size);
        return;
    }
    config.fontSize = size;
    _titleControl->setTTFConfig(config);
}

void ZKButton::setTitleColor(const engine::Color3B& color) {
    checkLabelControl();
    _titleControl->setColor(color);
}
