// TJUtils.h — the game's node helpers: canned jump, pulse and floating animations, moving a node
// to another parent without a visible change, world scale and rotation, a per-pixel alpha hit
// test on a touchable sprite's picture, particle effects with a sound, a sound with a completion
// callback, a blurred full-screen copy of a node, a substring and the day of the week. Stateless
// apart from the alpha test's picture cache; main thread only. Scenes and the model layer call it.
#pragma once

#include "engine/math/Geometry.h"

#include <functional>
#include <string>
#include <utility>

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

class ZKSprite;

class TJUtils {
public:
    // Every jump runs under this tag, every pulse under the next.
    static constexpr int kJumpActionTag = 2333;
    static constexpr int kBigSmallScaleActionTag = 2334;

    using SoundFinishCallback = std::function<void(int audioId, const std::string& path)>;

    // ----- World transform (up to the root) -----
    static std::pair<float, float> getNodeToWorldScale(const engine::Node* node);
    static float getNodeToWorldScaleX(const engine::Node* node);
    static float getNodeToWorldScaleY(const engine::Node* node);
    // Degrees: the node's rotation plus every ancestor's.
    static float getNodeToWorldRotation(const engine::Node* node);
    // Same place on screen under the new parent; actions keep running.
    static void reorderNodeToOtherParent(engine::Node* node, engine::Node* newParent);

    // ----- Canned animations (seconds, points); a null node does nothing -----
    // `callback` is called after each jump; the caller keeps it alive until the jump ends.
    static void playAniWithJump(engine::Node* node, const std::function<void()>* callback, bool repeat,
                                float pause, float duration, float height, int jumps);
    static void playAniWithJumpToPostion(engine::Node* node, const engine::Vec2& target,
                                         const std::function<void()>* callback, float duration, float height,
                                         int jumps);
    static void stopAniWithAllJump(engine::Node* node);
    static void playAniWithBigSmallScale(engine::Node* node, float restScale, float peakScale,
                                         float halfPeriod, bool repeat);
    static void stopAniWithAllBigSmallScale(engine::Node* node);
    static void playAniWithFloating(engine::Node* node, bool repeat, float halfPeriod, float distance);

    // True when the picture pixel under the world point is more opaque than `threshold` (0-255).
    static bool isAlphaWithThisPos(ZKSprite* sprite, const engine::Vec2& worldPoint, int threshold);
    // Forgets the decoded pictures of the alpha test (they are also re-read when a file changes).
    static void clearAlphaCache();

    // ----- Effects -----
    // Null (logged) when the file does not load or there is no parent. `soundKey` may be null.
    static engine::ParticleSystem* playPartilce(const char* file, engine::Node* parent, const char* soundKey,
                                                int z, bool autoRemove, bool centre,
                                                const engine::Vec2& position, float scale, float rotation);
    // Plays a sound key and calls `callback` with (audio id, file) when it has finished. False
    // (nothing registered) when the key did not play, so a caller waiting on it can go on.
    static bool setFinishCallBackWithSound(const std::string& soundKey, SoundFinishCallback callback);
    // Adds a blurred copy of `node`, the size of the window, to `parent` at `z`.
    static void shaderBlurQuickWithNode(engine::Node* parent, engine::Node* node, int z);

    // ----- Text and dates -----
    // Characters first..last inclusive; last is capped at the end; empty when first is out of order.
    static std::string getSubString(const std::string& text, int first, int last);
    // 1 Monday ... 7 Sunday.
    static unsigned weekDay(unsigned year, unsigned month, unsigned day);
};
