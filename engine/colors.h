// The 16 default colours and the mapping of any colour onto one of them.
#pragma once

#include "platform/win/types.h"

extern const win::COLORREF DefaultColorTable[16];

// 0 stays 0; anything else goes up to the next of the levels 128, 192 and 255.
win::BYTE QuantizeColorComponent(win::BYTE component);
// 0 to 15: a value whose top byte is 0xFF is an index form (its low 4 bits); otherwise the quantised
// colour's first entry in DefaultColorTable, or 0 when it matches none.
int ColorToIndex(win::COLORREF color);
