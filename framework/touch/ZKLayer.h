// ZKLayer.h — the touchable layer: an engine layer with the ZKBase touch model. Its hit area is
// the union of its touchable children, it can clip its drawing to a rectangle (scissor), and it
// passes picture loading, unloading and suffix swaps on to its children. The base of the scroll
// lists, the layout layers and the drawing canvas.
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "framework/touch/ZKProtectedNodeOwner.h"

class ZKLayer : public ZKProtectedNodeOwner<engine::Layer> {
public:
    // An autoreleased layer, or null.
    static ZKLayer* create();

    ~ZKLayer() override;

    // Lets subclasses seed the bounds of the children's union (min x, min y, max x, max y).
    virtual void initContentRectInWorldEdge(float* minX, float* minY, float* maxX, float* maxY) {}
    void loadSpriteTexture(bool async) override;
    void unloadSpriteTexture() override;
    engine::Size getContentScaleSize() override;
    // The union of the ZKBase children, or the layer's own rectangle without any.
    engine::Rect getContentRectInWorld() override;
    engine::Rect getContentRectInNode() override;
    virtual engine::Rect getSelfRectInWorld();
    virtual engine::Rect getSelfRectInNode();
    ZKBase* clone(bool copyTouch, bool copyPlainChildren) override;
    void loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;

    // Shows (load) or hides the layer and loads or unloads the pictures of its ZKBase children.
    void spriteTexture(bool load, bool async);

    // Clips drawing to `rect` (in the parent's space or the layer's own) and switches clipping on.
    void setClipArea(const engine::Rect& rect, bool inParentSpace);
    void setClipEnabled(bool enabled) { _clipEnabled = enabled; }
    bool isClipAreaEnabled() const { return _clipEnabled; }
    // The clip box in frame pixels as last applied (zero when it lay outside an outer clip).
    const engine::Rect& getClipScreenRect() const { return _clipScreenRect; }

    // ----- Engine node -----
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

protected:
    ZKLayer();

    // Run by the render commands around the children while clipping.
    void beginClip();
    void endClip();
    void visitContent(engine::Renderer* renderer, uint32_t flags);
    // The clip rectangle in the world points the scissor box is made from.
    engine::Rect clipRectInWorld() const;
    // The world area the scissor leaves, widened a little; pushed to the renderer while the
    // children are visited, so that drawing wholly outside it is not queued.
    engine::Rect cullArea() const;

    engine::Rect _clipRect;
    engine::Rect _clipScreenRect;  // frame pixels
    bool _clipInParentSpace;
    bool _scissorWasOn;
    engine::Rect _outerScissorRect;  // frame pixels
    engine::CustomCommand _beginClipCommand;
    engine::CustomCommand _endClipCommand;
    // Holds the clipped drawing together whatever the children's global z-orders.
    engine::GroupCommand _clipGroup;
    bool _clipEnabled;
};

// Made once, in ZKLayer.cpp.
extern template class ZKProtectedNodeOwner<engine::Layer>;
