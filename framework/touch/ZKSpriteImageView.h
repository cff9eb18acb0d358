// ZKSpriteImageView.h — a touchable sprite whose visible picture is an inner nine-slice sprite in
// its protected node, so that it can be resized with or without nine-slice stretching. The layout
// files' image view and the base of ZKButton.
#pragma once

#include "framework/touch/ZKSprite.h"

namespace engine {
class Scale9Sprite;
}

class ZKSpriteImageView : public ZKSprite {
public:
    static ZKSpriteImageView* create();
    static ZKSpriteImageView* create(const char* file, bool premultiplied);

    bool init() override;
    bool initWithFile(const char* file, bool premultiplied) override;
    bool initWithFile(const char* file, const engine::Rect& rect, bool premultiplied) override;
    // Takes the picture's size (unless a stored size is kept) after a new picture was set.
    virtual void loadTextureAfter(const char* file);
    // The picture goes grey as well as the ZKBase children.
    void setGrayEnabled(bool gray, bool recursive) override;

    void setContentSize(const engine::Size& size) override;
    void setBlendFunc(const engine::BlendFunc& blend);
    void asyncLoadCallback(engine::Texture2D* texture, bool release) override {}
    void loadLazySpriteTexture() override;
    // Always synchronous.
    void loadSpriteTexture(bool async) override;
    using ZKSprite::loadSpriteTexture;
    ZKBase* clone(bool copyTouch, bool copyPlainChildren) override;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const engine::Rect& insets);
    const engine::Rect& getCapInsets() const { return _capInsets; }
    // While on, a stored size wins over the size of a newly loaded picture.
    void keepContentSize(bool keep) { _keepContentSize = keep; }
    void refreshScale9Sprite();
    void initScale9Sprite();
    engine::Scale9Sprite* getImageSprite() const { return _imageSprite; }

protected:
    ZKSpriteImageView() = default;

    // Initialises the inner picture from a file (a sub-rectangle when `rect` is set).
    bool loadImageSprite(const char* file, const engine::Rect* rect, bool premultiplied);

    engine::Scale9Sprite* _imageSprite = nullptr;  // a child of the protected node, which owns it
    bool _scale9Enabled = false;
    engine::Rect _capInsets;
    bool _keepContentSize = false;
    engine::Size _storedContentSize;
};
