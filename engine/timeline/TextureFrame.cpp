// TextureFrame.cpp — picture changes of sprites.
#include "engine/timeline/TextureFrame.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"

namespace engine {

// Puts a stored picture on the sprite that the owning timeline drives. The node is resolved on
// each apply, then a sprite frame is tried first and a file name second, and either is skipped if
// already shown.
TextureFrame* TextureFrame::create() { return createAutoreleased<TextureFrame>(); }

Frame* TextureFrame::clone() const {
    TextureFrame* copy = create();
    copy->_textureName = _textureName;
    // Both frames share the one sprite frame, each holding its own reference.
    copy->_spriteFrame = _spriteFrame;
    copyFrameProperties(*copy);
    return copy;
}

void TextureFrame::apply() {
    Node* node = getNode();
    if (!node) return;
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) {
        log("TextureFrame", "apply: node \"%s\" is not a sprite, picture at frame %d ignored",
            node->getName().c_str(), getFrameIndex());
        return;
    }
    if (_spriteFrame) {
        if (!sprite->isFrameDisplayed(_spriteFrame.get())) sprite->setSpriteFrame(_spriteFrame.get());
        return;
    }
    if (_textureName.empty()) return;
    // The name alone is not enough: a sprite without a texture is still given one.
    if (sprite->getTexture() && sprite->getFileName() == _textureName) return;
    sprite->setTexture(_textureName);  // logs a picture it cannot load
}

}  // namespace engine
