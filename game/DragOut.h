// DragOut.h — which way a flip goes in the dressing scene's show and in the gallery: the content
// goes left (the next stage or picture) or right (the previous one).
#pragma once

enum dragOutLeftOrRight : int {
    DragOutLeft = 1,
    DragOutRight = 2,
};
