// The single entry of the engine: every request of the control shell passes through it.
#pragma once

#include <cstdint>

#include "engine/export.h"
#include "platform/win/types.h"

class CRyx32Ctrl;
struct CallContext;

// The SCODE of an engine error raised as an OLE error: 0x800A0000 plus the code's low 16 bits.
constexpr std::int32_t EngineErrorScode(std::int32_t code) {
    return static_cast<std::int32_t>(0x800A0000u | (static_cast<std::uint32_t>(code) & 0xFFFFu));
}

// MCTRCtlProc, declared in the public header, runs one message of the control's window (or a private
// one) through the engine. It answers what the window procedure answers (0 for nearly every message;
// the dialog code and the tab query answer their values), or, when an error was raised, its SCODE:
// the control then holds the error with the table's text for its container.

// The engine window procedure; reached only through MCTRCtlProc.
win::LONG EngineWndProc(CallContext* context, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
