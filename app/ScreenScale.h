// ScreenScale.h — visible size ÷ design size, set once at launch by the application delegate
// (at most 1 under the no-border policy). Scenes scale snapshot buttons and photos with them.
#pragma once

extern float TO_SCALE_WIDTH;
extern float TO_SCALE_HEIGHT;
