// ZKSpriteImageView.cpp — the image view: an inner nine-slice picture in the protected node,
// stretched by nine-slicing or scaled to the view's content size, which a kept size can pin.
#include "framework/touch/ZKSpriteImageView.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/textures/TextureCache.h"
#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKCreate.h"

// Shows a picture through an inner Scale9Sprite and keeps that sprite fitted to the view's own
// size. init must run first, because loading and most setters use _imageSprite unchecked. A load
// passes through loadImageSprite, which swaps the frame, then loadTextureAfter, which records the
// file and settles the view's size. Size and nine-slice changes both end in refreshScale9Sprite. A
// lazy view shows a placeholder until loadSpriteTexture replaces the inner sprite.
ZKSpriteImageView* ZKSpriteImageView::create() {
    return zkAutoreleasedOrNull(new ZKSpriteImageView(), [](ZKSpriteImageView* view) { return view->init(); });
}

ZKSpriteImageView* ZKSpriteImageView::create(const char* file, bool premultiplied) {
    return zkAutoreleasedOrNull(new ZKSpriteImageView(),
                                [&](ZKSpriteImageView* view) { return view->initWithFile(file, premultiplied); });
}

bool ZKSpriteImageView::init() {
    if (!ZKSprite::init(nullptr, engine::Rect{}, false)) return false;
    initScale9Sprite();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Also replaces an existing picture: the old sprite leaves the protected node, which may free it,
// so a caller that still needs it must retain it first. The new one starts with the remembered cap
// insets but no frame.
void ZKSpriteImageView::initScale9Sprite() {
    if (_imageSprite) _imageSprite->removeFromParent();
    _imageSprite = engine::createAutoreleased<engine::Scale9Sprite>();
    _imageSprite->setAnchorPoint({0, 0});
    _imageSprite->setCapInsets(_capInsets);
    _imageSprite->setCascadeColorEnabled(true);
    _imageSprite->setCascadeOpacityEnabled(true);
    getProtectedNode()->addChild(_imageSprite);
}

// Both failure checks come before _imageSprite is touched, so a false return leaves the old
// picture intact. A null rect means the whole texture. The view's own size is left to the caller.
bool ZKSpriteImageView::loadImageSprite(const char* file, const engine::Rect* rect, bool premultiplied) {
    if (!file) {
        ZKLog("loadImageSprite", "no file given");
        return false;
    }
    engine::Texture2D* texture;
    {
        // The inner block ends this scope object right after addImage, so the alpha setting covers
        // this one load.
        StraightAlphaScope alpha(!premultiplied);
        texture = engine::Director::getInstance()->getTextureCache()->addImage(file);
    }
    if (!texture) {
        ZKLog("loadImageSprite", "cannot load %s, the view keeps its picture", file);
        return false;
    }
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(texture, rect ? *rect : engine::Rect{{}, texture->getContentSize()});
    _imageSprite->setSpriteFrame(frame);
    _imageSprite->setScale(1);
    _imageSprite->setContentSize(frame->getRect().size);
    return true;
}

bool ZKSpriteImageView::initWithFile(const char* file, bool premultiplied) {
    if (!init() || !loadImageSprite(file, nullptr, premultiplied)) return false;
    loadTextureAfter(file);
    return true;
}

bool ZKSpriteImageView::initWithFile(const char* file, const engine::Rect& rect, bool premultiplied) {
    if (!init() || !loadImageSprite(file, &rect, premultiplied)) return false;
    loadTextureAfter(file);
    return true;
}

void ZKSpriteImageView::loadTextureAfter(const char* file) {
    _spriteLoaded = true;
    _spriteFileName = file;
    // A zero stored size means none was ever set. The picture's size goes straight to the Node
    // setter, so it is not stored as if a caller had chosen it; clone relies on that difference.
    if (!_keepContentSize || _storedContentSize == engine::Size{})
        engine::Node::setContentSize(_imageSprite->getContentSize());
    else
        setContentSize(_storedContentSize);
    _imageSprite->setColor(engine::Color3B::white());
    _imageSprite->setOpacity(255);
}

// Once a non-zero size is stored and keeping is on, a new size is ignored and the picture is
// merely refitted to the current one.
void ZKSpriteImageView::setContentSize(const engine::Size& size) {
    if (!_keepContentSize || _storedContentSize == engine::Size{}) {
        _storedContentSize = size;
        engine::Node::setContentSize(size);
    }
    refreshScale9Sprite();
}

void ZKSpriteImageView::refreshScale9Sprite() {
    if (!_imageSprite) return;  // during the engine sprite's own initialisation
    const engine::Size& size = getContentSize();
    if (_scale9Enabled) {
        _imageSprite->setScale(1);
        _imageSprite->setContentSize(size);
        return;
    }
    // Without nine-slicing the picture returns to its original size and is scaled instead: a 100 x
    // 50 picture in a 200 x 200 view gets scales 2 and 4. An empty picture skips the division.
    engine::Size picture = _imageSprite->getOriginalSize();
    _imageSprite->setContentSize(picture);
    if (picture.width > 0 && picture.height > 0)
        _imageSprite->setScale(size.width / picture.width, size.height / picture.height);
}

void ZKSpriteImageView::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    refreshScale9Sprite();
}

