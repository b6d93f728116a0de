#pragma once

// The OpenGL 3.3 core entry points, declared for the direct calls the GL
// backend makes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
