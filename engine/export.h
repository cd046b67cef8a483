// The functions a deliverable exports keep their C names; everything else stays hidden. The library's
// own exports are declared once, in its public header, so each definition is checked against it.
#pragma once

#include "ryx32.h"

#define RYX_EXPORT RYX32_API
