// The splash window, shown while the program starts.
#pragma once

#include <QWidget>
#include <memory>

namespace writer {

// A borderless window on top of the others, 300 x 264 pixels, with the two labels
// "Business Plan 3.1"; not shown yet.
std::unique_ptr<QWidget> MakeSplash();

}  // namespace writer
