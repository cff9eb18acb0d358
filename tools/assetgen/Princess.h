// Princess.h — the princesses' body pictures (body, face, eye whites, eye rims) and the eye
// geometry that the make-up pictures follow so eye shadow and lashes sit on each princess's eyes.
#pragma once

#include "tools/assetgen/Figure.h"

namespace assetgen {

struct EyeShape {
    double cx, cy, rx, top, bottom;  // corners at cx ± rx; lid heights above and below cy
};
// The left eye (screen left); right-side pictures mirror figure space around x = 300.
EyeShape eyeShape(int princess);
void eyePath(cairo_t* cr, const EyeShape& e);                   // the open almond
// The upper lid line, from the inner to the outer corner; closed 0 = open, 1 = shut.
void upperLidPath(cairo_t* cr, const EyeShape& e, double closed);
// The area above the lid line and below the brow, filled by the closing lid and eye shadow.
void lidAreaPath(cairo_t* cr, const EyeShape& e, double closed, double lift);

Canvas drawBody(int princess);
Canvas drawFace(int princess);
Canvas drawEyeWhite(int princess, bool left);
Canvas drawEyeRim(int princess, bool left);

}  // namespace assetgen
