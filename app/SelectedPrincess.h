// SelectedPrincess.h — the princess choice that passes between scenes. The scene base and the
// loading scene read it, so it lives below the game that writes it.
#pragma once

// The chosen princess: 1 flower, 2 leaf, 3 butterfly. Written by the princess selection scene.
extern int g_selectPrincess;
