#pragma once

// A pointer value in pixels of the display's screen rectangle in logical
// units (centre origin, y up); 0 while the rectangle is empty.
float LogicalPointerX(float value);
float LogicalPointerY(float value);
