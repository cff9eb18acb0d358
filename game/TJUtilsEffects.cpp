// TJUtilsEffects.cpp — particle effects with an optional sound, a sound with a completion
// callback, and the blurred full-screen copy of a node drawn through two render textures.
#include "game/TJUtils.h"

#include "app/Common.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/Texture2D.h"
#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKBase.h"

// With autoRemove the system leaves its parent when it has finished, so the returned pointer must
// not be kept beyond that without holding a reference.
engine::ParticleSystem* TJUtils::playPartilce(const char* file, engine::Node* parent, const char* soundKey,
                                              int z, bool autoRemove, bool centre,
                                              const engine::Vec2& position, float scale, float rotation) {
    if (!file || !parent) {
        ZKLog("playPartilce", "no particle file or no parent; nothing played");
        return nullptr;
    }
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (!particles) {
        ZKLog("playPartilce", "cannot load the particle file %s", file);
        return nullptr;
    }
    particles->setAutoRemoveOnFinish(autoRemove);
    engine::Vec2 at = position;
    // Centring replaces the position argument altogether. A ZKBase parent gives the middle of its
    // content rectangle, which need not start at the origin; other parents give half their content
    // size, so 200 by 100 leads to (100, 50).
    if (centre) {
        if (ZKBase* base = ZKBase::convertToZKBase(parent)) {
            const engine::Rect rect = base->getContentRectInNode();
            at = {rect.getMidX(), rect.getMidY()};
        } else {
            const engine::Size& size = parent->getContentSize();
            at = {size.width * 0.5f, size.height * 0.5f};
        }
    }
    particles->setPosition(at);
    particles->setScale(scale);
    particles->setRotation(rotation);
    parent->addChild(particles, z, file);
    // Reached only once the particles are in place, so an effect that fails to load is also
    // silent. The result of play is ignored: a sound that fails does not take the effect away.
    if (soundKey) Common::sound.play(soundKey);
    return particles;
}

bool TJUtils::setFinishCallBackWithSound(const std::string& soundKey, SoundFinishCallback callback) {
    // The sound has to start first, because the finish callback is registered under the id that
    // playing returns.
    const int id = Common::sound.play(soundKey);
    if (id == engine::AudioEngine::kInvalidId) {
        ZKLog("setFinishCallBackWithSound", "%s did not play; no finish callback", soundKey.c_str());
        return false;
    }
    engine::AudioEngine::setFinishCallback(
        id, [callback = std::move(callback)](int audioId, const std::string& path) {
            if (callback) callback(audioId, path);
        });
    return true;
}

// Works in two passes: the node is drawn into sharp, then sharp is drawn through the blur program
// into blurred. Only blurred joins the parent. It is a still picture, so later changes to the node
// do not show in it.
void TJUtils::shaderBlurQuickWithNode(engine::Node* parent, engine::Node* node, int z) {
    if (!parent || !node) {
        ZKLog("shaderBlurQuickWithNode", "no parent or no node; nothing blurred");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    const int width = int(window.width), height = int(window.height);
    const engine::Vec2 middle{window.width / 2, window.height / 2};
    engine::RenderTexture* sharp = engine::RenderTexture::create(width, height);
    engine::RenderTexture* blurred = engine::RenderTexture::create(width, height);
    engine::GLProgram* blur = director->getGLProgramCache()->getProgram(engine::GLProgramCache::kQuickBlur);
    // Checked before the node is moved or anything is added, so a failure leaves both nodes as
    // they were.
    if (!sharp || !blurred || !blur) {
        ZKLog("shaderBlurQuickWithNode", "no render texture or blur program; nothing blurred");
        return;
    }

    sharp->getSprite()->getTexture()->setAntiAliasTexParameters();
    sharp->setPosition(middle);
    sharp->clear(0, 0, 0, 0);
    const engine::Vec2 saved = node->getPosition();
    // The node is moved to the middle of the window-sized texture just for the drawing; its own
    // position comes back below, after the render.
    node->setPosition(middle);
    sharp->beginWithClear(0, 0, 0, 0);
    sharp->visitNode(node);
    sharp->end();
    // Visiting only queues draw commands. Rendering here fills sharp before the second pass reads
    // it.
    director->getRenderer()->render();
    node->setPosition(saved);

    // The program is set only after the first pass and on sharp's own sprite, so it takes effect
    // when sharp is drawn into blurred.
    sharp->getSprite()->setGLProgram(blur);
    // Despite its name the uniform receives the size of one pixel as a fraction of the picture:
    // 1000 by 500 gives 0.001 and 0.002.
    sharp->getSprite()->setUniform("resolution", 1.0f / float(width), 1.0f / float(height));

    blurred->getSprite()->getTexture()->setAntiAliasTexParameters();
    blurred->setPosition(middle);
    parent->addChild(blurred, z);
    blurred->beginWithClear(0, 0, 0, 0);
    blurred->visitNode(sharp);
    blurred->end();
    // Run at once because sharp has no parent to keep it, so its queued commands should not wait
    // for a later frame.
    director->getRenderer()->render();
    // Affects how the finished copy is laid over what lies behind it: its colour is weighted by
    // its alpha, so transparent parts let the background through.
    blurred->getSprite()->setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
}
