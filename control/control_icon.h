// The control's own icon, shown by its About box.
#pragma once

#include "platform/win/types.h"

// A new icon handle of the control's picture (a page of text with the caret); the caller destroys it.
win::HICON CreateControlIcon();
