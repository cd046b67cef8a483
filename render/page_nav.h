// Moving a position by the numbers of pagination: to line n of the document, to line n of the
// position's page, and to the same page line on another page. Each keeps the caret's x and answers 1.
#pragma once

#include <cstdint>

struct CallContext;
struct TextPos;

int GotoLine(CallContext* context, TextPos* position, std::int32_t n);
int GotoPageLine(CallContext* context, TextPos* position, std::int32_t n);
// A page beyond the last is the last, one below 0 the first.
int GotoPage(CallContext* context, TextPos* position, std::int32_t page);
