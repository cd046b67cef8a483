// The palette a control takes when its window is made.
#pragma once

namespace ole {
class PictureHolder;
}

// Puts the default palette bitmap into holder (an empty picture when it cannot be made).
void LoadDefaultPalette(ole::PictureHolder& holder);
