/*
 * Forwards only data-change notifications to the control; every code answers 0.
 */
#include "engine/notify.h"

#include "engine/control_link.h"

int NotifyChange(CRyx32Ctrl* control, int code, std::int32_t value) {
    if (code == kChangeData && control != nullptr) SetExtenderDataChanged(control, value);
    return 0;
}
