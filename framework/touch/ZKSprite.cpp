// ZKSprite.cpp — the touchable sprite: creation, lazy and background picture loading, suffix
// pictures, rectangles, the disabled picture, cloning and the protected node.
#include "framework/touch/ZKSprite.h"

#include "engine/base/Director.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKCreate.h"
#include "framework/touch/ZKProtectedNode.h"

#include <cstring>

// Keeps a sprite's shown picture apart from the name of the picture it should show, so the texture
// can be dropped and fetched again. Creation and the file loads record a name, and _spriteLoaded
// tells whether that picture has been shown or asked for; the placeholder load clears it. Suffix
// swaps and enabling work out another name and go through the same load path, which ends in a
// look-up by frame name or in asyncLoadCallback. A background load holds one reference on the
// sprite until either of its callbacks runs. Cloning copies this state with the texture, and
// drawing takes a separate path once a protected node exists.
template class ZKProtectedNodeOwner<engine::Sprite>;

namespace {

engine::TextureCache* textureCache() { return engine::Director::getInstance()->getTextureCache(); }

// A null texture gives an empty rectangle, so createWithTexture and asyncLoadCallback can pass the
// result straight to init.
engine::Rect wholeTexture(const engine::Texture2D* texture) {
    return texture ? engine::Rect{{}, texture->getContentSize()} : engine::Rect{};
}

// Compares the text, not the pointer. The suffix must not be null, which both callers check first.
bool isBarMarker(const char* suffix) { return std::strcmp(suffix, ZKBase::kBarMarker) == 0; }

// What re-initialising a sprite on a new texture must not change.
struct SpriteLook {
    // Build it before init and call applyTo after init; built later, it would only record what
    // init left behind.
    explicit SpriteLook(const engine::Sprite* sprite)
        : anchor(sprite->getAnchorPoint()),
          opacity(sprite->getOpacity()),
          color(sprite->getColor()),
          flippedX(sprite->isFlippedX()),
          flippedY(sprite->isFlippedY()) {}
    void applyTo(engine::Sprite* sprite) const {
        sprite->setAnchorPoint(anchor);
        sprite->setOpacity(opacity);
        sprite->setColor(color);
        sprite->setFlippedX(flippedX);
        sprite->setFlippedY(flippedY);
    }
    engine::Vec2 anchor;
    uint8_t opacity;
    engine::Color3B color;
    bool flippedX, flippedY;
};

}  // namespace

// The old setting is saved even when nothing changes. Scopes may nest: with the setting on, an
// outer scope saves true and an inner one saves false, so the inner exit leaves it off and the
// outer exit turns it on again.
ZKSprite::StraightAlphaScope::StraightAlphaScope(bool straight)
    : _changed(straight), _before(engine::Image::isPNGPremultipliedAlphaEnabled()) {
    if (_changed) engine::Image::setPNGPremultipliedAlphaEnabled(false);
}

ZKSprite::StraightAlphaScope::~StraightAlphaScope() {
    if (_changed) engine::Image::setPNGPremultipliedAlphaEnabled(_before);
}

// Starts as loaded because nothing is waiting to be fetched; loadSpriteTexture(bool) therefore
// does nothing until a placeholder or a new file name clears the flag.
ZKSprite::ZKSprite() : _spriteLoaded(true), _spriteFrameMode(false) {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

ZKSprite::~ZKSprite() = default;

// ----- Creation -----

ZKSprite* ZKSprite::create() {
    return zkAutoreleasedOrNull(new ZKSprite(), [](ZKSprite* s) { return s->init(nullptr, engine::Rect{}, false); });
}

ZKSprite* ZKSprite::create(const char* file, bool premultiplied) {
    return zkAutoreleasedOrNull(new ZKSprite(), [&](ZKSprite* s) { return s->initWithFile(file, premultiplied); });
}

ZKSprite* ZKSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) {
        ZKLog("createWithSpriteFrame", "no frame given");
        return nullptr;
    }
    return zkAutoreleasedOrNull(new ZKSprite(), [&](ZKSprite* s) { return s->initWithSpriteFrame(frame); });
}

ZKSprite* ZKSprite::createWithSpriteFrameName(const char* name) {
    engine::SpriteFrame* frame = name ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) : nullptr;
    if (!frame) {
        ZKLog("createWithSpriteFrameName", "no sprite frame named %s", name ? name : "(null)");
        return nullptr;
    }
    ZKSprite* sprite = createWithSpriteFrame(frame);
    // The frame itself does not pass on its name, so it is stored here; a load after unloading
    // looks the frame up by this name.
    if (sprite) sprite->_spriteFileName = name;
    return sprite;
}

ZKSprite* ZKSprite::createWithSpriteFrame() {
    ZKSprite* sprite = create();
    // _spriteLoaded is still true here, so the frame is fetched by the overload that takes a name:
    // it clears the flag, and this mode then sends the name to the frame cache instead of the
    // texture cache.
    if (sprite) sprite->_spriteFrameMode = true;
    return sprite;
}

