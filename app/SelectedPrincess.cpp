// SelectedPrincess.cpp — the princess choice shared by the scenes.
#include "app/SelectedPrincess.h"

int g_selectPrincess = 1;
