// The host events through which a file stream takes its input from and hands its output to the
// container. The control shell fires them; the stream re-reads its document after each.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class CRyx32Ctrl;

// Fires RYXGet with Flag = flag and UserSTR = the text (none: empty). Answers the host's piece, or
// nothing when the host ended the input: Flag left 0, or an empty answer when no text was given.
// *destroyed is set to 1 when the control was destroyed during the event, else to 0; the control
// must not be touched again then.
std::optional<std::string> FireRYXGET(CRyx32Ctrl* control, const char* text, std::size_t length, int flag,
                                      int* destroyed);
// Fires RYXPut with Flag = flag and UserSTR = the piece; *textOut receives the text the host left.
// Answers the Flag the host left, or 0 when the control was destroyed during the event (then
// *destroyed is set to 1, else to 0).
int FireRYXPUT(CRyx32Ctrl* control, int flag, const char* text, std::size_t length, std::string* textOut,
               int* destroyed);
