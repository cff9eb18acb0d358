// ZKProtectedNodeOwner.h — an engine node class with the ZKBase touch model and an optional
// protected node (ZKProtectedNode.h) it forwards its lifecycle, look and camera mask to: the one
// home of what the touchable sprite and the touchable layer do alike. The drawing stays theirs.
#pragma once

#include "engine/base/Ref.h"
#include "framework/touch/ZKBase.h"
#include "framework/touch/ZKProtectedNode.h"

template <class EngineNode>
class ZKProtectedNodeOwner : public EngineNode, public ZKBase {
public:
    bool hasProtectedNode() const { return static_cast<bool>(_protectedNode); }
    // Created on first use.
    engine::Node* getProtectedNode() {
        if (!_protectedNode) _protectedNode = ZKProtectedNode::createFor(this, this->_transitionFinished);
        return _protectedNode.get();
    }

    // ----- Engine node -----
    void onEnter() override {
        doOnEnter();
        EngineNode::onEnter();
        if (_protectedNode) _protectedNode->onEnter();
    }
    void onExit() override {
        doOnExit();
        EngineNode::onExit();
        if (_protectedNode) _protectedNode->onExit();
    }
    void cleanup() override {
        EngineNode::cleanup();
        if (_protectedNode) _protectedNode->cleanup();
    }
    void onEnterTransitionDidFinish() override {
        EngineNode::onEnterTransitionDidFinish();
        if (_protectedNode) _protectedNode->onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        EngineNode::onExitTransitionDidStart();
        if (_protectedNode) _protectedNode->onExitTransitionDidStart();
    }
    void update(float delta) override { EngineNode::update(delta); }
    void updateDisplayedOpacity(uint8_t parentOpacity) override {
        EngineNode::updateDisplayedOpacity(parentOpacity);
        takeLook();
    }
    void updateDisplayedColor(const engine::Color3B& parentColor) override {
        EngineNode::updateDisplayedColor(parentColor);
        takeLook();
    }
    void setCascadeOpacityEnabled(bool enabled) override {
        EngineNode::setCascadeOpacityEnabled(enabled);
        takeLook();
    }
    void setCascadeColorEnabled(bool enabled) override {
        EngineNode::setCascadeColorEnabled(enabled);
        takeLook();
    }
    void setCameraMask(unsigned short mask, bool applyChildren = true) override {
        EngineNode::setCameraMask(mask, applyChildren);
        if (_protectedNode) _protectedNode->setCameraMask(mask, applyChildren);
    }

protected:
    engine::RefPtr<engine::Node> _protectedNode;

private:
    void takeLook() {
        if (_protectedNode) ZKProtectedNode::takeOwnerLook(this, _protectedNode.get());
    }
};
