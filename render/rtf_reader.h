// Reading the control's RTF dialect and plain text from a stream into the document at a position.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;
struct CallContext;
class RYXSTREAM;
struct ExtObject;
struct ParRecord;
struct RYXTEXT;
struct TextPos;

// Reads RTF at the position: 1 read, 0 failed. whole = 1 ends the last paragraph read as a paragraph
// of its own, as into an empty document. The position's paragraph index follows what was inserted.
int GetRTF(CRyx32Ctrl* control, win::HDC dc, RYXTEXT* document, TextPos* position, RYXSTREAM* stream,
           int whole);
// Reads plain text at the position, a paragraph per line: 1 or 0.
int GetTXT(CRyx32Ctrl* control, win::HDC dc, RYXTEXT* document, TextPos* position, RYXSTREAM* stream);

// A new paragraph at the index (the count appends) with the format of the template and the text,
// read as RTF when it is not empty: 0, or 1 when it could not be made. A template that holds text of
// its own is inserted as it is.
int InsertStringAt(CallContext* context, std::int32_t index, const char* text, ParRecord* scratch);

// The longest length, in pixels, that the reader takes: what the layout's pixel arithmetic holds. A
// file may say \\sl2147483647; the writer writes nothing longer, so what it writes reads back the same.
constexpr std::int32_t kRtfMaxLengthPx = 32000;

// The module-wide width flag: 1 keeps the document width. The file loader (data types 3 and 4) and
// the RTF paste clear it, so that the next read may take the width from the input; every read sets
// it again.
extern int RtfWidthSettled;

// An extension module's object constructor, as its New_EXTOBJEX.
using RtfObjectConstructor = ExtObject* (*)(win::HINSTANCE module, win::HWND window, const char* name,
                                            std::int32_t version);
// Puts a module's destination word (at most 19 characters) in front of the destination table, so that
// every group opening with it is read by an object of the module: 0, or 1 for a word too long.
int RtfAddDestination(const char* word, RtfObjectConstructor constructor);
