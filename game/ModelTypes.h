// ModelTypes.h — the princess choice and the small enumerations that the model layer, the item
// panel and the scenes share. Kept apart from ModelLayer.h so that a scene needing only these does
// not pull in the model.
#pragma once

#include "app/SelectedPrincess.h"

// An item group of the panel; with a category index it names an item category. The dressing
// scene uses 3 for the show.
enum UIStyle : int {
    DressDesign = 0,
    MakeUp = 1,
    DressUp = 2,
};

// A presentation of the princess, each marked by a placeholder skeleton of the layout.
enum ModelSize : int {
    Small = 0,    // "smallModel"
    Big = 1,      // "bigModel"
    Small02 = 2,  // "smallModel_02"
};

// The princess number minus 1.
enum ModelStyle : int {
    ModelStyleFlower = 0,
    ModelStyleLeaf = 1,
    ModelStyleButterfly = 2,
};
