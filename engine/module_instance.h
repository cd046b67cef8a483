// The instance handle of the library that holds the engine: what extension modules receive as their
// host, to bind the host's entries by name.
#pragma once

#include "platform/win/types.h"

win::HINSTANCE RyxInstance();
