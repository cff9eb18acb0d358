// TextureFrame.h — a keyframe that changes the picture of a sprite: a picture file (loaded through
// the texture cache) or a sprite frame. Held until the next keyframe; other nodes are left alone.
#pragma once

#include "engine/nodes/SpriteFrame.h"
#include "engine/timeline/Frame.h"

#include <string>

namespace engine {

class TextureFrame : public Frame {
public:
    static TextureFrame* create();
    bool init() { return true; }

    Frame* clone() const override;
    // Sets the picture unless the sprite shows it already. A picture that cannot be loaded is
    // logged and the sprite keeps what it shows.
    void apply() override;

    // The picture file; used when there is no sprite frame.
    const std::string& getTextureName() const { return _textureName; }
    void setTextureName(const std::string& name) { _textureName = name; }
    // Retained; takes precedence over the file.
    SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    void setSpriteFrame(SpriteFrame* frame) { _spriteFrame = frame; }

private:
    std::string _textureName;
    RefPtr<SpriteFrame> _spriteFrame;
};

}  // namespace engine
