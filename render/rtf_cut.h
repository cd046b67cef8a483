// Where RTF input may be cut between two chunks without splitting a control word, an escape, a
// destination word or a run of hex data that a reader takes in pieces of its own.
#pragma once

#include <cstddef>
#include <string_view>

// Hex data runs longer than this are cut so that their last kHexCarry digits start the next chunk.
constexpr std::size_t kHexCarry = 37;

// Scans the first `window` bytes of the text back from the last to the second and answers the
// offset of the last cut point: after a space, after a line feed that follows a carriage return,
// before a backslash that neither follows "*" or a backslash nor is followed by one, or before the
// kHexCarry-th digit from the end of a hex run. 0 when there is none. Bytes past the window count
// only as what follows it; past the text's end nothing is known yet.
std::size_t FindRtfCut(std::string_view text, std::size_t window);
