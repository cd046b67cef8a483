// Keys: movement, editing keys and typing.
#pragma once

#include "platform/win/types.h"

struct CallContext;

// WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP and WM_CHAR: 0, or the engine's error index when typed text is
// held back for lack of memory.
win::LONG OnKeyMessage(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// Whether the key is down now.
bool IsKeyDown(int virtualKey);
// Inserts the characters typed ahead at the cursor.
void InsertTypeAhead(CallContext* context);
