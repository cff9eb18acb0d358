// ZKSprite.h — the touchable sprite: an engine sprite with the ZKBase touch model. It remembers
// the file its picture came from, so that it can show a placeholder and load the picture again
// later (at once or in the background), swap to a pressed or disabled picture named by a suffix,
// and be cloned. Its optional protected node is drawn right after the sprite (the image view's
// picture, a button's title). Built by scenes, layout readers and the framework's own widgets.
#pragma once

#include "engine/nodes/Sprite.h"
#include "framework/touch/ZKProtectedNodeOwner.h"

#include <string>

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

class ZKSprite : public ZKProtectedNodeOwner<engine::Sprite> {
public:
    // Shown while a sprite's own picture is not loaded.
    static constexpr const char* kPlaceholderFile = "base/none.png";

    // Each returns an autoreleased sprite, or null when the engine's initialisation fails.
    static ZKSprite* create();
    static ZKSprite* create(const char* file, bool premultiplied);
    static ZKSprite* spriteWithFile(const char* file) { return create(file, true); }
    static ZKSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static ZKSprite* createWithSpriteFrameName(const char* name);
    // An empty sprite that will load a sprite frame by name later.
    static ZKSprite* createWithSpriteFrame();
    static ZKSprite* createWithTexture(engine::Texture2D* texture, const char* name);
    // Shows the placeholder and keeps `file` for a later loadSpriteTexture.
    static ZKSprite* spriteWithoutLoad(const char* file);

    ~ZKSprite() override;

    // ----- Pictures -----
    // Texture arrived: re-initialised on it keeping anchor, opacity, colour and flips; `release`
    // balances the retain of a background load.
    virtual void asyncLoadCallback(engine::Texture2D* texture, bool release);
    virtual void asyncLoadFailCallback();
    virtual void loadLazySpriteTexture();
    virtual bool initWithFile(const char* file, bool premultiplied);
    virtual bool initWithFile(const char* file, const engine::Rect& rect, bool premultiplied);
    virtual bool initWithSpriteFrameName(const char* name);
    void loadSpriteTexture(bool async) override;
    virtual void loadSpriteTexture(const char* file, bool async, bool premultiplied);
    void loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;
    void unloadSpriteTexture() override;
    engine::Size getContentScaleSize() override;
    engine::Rect getContentRectInWorld() override;
    engine::Rect getContentRectInNode() override;
    // Also swaps to and from the disabled picture.
    void setEnabled(bool enabled, bool recursive) override;
    ZKBase* clone(bool copyTouch, bool copyPlainChildren) override;

    bool initWithSpriteFrame(engine::SpriteFrame* frame);

    const std::string& getSpriteFileName() const { return _spriteFileName; }
    // Only stores the name.
    void setSpriteFileName(const std::string& file) { _spriteFileName = file; }
    bool isSpriteLoaded() const { return _spriteLoaded; }
    bool isSpriteFrameMode() const { return _spriteFrameMode; }

    // ----- Engine node -----
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

    using engine::Sprite::init;

protected:
    ZKSprite();

    // Loads made while it lives decode without premultiplying alpha, when asked to.
    class StraightAlphaScope {
    public:
        explicit StraightAlphaScope(bool straight);
        ~StraightAlphaScope();
        StraightAlphaScope(const StraightAlphaScope&) = delete;
        StraightAlphaScope& operator=(const StraightAlphaScope&) = delete;

    private:
        bool _changed;
        bool _before;
    };

    // For the file inits: false without a file, else it is the sprite's loaded picture file.
    bool takeFile(const char* file);
    // Copies what a clone of this sprite shares with it (also for subclasses' clones).
    void copySpriteTo(ZKSprite* copy, bool copyTouch, bool copyPlainChildren);

    std::string _spriteFileName;
    bool _spriteLoaded;
    bool _spriteFrameMode;
};

// Made once, in ZKSprite.cpp.
extern template class ZKProtectedNodeOwner<engine::Sprite>;
