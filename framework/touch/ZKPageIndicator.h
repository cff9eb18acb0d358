// ZKPageIndicator.h — the row of page dots a scroll list keeps up to date: one dot per page, the
// current one bright. ZKScrollLayer sets its count and selected index; scenes place it.
#pragma once

#include "engine/math/Color.h"
#include "engine/nodes/Node.h"

class ZKPageIndicator : public engine::Node {
public:
    static ZKPageIndicator* create();

    // Rebuilds the dots; a negative count counts as none.
    virtual void setCount(int count);
    int getCount() const { return _count; }
    // An index outside the dots brightens none.
    virtual void setSelectIndex(int index);
    int getSelectIndex() const { return _selectIndex; }

protected:
    void refreshDots();

    int _count = 0;
    int _selectIndex = 0;
    float _dotSize = 12;     // points
    float _dotSpacing = 24;  // points between dot centres
    engine::Color3B _normalColor{160, 160, 160};
    engine::Color3B _selectedColor{255, 255, 255};
};
