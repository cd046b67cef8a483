// Change notification from the engine to its control.
#pragma once

#include <cstdint>

class CRyx32Ctrl;

// Every content change ends with this code: the control marks its data changed.
constexpr int kChangeData = 16;

// For code 16 and a control, hands the value to the control's data-changed mark (-1 marks the
// document changed, 0 clears the mark); other codes do nothing. Answers 0.
int NotifyChange(CRyx32Ctrl* control, int code, std::int32_t value);
