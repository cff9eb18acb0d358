// ZKPageIndicator.cpp — page dots as small colour squares centred on the node's origin.
#include "framework/touch/ZKPageIndicator.h"

#include "engine/nodes/Layer.h"

// Rebuilds the row when the count changes and only recolours it when the selection changes,
// matching each dot's tag with the selected index.
ZKPageIndicator* ZKPageIndicator::create() { return engine::createAutoreleased<ZKPageIndicator>(); }

void ZKPageIndicator::setCount(int count) {
    _count = count < 0 ? 0 : count;
    removeAllChildren();
    // Three dots 24 apart start at -24, so their centres are -24, 0 and 24; half a dot is
    // subtracted later to get from centre to corner.
    const float first = -(_count - 1) * _dotSpacing * 0.5f;
    for (int i = 0; i < _count; ++i) {
        engine::LayerColor* dot = engine::LayerColor::create({255, 255, 255, 255}, _dotSize, _dotSize);
        if (!dot) continue;
        dot->setPosition(first + i * _dotSpacing - _dotSize * 0.5f, -_dotSize * 0.5f);
        dot->setTag(i);
        addChild(dot);
    }
    refreshDots();
}

void ZKPageIndicator::setSelectIndex(int index) {
    _selectIndex = index;
    refreshDots();
}

void ZKPageIndicator::refreshDots() {
    for (engine::Node* dot : getChildren())
        dot->setColor(dot->getTag() == _selectIndex ? _selectedColor : _normalColor);
}
