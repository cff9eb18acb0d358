// ZKBaseTouch.cpp — the touch model of ZKBase: hit test, claiming a touch, click versus drag,
// double click, dragging with locks, clamp and veto, the two-finger gesture, and ending a touch
// from code. Called by the node's touch listeners inside the engine's dispatch.
#include "framework/touch/ZKBase.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Node.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kClickZone = 15;       // points a click may stray from its start, per axis
constexpr float kDirectionStep = 20;   // points between two events that count as a direction
constexpr double kDegreesPerRadian = 57.29578;

// Keys of endThisTouch's one-shot calls; shared by all nodes.
unsigned s_endTouchCounter = 0;

// Limits the size of a scale but leaves its sign, so a mirrored node stays mirrored: with a
// minimum of 0.5, -0.3 becomes -0.5 and not 0.5. The limits themselves must not be negative.
float clampKeepingSign(float scale, float minScale, float maxScale) {
    float magnitude = std::fabs(scale);
    if (magnitude < minScale) return std::copysign(minScale, scale);
    if (magnitude > maxScale) return std::copysign(maxScale, scale);
    return scale;
}

// Direction of (dx, dy) in degrees, [0, 360), counter-clockwise from +x.
double directionDegrees(double dx, double dy) {
    double degrees = std::atan2(dy, dx) * kDegreesPerRadian;
    // The arc tangent gives -180 to 180, so the lower half is shifted up: straight down is -90 and
    // becomes 270.
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace

using EventPtr = std::unique_ptr<ZKTouchEvent>;

// ----- Hit test and the event record -----

bool ZKBase::containsTouchLocation(engine::Touch* touch) {
    engine::Node* node = nodeInstance();
    // A custom rectangle replaces the content rectangle completely. It is compared either in the
    // node's own space, where it follows the node, or in world space, where it stays put.
    if (_customizeTouchRectOn) {
        engine::Vec2 point = _customizeTouchRectInNode ? node->convertToNodeSpace(touch->getLocation())
                                                       : touch->getLocation();
        return _customizeTouchRect.containsPoint(point);
    }
    return getContentRectInNode().containsPoint(node->convertToNodeSpace(touch->getLocation()));
}

// The caller owns the result and wraps it in an EventPtr, so a handler must not keep the pointer
// beyond its call. The deltas are measured against the last points, so the event has to be made
// before touchMoved updates them.
ZKTouchEvent* ZKBase::newTouchEvent(engine::Touch* touch) {
    engine::Node* node = nodeInstance();
    engine::Vec2 world = touch->getLocation();
    engine::Vec2 point = node->getParent() ? node->getParent()->convertToNodeSpace(world) : _lastPoint;
    auto* event = new ZKTouchEvent();
    event->x = point.x;
    event->y = point.y;
    event->offsetX = point.x - _beganPoint.x;
    event->offsetY = point.y - _beganPoint.y;
    event->offsetWorldX = world.x - _beganWorldPoint.x;
    event->offsetWorldY = world.y - _beganWorldPoint.y;
    // The largest distance is remembered for the whole touch: after a drag of 40 to the right and
    // back to 10, the offset is 10 and the maximum still 40.
    _maxOffsetWorld.x = std::fmax(_maxOffsetWorld.x, std::fabs(event->offsetWorldX));
    _maxOffsetWorld.y = std::fmax(_maxOffsetWorld.y, std::fabs(event->offsetWorldY));
    event->maxOffsetWorldX = _maxOffsetWorld.x;
    event->maxOffsetWorldY = _maxOffsetWorld.y;
    event->elapsedMs = ZKUtils::millisecond() - _beganTime;
    event->touch = touch;
    event->deltaWorldX = world.x - _lastWorldPoint.x;
    event->deltaWorldY = world.y - _lastWorldPoint.y;
    event->directionOffsetWorldX = world.x - _directionWorldPoint.x;
    event->directionOffsetWorldY = world.y - _directionWorldPoint.y;
    event->base = this;
    return event;
}

// ----- One finger -----

bool ZKBase::touchBegan(engine::Touch* touch, engine::Event*) {
    engine::Node* node = nodeInstance();
    // The tests up to the hit test change nothing, so a refused touch leaves no trace in the node
    // or in the global touch id.
    if (!_moveAble && !_clickAble) return false;
    if (!_enabled) return false;
    if (!_invisibleTouchAble && !ZKUtils::isVisibleInParent(node)) return false;
    // The value -1 means that no finger is claimed. With _touchOneNodeOnce set, a node refuses a
    // finger while a different one is in use.
    if (globalMovingTouchId != -1 && globalMovingTouchId != touch->getID() && _touchOneNodeOnce) return false;
    if (_touching || _multiTouch) return false;
    if (!containsTouchLocation(touch)) return false;

    engine::RefPtr<engine::Node> keepAlive(node);  // a callback may remove the node
    _touchId = globalMovingTouchId = _firstTouchId = touch->getID();
    _secondTouchId = -1;
    _touchEndedEarly = false;
    _touching = true;
    _beganNodePosition = node->getPosition();
    // All reference points start at the finger, so the first event, made below, reports offsets
    // and deltas of zero. They must be set before newTouchEvent reads them.
    _beganWorldPoint = _lastWorldPoint = _directionWorldPoint = touch->getLocation();
    if (node->getParent()) _lastPoint = node->getParent()->convertToNodeSpace(touch->getLocation());
    _beganPoint = _lastPoint;
    _maxOffsetWorld = {};
    _pinchPrevDistance = _pinchPrevAngle = 0;
    _beganTime = ZKUtils::millisecond();
    _firstMove = true;
    _isClick = true;

    bool accepted = doEventTouchAble(node, EventPtr(newTouchEvent(touch)).get());
    // The handler may refuse the touch or end it from within. Either way the claim made above is
    // undone, and no pressed look is shown.
    if (!accepted || _touchEndedEarly) {
        _touchId = -1;
        globalMovingTouchId = -1;
        _touching = false;
        _multiTouch = false;
        return accepted;
    }
    if (pressedEffectApplies()) setEffect(true);
    return true;
}

void ZKBase::touchMoved(engine::Touch* touch, engine::Event*) {
    engine::Node* node = nodeInstance();
    engine::RefPtr<engine::Node> keepAlive(node);
    const engine::Vec2 world = touch->getLocation();
    const engine::Vec2 point = node->getParent() ? node->getParent()->convertToNodeSpace(world) : _lastPoint;

    if (!_pinchActive && !_touchEndedEarly) {
        // Once lost, the click does not come back during this touch: a finger that strays 20
        // points and returns to its start still counts as a drag. The limit itself is outside, so
        // 15 points already end the click.
        if (_isClick)
            _isClick = !_multiTouch && std::fabs(world.x - _beganWorldPoint.x) < kClickZone &&
                       std::fabs(world.y - _beganWorldPoint.y) < kClickZone;
        if (_moveAble) {
            EventPtr event(newTouchEvent(touch));
            float dX = world.x - _lastWorldPoint.x, dY = world.y - _lastWorldPoint.y;
            // Small steps keep the old direction, so jitter does not count as turning: a step of
            // 25 means right, -25 means left, and 5 changes nothing.
            bool horizontal = dX > kDirectionStep ? true : dX < -kDirectionStep ? false : _horizontalDirection;
            bool vertical = dY > kDirectionStep ? true : dY < -kDirectionStep ? false : _verticalDirection;
            // After a turn, the direction offsets count from the last point, beginning with the
            // next event. The first move is left out, since the stored directions may come from an
            // earlier touch.
            if (!_firstMove && (horizontal != _horizontalDirection || vertical != _verticalDirection))
                _directionWorldPoint = _lastWorldPoint;
            _horizontalDirection = horizontal;
            _verticalDirection = vertical;
            _firstMove = false;

            // With both axes locked the node stays where it is, but the moving handler is still
            // called, so a drag can be followed without moving anything.
            bool moved = true;
            if (_horizontalMove || _verticalMove) {
                const engine::Vec2& current = node->getPosition();
                engine::Vec2 target;
                // Relative moves build on the current position; the others recompute from the
                // start of the touch. Take a node at 100, a limit of 110 and a finger going +25,
                // then back to +8. Without relative moves it goes to 110 and then 108; with them
                // it goes to 110 and then, by the step of -17, to 93.
                if (_relativeMove) {
                    target.x = _horizontalMove ? current.x + (point.x - _lastPoint.x) : current.x;
                    target.y = _verticalMove ? current.y + (point.y - _lastPoint.y) : current.y;
                } else {
                    target.x = _horizontalMove ? _beganNodePosition.x + (point.x - _beganPoint.x)
                                               : _beganNodePosition.x;
                    target.y = _verticalMove ? _beganNodePosition.y + (point.y - _beganPoint.y)
                                             : _beganNodePosition.y;
                }
                const engine::Rect& r = _moveAbleRect;
                // An empty rectangle means no limit. If only one side is zero, that axis is fixed:
                // with a width of 200 and a height of 0, y always becomes the rectangle's own y.
                if (r.size.width != 0 || r.size.height != 0) {
                    if (target.x < r.getMinX()) target.x = r.getMinX();
                    else if (target.x > r.getMaxX()) target.x = r.getMaxX();
                    if (target.y < r.getMinY()) target.y = r.getMinY();
                    else if (target.y > r.getMaxY()) target.y = r.getMaxY();
                }
                event->x = target.x;
                event->y = target.y;
                // The event now carries the target instead of the finger's position, and the
                // handler may change it or refuse the move. The flags are read after the handler,
                // because it may have locked the node or ended the touch. A refused move also
                // skips the moving event.
                moved = doEventWillMoveTo(node, event.get()) && _moveAble && !_touchEndedEarly;
                if (moved) node->setPosition(event->x, event->y);
            }
            if (moved) doEventMoving(node, event.get());
        } else if (_clickAble && !_isClick && (_clickEffect || _selectedSuffix)) {
            // A click-only node loses its pressed look once the finger leaves the click zone.
            setEffect(_selected);
        }
    }
    // The last points are updated even while a pinch is active, because touchesMoved takes the
    // first finger's position from them.
    _lastPoint = point;
    _lastWorldPoint = world;
}

void ZKBase::touchEnded(engine::Touch* touch, engine::Event*) {
    // A touch ended from code has already been dealt with, so the real release of the finger stops
    // here.
    if (_touchEndedEarly || !_touching) return;
    engine::Node* node = nodeInstance();
    engine::RefPtr<engine::Node> keepAlive(node);
    if (pressedEffectApplies()) setEffect(_selected);
    EventPtr event(newTouchEvent(touch));
    if (_clickAble && _isClick && !_multiTouch && _enabled) {
        int64_t now = ZKUtils::millisecond();
        // The first click of a node's life is never the second half of a double click.
        bool firstClick = _lastClickTime == 0;
        // A click is reported at once, without waiting for a second one, so a double click arrives
        // as a click followed by a double click. With a limit of 300 ms, clicks at 1000 and 1200
        // make such a pair. Without a double-click handler, each click counts as a plain one.
        if (firstClick || now - _lastClickTime > _doubleClickSpeed || !_onDoubleClick)
            doEventClick(node, event.get());
        else
            doEventDblClick(node, event.get());
        _lastClickTime = now;
    }
    // A node that can also be clicked reports the end of a move only if the finger left the click
    // zone; one that can only be moved reports it even without any movement.
    if (_moveAble && (!_isClick || !_clickAble)) doEventMoveEnded(node, event.get());
    // The global id is released only if it is still this node's finger, since another node may
    // have claimed it meanwhile. The state is cleared before the last event, so that handler finds
    // the node idle.
    if (globalMovingTouchId == _touchId) globalMovingTouchId = -1;
    _touchId = -1;
    _touching = false;
    _multiTouch = false;
    doEventTouchEnded(node, event.get());
}

void ZKBase::touchCancelled(engine::Touch* touch, engine::Event* event) {
    ZKLog("touchCancelled", "touch cancelled");
    // The cancel handler may remove the node, and touchEnded still needs it afterwards.
    engine::RefPtr<engine::Node> keepAlive(nodeInstance());
    doEventTouchCancelled(nodeInstance(), EventPtr(newTouchEvent(touch)).get());
    touchEnded(touch, event);
}

// ----- Two fingers -----

void ZKBase::touchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // A second finger counts only while the first one holds this node, and only one is accepted
    // until the next touchBegan resets the id.
    if (!_touching || !(_zoomAble || _rotateAble) || _secondTouchId != -1) return;
    for (engine::Touch* second : touches) {
        if (!second || second->getID() == _firstTouchId) continue;
        _pinchActive = true;
        _multiTouch = true;
        _secondTouchId = second->getID();
        // A touch that had two fingers is no longer a click, even if the first finger never moved.
        _isClick = false;
        engine::Node* node = nodeInstance();
        const engine::Size& size = node->getContentSize();
        // The size must be positive because it is the divisor below. In a node of 200 by 100 with
        // fingers at (50, 20) and (150, 60), the middle is (100, 40) and the new anchor (0.5,
        // 0.4). Moving the position to the same point keeps the picture in place.
        if (_pinchAroundFingers && !node->isIgnoreAnchorPointForPosition() && size.width > 0 && size.height > 0) {
            // Scale and turn around the fingers' midpoint without a jump.
            engine::Vec2 a = node->convertToNodeSpace(_lastWorldPoint);
            engine::Vec2 b = node->convertToNodeSpace(second->getLocation());
            engine::Vec2 middle = a + (b - a) * 0.5f;
            engine::Vec2 world = node->convertToWorldSpace(middle);
            node->setPosition(node->getParent() ? node->getParent()->convertToNodeSpace(world) : world);
            node->setAnchorPoint({middle.x / size.width, middle.y / size.height});
        }
        return;
    }
}

