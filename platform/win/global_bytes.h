// Bytes in and out of global memory blocks, as the clipboard and data objects hand data around.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

// A new moveable block holding the bytes, with a NUL after them when asked; null when memory is short.
HGLOBAL GlobalBlockFromBytes(std::string_view bytes, bool nulEnded);
// The whole block's bytes; empty for a bad handle.
std::string GlobalBlockBytes(HGLOBAL block);

}  // namespace win