ZKSprite* ZKSprite::createWithTexture(engine::Texture2D* texture, const char* name) {
    ZKSprite* sprite = zkAutoreleasedOrNull(
        new ZKSprite(), [&](ZKSprite* s) { return s->init(texture, wholeTexture(texture), false); });
    if (sprite && name) sprite->_spriteFileName = name;
    return sprite;
}

ZKSprite* ZKSprite::spriteWithoutLoad(const char* file) {
    return zkAutoreleasedOrNull(new ZKSprite(), [&](ZKSprite* s) {
        s->loadLazySpriteTexture();
        if (file) s->_spriteFileName = file;
        // Always succeeds, since the placeholder load falls back to an empty sprite. A null file
        // just leaves the stored name empty.
        return true;
    });
}

bool ZKSprite::initWithFile(const char* file, bool premultiplied) {
    if (!takeFile(file)) return false;
    // Must be alive while init decodes the file; the previous setting returns when the method
    // ends.
    StraightAlphaScope alpha(!premultiplied);
    return init(std::string(file));
}

bool ZKSprite::initWithFile(const char* file, const engine::Rect& rect, bool premultiplied) {
    if (!takeFile(file)) return false;
    StraightAlphaScope alpha(!premultiplied);
    return init(std::string(file), rect);
}

// Runs before the engine's init, so the name and the loaded flag stay set even if that init then
// fails.
bool ZKSprite::takeFile(const char* file) {
    if (!file) {
        ZKLog("initWithFile", "no file given");
        return false;
    }
    _spriteLoaded = true;
    _spriteFileName = file;
    return true;
}

bool ZKSprite::initWithSpriteFrame(engine::SpriteFrame* frame) {
    _spriteLoaded = true;
    _spriteFrameMode = true;
    return init(frame);
}

bool ZKSprite::initWithSpriteFrameName(const char* name) {
    if (!name) {
        ZKLog("initWithSpriteFrameName", "no frame name given");
        return false;
    }
    _spriteFileName = name;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ZKLog("initWithSpriteFrameName", "no sprite frame named %s", name);
        return false;
    }
    return initWithSpriteFrame(frame);
}

// ----- Loading and unloading -----

void ZKSprite::loadLazySpriteTexture() {
    // Calls the engine's init directly, not initWithFile, because takeFile would overwrite
    // _spriteFileName with the placeholder and lose the picture to load later.
    if (!init(std::string(kPlaceholderFile))) {
        ZKLog("loadLazySpriteTexture", "cannot load the placeholder %s, the sprite shows nothing", kPlaceholderFile);
        init(nullptr, engine::Rect{}, false);
    }
    _spriteLoaded = false;
}

void ZKSprite::unloadSpriteTexture() {
    if (!_spriteLoaded) return;
    // Read before the placeholder is set up and put back after it, so the sprite stays pinned at
    // the same relative point.
    engine::Vec2 anchor = getAnchorPoint();
    loadLazySpriteTexture();
    setAnchorPoint(anchor);
}

void ZKSprite::loadSpriteTexture(bool async) {
    if (_spriteLoaded) return;
    // Set before the picture arrives, so a second call during a background load does not start
    // another. An unload in the meantime clears it again, which asyncLoadCallback checks.
    _spriteLoaded = true;
    if (_spriteFrameMode) {
        SpriteLook look(this);
        initWithSpriteFrameName(_spriteFileName.c_str());
        look.applyTo(this);
        return;
    }
    if (async) {
        retain();  // kept alive until the cache answers
        textureCache()->addImageAsync(
            _spriteFileName, [this](engine::Texture2D* texture) { asyncLoadCallback(texture, true); },
            [this] { asyncLoadFailCallback(); });
        return;
    }
    // No reference was taken on this path, so the callback is told not to release. A null texture
    // passes through it without changing the picture.
    engine::Texture2D* texture = textureCache()->addImage(_spriteFileName);
    if (!texture) ZKLog("loadSpriteTexture", "cannot load %s, the sprite keeps its picture", _spriteFileName.c_str());
    asyncLoadCallback(texture, false);
}

// Example: a.png is asked for in the background, then b.png. When a.png arrives, the stored name
// is b.png, whose cache entry is not this texture, so a.png is dropped. The reference is given
// back in that case too. A direct load is never treated as stale.
void ZKSprite::asyncLoadCallback(engine::Texture2D* texture, bool releaseAfter) {
    // A background load that was overtaken (unloaded, or another picture asked for meanwhile)
    // must not put back a picture nobody wants any more.
    bool stale = releaseAfter && (!_spriteLoaded || textureCache()->getTextureForKey(_spriteFileName) != texture);
    if (texture && !stale) {
        SpriteLook look(this);
        init(texture, wholeTexture(texture), false);
        look.applyTo(this);
    }
    // Must stay last: this may be the final reference, and the sprite's members cannot be used
    // after it.
    if (releaseAfter) release();
}