void ZKBase::touchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!_touching || !_pinchActive || _touchEndedEarly) return;
    engine::Touch* second = nullptr;
    for (engine::Touch* touch : touches)
        if (touch && touch->getID() == _secondTouchId) second = touch;
    // When only the first finger moved, nothing happens yet; its new position takes effect with
    // the next move of the second finger.
    if (!second) return;

    engine::Node* node = nodeInstance();
    const engine::Vec2 s = second->getLocation();
    double dx = double(s.x) - _lastWorldPoint.x, dy = double(s.y) - _lastWorldPoint.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    // Zero means that there is no earlier distance to compare with, so the first event of a pinch
    // only records one.
    if (_pinchPrevDistance != 0) {
        if (_zoomAble) {
            double width = engine::Director::getInstance()->getWinSize().width;
            // The change is measured against the window width: at a width of 1000, spreading from
            // 200 to 250 points gives 1 + 2 * 50 / 1000 = 1.1.
            auto factor = static_cast<float>(1 + 2 * (distance - _pinchPrevDistance) / width);
            if (node->getScaleX() == node->getScaleY()) {
                node->setScale(clampKeepingSign(node->getScaleX() * factor, _zoomMinScale, _zoomMaxScale));
            } else {
                node->setScaleX(clampKeepingSign(node->getScaleX() * factor, _zoomMinScale, _zoomMaxScale));
                node->setScaleY(clampKeepingSign(node->getScaleY() * factor, _zoomMinScale, _zoomMaxScale));
            }
        }
        // Fingers on one point have no direction.
        if (_rotateAble && distance > 0) {
            double angle = directionDegrees(dx, dy);
            if (_pinchPrevAngle != 0) {
                // The finger angle grows counter-clockwise and the node's rotation clockwise,
                // hence the minus. Passing from 359 to 1 gives a difference of -358; a rotation of
                // 100 becomes 458 and is wrapped to 98, the expected turn of 2 degrees.
                auto rotation = node->getRotation() - static_cast<float>(angle - _pinchPrevAngle);
                if (rotation > 360)
                    rotation -= 360;
                else if (rotation < 0)
                    rotation += 360;
                node->setRotation(rotation);
            }
            _pinchPrevAngle = angle;
        }
    }
    _pinchPrevDistance = distance;
}

