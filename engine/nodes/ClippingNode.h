// ClippingNode.h — draws its children only where its stencil node draws (or, inverted, only where
// it does not). The stencil goes into one bit of the stencil buffer and never to the colour
// buffer; nested clipping nodes take one bit each, so an inner clip stays inside the outer one and
// the outer clip holds again after it. Works wherever a stencil buffer exists: the screen and
// render textures. The game's show effect and any node tree may use it.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"

#include <GLES2/gl2.h>

namespace engine {

class GLProgram;

class ClippingNode : public Node {
public:
    // Without a stencil it clips everything away (inverted: nothing).
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    using Node::init;
    bool init(Node* stencil);
    ~ClippingNode() override;

    // Retained. Any node; it is drawn in this node's space. It may also be in the tree elsewhere
    // and drawn there too, where it must land on the same spot: a node holds one set of vertices
    // per frame. A stencil without a parent follows this node's lifecycle.
    void setStencil(Node* stencil);

    // Fragments of the stencil whose alpha (0–1) is at most the threshold leave no mark. 1, the
    // default, tests nothing: the stencil's whole geometry counts.
    void setAlphaThreshold(float threshold);

    // Inverted, the children show only where the stencil does not draw.
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    // Keeps the stencil passes and the children inside `area`, in this node's space, so that a
    // caller who knows where the children draw spares the rest of the window the stencil work; it
    // must hold all they draw. Zero size, the default, limits nothing. On the screen only: the
    // limit is a scissor in design points.
    void setDrawArea(const Rect& area) { _drawArea = area; }
    const Rect& getDrawArea() const { return _drawArea; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    // GL stencil state found before this clip; put back after its children.
    struct StencilState {
        GLboolean enabled = GL_FALSE;
        GLint writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, depthFail = 0, depthPass = 0;
        GLint clearValue = 0;
        GLboolean colorMask[4] = {};
        GLboolean depthMask = GL_FALSE;
    };

    // These run while the frame renders, in queue order.
    void beforeStencil(Renderer* renderer);
    void afterStencil(Renderer* renderer);
    void afterChildren(Renderer* renderer);
    bool ownsStencilLifecycle() const;

    Node* _stencil = nullptr;  // retained
    float _alphaThreshold = 1;
    bool _inverted = false;
    Rect _drawArea;
    // Of this frame's visit, for its render.
    bool _scissored = false;
    Rect _drawAreaInWorld;

    GroupCommand _group, _stencilGroup;
    CustomCommand _beforeStencilCommand, _afterStencilCommand, _afterChildrenCommand;
    StencilState _saved;
    GLProgram* _savedProgramOverride = nullptr;
    int _level = -1;  // stencil bit of this clip while it draws; -1 when it has none
    bool _warnedNoStencilBit = false;
};

}  // namespace engine
