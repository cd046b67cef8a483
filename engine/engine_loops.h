// The engine's loops of its own: the nested message loop and the drag-selection loop.
#pragma once

#include "platform/win/types.h"

struct CallContext;

// Runs messages until a window is destroyed or closed, or the loop is ended from outside.
win::LONG RunModalLoop(CallContext* context);
// Extends the selection after the mouse until the left button is released or the focus leaves.
win::LONG RunDragLoop(CallContext* context);