void ZKBase::touchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {
    // Dragging with the first finger may go on from here, but _multiTouch stays set until the
    // touch ends, so its release is not taken for a click.
    _pinchActive = false;
    _pinchPrevDistance = _pinchPrevAngle = 0;
}

void ZKBase::touchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    ZKLog("touchesCancelled", "touches cancelled");
    touchesEnded(touches, event);
}

// ----- Ending a touch from code -----

void ZKBase::endThisTouch(engine::Touch* touch) {
    if (!touch) {
        ZKLog("endThisTouch", "no touch given, the touch goes on");
        return;
    }
    // Set at once, so moves arriving before the scheduled call are ignored.
    _touchEndedEarly = true;
    // The end is handled later from the scheduler, so it works on its own copy of the touch, with
    // the id and location of this moment.
    engine::RefPtr<engine::Touch> copy(
        engine::Touch::create(touch->getID(), touch->getLocationInView(), touch->getLocation()));
    // The counter gives each call its own key, so it does not clash with one that is still
    // pending.
    std::string key = "EndTouchId" + std::to_string(++s_endTouchCounter);
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, copy](float) {
            // The flag has to be lowered for a moment, because touchEnded returns early while it
            // is set.
            _touchEndedEarly = false;
            touchEnded(copy.get(), nullptr);
            _touchEndedEarly = true;  // the real release adds nothing
        },
        this, 0, 0, 0, false, key);
}

// Unlike endThisTouch, this works at once and calls none of the click, move or end handlers. The
// flag stays set until the next touchBegan, so later moves and the release of the finger do
// nothing.
void ZKBase::cancelThisTouch(engine::Touch*) {
    if (pressedEffectApplies()) setEffect(_selected);
    _touchEndedEarly = true;
    resetVariable();
}

void ZKBase::resetVariable() {
    // The comparison needs the old _touchId, so the global id is released before that is cleared.
    if (globalMovingTouchId == _touchId) globalMovingTouchId = -1;
    _touchId = -1;
    _touching = _multiTouch = _pinchActive = false;
    _pinchPrevDistance = _pinchPrevAngle = 0;
}
