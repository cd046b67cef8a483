// Painting the document on the control's window: the paint pass (a band of the window drawn off
// screen and copied in one blit), the paragraphs line by line, and the background around them.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct CallContext;
struct RYXTEXT;

// Flags of PaintPars and PaintParLines.
constexpr int kPaintInterruptible = 0x0F;  // any of these: the paint may stop after a line
constexpr int kPaintNoSelection = 0x10;    // the selection highlight is left alone
constexpr int kPaintNoBackground = 0xF0;   // any of these: backgrounds are not filled
constexpr int kPaintShowThrough = 0x20;    // set by the painter when a background must show

// Modes of ContextBeginPaint.
constexpr int kPassOffscreen = 1;
constexpr int kPassTransparentText = 2;
constexpr int kPassClear = 4;

// Opens a paint pass over the context's paint band: 1, or 0 when the pass could not be opened.
int ContextBeginPaint(CallContext* context, int mode);
// Copies the band to the window and closes the pass.
void ContextEndPaint(CallContext* context);
// The band's origin and size from the paint band and the clip rectangle.
void ContextUpdateBand(CallContext* context);
// The DC's clip box with y in document coordinates.
void ContextClipRect(CallContext* context, win::RECT* clip);

// Lays out the paragraphs in the clip rectangle before a paint, and runs a deferred relayout.
void PaintFinish(CallContext* context);
// Paints every paragraph in the band with the backgrounds between them and their borders.
void PaintPars(CallContext* context, int flags);
// Paints the lines of one paragraph that start before `end`: 0 when the paragraph is outside the
// band, else 1.
int PaintParLines(CallContext* context, std::int32_t index, std::int32_t first, std::int32_t end, int flags);

// Paints what an interrupted paint left: the recorded paragraph over the remaining band, without
// interruption, and clears the record. Nothing without a record.
void ResumeInterruptedPaint(CallContext* context);

// A solid fill by an opaque empty text output.
void FillRectColor(win::HDC dc, const win::RECT* rect, win::COLORREF color);
// Keeps the shared off-screen bitmap in step with the window's size.
void UpdateOffscreenBitmap(CallContext* context, int force);
// Moves the window content below a changed line (document y) by the change of its height.
void ScrollAfterChange(RYXTEXT* document, win::HWND window, std::int32_t y, std::int32_t change,
                       std::int32_t scroll);
