// The measuring mapping of a printer DC: the screen pixels of 100 mm map onto its device pixels of
// 100 mm, so that text measured there comes back in screen pixels.
#pragma once

#include "platform/win/types.h"

void SetMap(win::HDC dc);
