// The caret of a document and the one caret the module shares between its controls.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

constexpr std::int32_t kCaretWidth = 1;  // a new document's caret

// Where the caret of a document stands and how large it is, in document pixels.
struct CaretState {
    std::int32_t height = 0;
    std::int32_t width = kCaretWidth;
    std::int32_t x = 0;
    std::int32_t goalX = 0;  // the x that vertical moves try to keep
    std::int32_t y = 0;
    win::HWND window = nullptr;
    std::int32_t line = 0;       // the caret's line within its paragraph
    std::int32_t lineStart = 0;  // offset of that line's first character
    std::int32_t page = 0;       // the page table entry that holds the caret's y
    std::int32_t pageLine = 0;   // the caret's line counted from its page's first line
    std::int32_t docLine = 0;    // the caret's line counted from the document's first line
};

// Windows has one caret per thread: whichever control has the focus owns it.
struct SystemCaretRecord {
    win::HWND window = nullptr;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t hideCount = 0;
    std::int32_t created = 0;
};

extern SystemCaretRecord SystemCaret;
// Set by the position conversions for the mouse handler: the character at the position found last
// (-1 for none), and whether the last point converted lay on the text of a line.
extern std::int32_t CharAtCursor;
extern std::int32_t PointInText;

void CaretCreate(win::HWND window, std::int32_t width, std::int32_t height);
void CaretShowAt(const CaretState* caret, std::int32_t scroll);
void CaretHide();
void CaretDestroy(win::HWND window);
