// The paint of a transparent window: what lies under it is captured into its copy before the text is
// drawn over that copy.
#pragma once

#include "platform/win/types.h"

struct CallContext;

enum class TransparentStep {
    Paint,  // go on and paint the text over the copy
    End,    // the parent and this window were painted anew: the paint message ends here
};

// Run after the copy is brought up to date, with the paint DC's clip box (logical coordinates, the
// window origin at the horizontal scroll position) and its kind. Raises error 3 when no memory DC
// can be made for the capture.
TransparentStep TransparentRepaint(CallContext* context, win::HDC dc, const win::RECT& clip, int clipKind);
