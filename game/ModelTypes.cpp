// ModelTypes.cpp — the princess choice shared by the scenes.
#include "game/ModelTypes.h"

int g_selectPrincess = 1;
