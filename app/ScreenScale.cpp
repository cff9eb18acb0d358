// ScreenScale.cpp — the two screen-scale globals, 1 until the launch sets them.
#include "app/ScreenScale.h"

float TO_SCALE_WIDTH = 1.0f;
float TO_SCALE_HEIGHT = 1.0f;
