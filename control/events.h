// Events of the control. Every event goes through one firing routine, CRyx32Ctrl::FireEvent, with its
// arguments by reference so that the container can change them.
#pragma once

#include <cstdint>
#include <string>

class CRyx32Ctrl;

using DISPID = std::int32_t;

// Dispatch numbers of the events the engine fires.
constexpr DISPID DISPID_RYXERROR = 2;
constexpr DISPID DISPID_KEYDOWN = -602;
constexpr DISPID DISPID_KEYPRESS = -603;
constexpr DISPID DISPID_TAGPROTECTIONFAULT = 13;
constexpr DISPID DISPID_RYXVSCROLLCLICK = 5;
constexpr DISPID DISPID_RYXHSCROLLCLICK = 12;

enum class EventArgType { Short, Long, Text, Bool };

// One argument by reference: Short and Bool point at an int16_t, Long at an int32_t, Text at a
// std::u16string (the wide text the container sees and may replace).
struct EventArg {
    EventArgType type;
    void* ref;
};