void ZKSpriteImageView::setCapInsets(const engine::Rect& insets) {
    _capInsets = insets;
    _imageSprite->setCapInsets(insets);
}

void ZKSpriteImageView::setBlendFunc(const engine::BlendFunc& blend) { _imageSprite->setBlendFunc(blend); }

void ZKSpriteImageView::loadSpriteTexture(bool) {
    if (_spriteLoaded) return;
    // A copy, because loadTextureAfter assigns _spriteFileName while still reading the name passed
    // to it.
    const std::string file = _spriteFileName;
    engine::Scale9Sprite* previous = _imageSprite;
    // Keeps the old sprite alive after initScale9Sprite detaches it, so that a failed load can put
    // it back. The release at the end balances this on both paths.
    previous->retain();
    initScale9Sprite();
    if (loadImageSprite(file.c_str(), nullptr, true)) {
        loadTextureAfter(file.c_str());
    } else {
        // Keep showing what it showed.
        _imageSprite->removeFromParent();
        _imageSprite = previous;
        getProtectedNode()->addChild(previous);
    }
    previous->release();
}

void ZKSpriteImageView::loadLazySpriteTexture() {
    if (loadImageSprite(kPlaceholderFile, nullptr, true)) engine::Node::setContentSize(_imageSprite->getContentSize());
    // Cleared even if the placeholder fails to load, so a later loadSpriteTexture still fetches
    // the real file.
    _spriteLoaded = false;
}

void ZKSpriteImageView::setGrayEnabled(bool gray, bool recursive) {
    _imageSprite->setGLProgram(drawingProgram(gray));
    ZKBase::setGrayEnabled(gray, recursive);
}

ZKBase* ZKSpriteImageView::clone(bool copyTouch, bool copyPlainChildren) {
    ZKSpriteImageView* copy = nullptr;
    // With no picture loaded yet, the copy takes over just the file name and shows the
    // placeholder, leaving it to load the real picture later by itself.
    if (_spriteFileName.empty() || !_spriteLoaded) {
        copy = create();
        if (!copy) return nullptr;
        copy->_spriteFileName = _spriteFileName;
        copy->_storedContentSize = _storedContentSize;
        if (!_spriteFileName.empty()) copy->loadLazySpriteTexture();
    } else {
        copy = create(_spriteFileName.c_str(), true);
        if (!copy) return nullptr;
        // A view that never had its size set has stored none: it keeps the picture's size.
        if (_storedContentSize != engine::Size{}) copy->setContentSize(_storedContentSize);
    }
    copyProperties(this, copy, copyTouch);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    copy->setBlendFunc(_imageSprite->getBlendFunc());
    copy->_keepContentSize = _keepContentSize;
    copy->setCapInsets(_capInsets);
    copy->setScale9Enabled(_scale9Enabled);
    cloneSubNodes(this, copy, copyTouch, copyPlainChildren);
    return copy;
}