// Balances the retain of the background load, as the success callback is not there to do it. The
// name and the current picture stay, and the sprite may be destroyed here.
void ZKSprite::asyncLoadFailCallback() { release(); }

void ZKSprite::loadSpriteTexture(const char* file, bool async, bool premultiplied) {
    if (!file) {
        ZKLog("loadSpriteTexture", "no file given");
        return;
    }
    _spriteFileName = file;
    // Without this the call below would return at once for a sprite that already has its picture.
    _spriteLoaded = false;
    // The scope ends when this method returns, so it can only cover a load done inside the call; a
    // background load leaves the global setting alone.
    StraightAlphaScope alpha(!async && !premultiplied);
    loadSpriteTexture(async);
}

// With the bar marker, extra is the complete picture file and the current name is not used;
// otherwise the new name is built from the current one.
void ZKSprite::loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) {
    if (!suffix) return;
    if (isBarMarker(suffix)) {
        if (extra && *extra)
            loadSpriteTexture(extra, async, true);
        else
            ZKLog("loadSpriteTextureAddSuffix", "no picture file given with the bar marker");
        return;
    }
    if (_spriteFileName.empty()) return;
    std::string name = ZKUtils::addFileSuffix(_spriteFileName, suffix, extra ? extra : "");
    // An unchanged name means there is no other picture to show, so the reload is skipped.
    if (name != _spriteFileName) loadSpriteTexture(name.c_str(), async, true);
}

// The bar marker swaps in an unrelated file, so the way back cannot be worked out from the current
// name and _normalFileName is used instead.
void ZKSprite::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
    if (!suffix) return;
    if (isBarMarker(suffix)) {
        if (!_normalFileName.empty())
            loadSpriteTexture(_normalFileName.c_str(), async, true);
        else
            ZKLog("loadSpriteTextureRemoveSuffix", "no normal picture file to go back to");
        return;
    }
    if (_spriteFileName.empty()) return;
    std::string name = ZKUtils::removeFileSuffix(_spriteFileName, suffix);
    if (name != _spriteFileName) loadSpriteTexture(name.c_str(), async, true);
}

// ----- Rectangles, enabling, cloning -----

engine::Size ZKSprite::getContentScaleSize() { return getContentSize() * getScale(); }

engine::Rect ZKSprite::getContentRectInNode() { return {{}, getContentSize()}; }

// Example: an unscaled, unrotated 100 by 50 sprite whose lower left corner is at world (20, 30)
// gives origin (20, 30) and size 100 by 50.
engine::Rect ZKSprite::getContentRectInWorld() { return getNodeToWorldTransform().apply(getContentRectInNode()); }

void ZKSprite::setEnabled(bool enabled, bool recursive) {
    ZKBase::setEnabled(enabled, recursive);
    // Without a disabled suffix, only the state kept by ZKBase changes and the picture stays.
    if (!_disabledSuffix) return;
    if (enabled)
        loadSpriteTextureRemoveSuffix(_disabledSuffix, false);
    else
        loadSpriteTextureAddSuffix(_disabledSuffix, _disabledFileName.c_str(), false);
}

ZKBase* ZKSprite::clone(bool copyTouch, bool copyPlainChildren) {
    ZKSprite* copy = create();
    if (copy) copySpriteTo(copy, copyTouch, copyPlainChildren);
    return copy;
}

void ZKSprite::copySpriteTo(ZKSprite* copy, bool copyTouch, bool copyPlainChildren) {
    // The same part of the texture, so that a frame of a sheet stays that frame.
    if (getTexture()) copy->init(getTexture(), getTextureRect(), isTextureRectRotated());
    // Copied as plain values, with no load started: a clone of an unloaded sprite shows the same
    // placeholder and can load the real picture later by itself.
    copy->_spriteFileName = _spriteFileName;
    copy->_spriteFrameMode = _spriteFrameMode;
    copy->_spriteLoaded = _spriteLoaded;
    copyProperties(this, copy, copyTouch);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    copy->setBlendFunc(getBlendFunc());
    copy->setFlippedX(isFlippedX());
    copy->setFlippedY(isFlippedY());
    // The protected node's children are cloned into the copy's own protected node, apart from the
    // ordinary children, so they keep being drawn through it.
    if (_protectedNode) cloneSubNodes(_protectedNode.get(), copy->getProtectedNode(), copyTouch, copyPlainChildren);
    cloneSubNodes(this, copy, copyTouch, copyPlainChildren);
}

// ----- Drawing with the protected node -----

void ZKSprite::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                     uint32_t parentFlags) {
    if (!_protectedNode) {
        engine::Sprite::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_visible) return;
    // Sprite::visit is not called on this path, so the transform flags are worked out here, before
    // _modelViewTransform is passed on.
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    ZKProtectedNode::visitWithOwner(this, _protectedNode.get(), renderer, _modelViewTransform, flags);
}
