// Everything of the window manager in one include.
#pragma once

#include "platform/win/caret.h"
#include "platform/win/cursor.h"
#include "platform/win/focus.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "platform/win/scrollbar.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
