// The private messages of a control window, which reach the engine entry beside the window messages.
#pragma once

#include "platform/win/types.h"

constexpr win::UINT MSG_IDLE_TICK = 0x052C;
constexpr win::UINT MSG_MODAL_LOOP = 0x052D;
constexpr win::UINT MSG_DRAG_LOOP = 0x052E;
constexpr win::UINT MSG_OBJECT_RELEASE = 0x054D;
constexpr win::UINT MSG_INSERT_OBJECT = 0x0551;
constexpr win::UINT MSG_POST_CREATE = 0x1000;
constexpr win::UINT MSG_GET_PROP = 0x1003;
constexpr win::UINT MSG_SET_PROP = 0x1005;
constexpr win::UINT MSG_TAB_QUERY = 0x1027;
