// Events of the control. Every event goes through one firing routine, CRyx32Ctrl::FireEvent, with its
// arguments by reference so that the container can change them.
#pragma once

#include <cstdint>
#include <string>

#include "ryx32.h"

class CRyx32Ctrl;

using DISPID = std::int32_t;

// The events' dispatch numbers are in the public header, for hosts' event sinks.

enum class EventArgType { Short, Long, Text, Bool };

// One argument by reference: Short and Bool point at an int16_t, Long at an int32_t, Text at a
// std::u16string (the wide text the container sees and may replace).
struct EventArg {
    EventArgType type;
    void* ref;
};
