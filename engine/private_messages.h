// The private messages of a control window, which reach the engine entry beside the window messages.
#pragma once

// They are part of the public interface (MCTRCtlProc takes them), declared there.
#include "ryx32.h"
