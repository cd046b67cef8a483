// The picture of an icon for the platform's own Qt widgets (the message box's user icon).
#pragma once

#include <QImage>

#include "platform/win/types.h"

namespace win {

// The icon at its own size, transparent where its mask lets the background through; a null image
// for a handle that is not a live icon.
QImage IconImage(HICON icon);

}  // namespace win
