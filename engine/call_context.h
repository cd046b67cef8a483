// The per-call engine context: which control, window, document and device context a call works on.
// Built on the stack for every engine call and released at its end.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CRyx32Ctrl;
struct EngineBlock;
struct RYXTEXT;
struct ParRecord;

// How the context got its DC, and so how the release gives it back.
enum DCKind : std::int32_t { kDCNone = 0, kDCGetDC = 1, kDCPaint = 2 };

struct CallContext {
    EngineBlock* block = nullptr;  // none when built from a document without a control
    std::int32_t failed = 0;       // set when a text replacement could not be completed
    CRyx32Ctrl* control = nullptr;
    win::HWND window = nullptr;
    win::HDC dc = nullptr;
    win::HDC savedWindowDC = nullptr;   // kept while an off-screen paint pass draws into a memory DC
    win::HGDIOBJ savedObjects[4] = {};  // selected back on release, the second pair first
    std::int32_t dcKind = kDCNone;
    std::int32_t result = 0;  // a nested reader's outcome
    RYXTEXT* document = nullptr;
    win::RECT paintBand{};
    win::RECT clip{};  // document coordinates
    std::int32_t bandTop = 0;
    std::int32_t bandLeft = 0;
    std::int32_t bandHeight = 0;
    std::int32_t bandWidth = 0;
    std::int32_t originY = 0;  // document y of the window's top
    std::int32_t originX = 0;
    ParRecord* par = nullptr;  // the paragraph being laid out or painted
    std::int32_t raised = 0;   // SCODE of the error raised during this call, 0 for none
    bool controlGone = false;  // an event of this call destroyed the control: touch nothing of it
};

// Creates the control's document on its first call. False when the document could not be had.
bool ContextFromWindow(CallContext* context, CRyx32Ctrl* control, win::HWND window);
bool ContextFromCtrl(CallContext* context, CRyx32Ctrl* control);
void ContextFromDoc(CallContext* context, RYXTEXT* document);
void ContextWithDC(CallContext* context, win::HDC dc, RYXTEXT* document);
void ContextClear(CallContext* context);

// Takes the window DC when the context has none yet; false (row 3 pending) when none could be had.
bool ContextGetDC(CallContext* context);
// Uses a DC the caller obtained (the paint DC); the context does not release it.
void ContextSetPaintDC(CallContext* context, win::HDC dc);
// Selects the saved objects back into the DC in use and forgets them.
void ContextRestoreObjects(CallContext* context);
// Selects the saved objects back and gives the DC back by its kind.
void ContextRelease(CallContext* context);
