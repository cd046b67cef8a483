// The control's property page "General": border style, scroll bars, mouse pointer, Enabled, F2ON
// and F3ON of the selected controls.
#pragma once

#include "platform/ole/unknown.h"

// A new page with one reference, owned by the caller.
ole::IUnknown* NewRyx32PropPage();
