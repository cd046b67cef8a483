// Codes of the view and document settings: most are kept for the worker that reads them later.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/change_snapshot.h"
#include "engine/control_link.h"
#include "engine/cursor_lines.h"
#include "engine/doc_setup.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/engine_props.h"
#include "engine/font_table.h"
#include "engine/gdi_safe.h"
#include "engine/par_cursor.h"
#include "engine/paragraph.h"
#include "engine/prop_request.h"
#include "engine/table_record.h"
#include "engine/units.h"
#include "platform/win/dropped_files.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "render/doc_layout.h"
#include "render/layout.h"
#include "render/offscreen_bitmap.h"
#include "render/page_formatter.h"
#include "render/paginate.h"
#include "render/print_state.h"
#include "render/scroll.h"
#include "render/set_map.h"

namespace {

// DropFileMode acts only while the control reports this run mode; in any other mode the SET is
// taken and does nothing.
constexpr int kRunMode = 2;
// Pixel bounds for the document width after conversion or fitting; a width outside them leaves the
// document as it was, yet the SET still answers 0.
constexpr std::int32_t kMinDocWidth = 40;
constexpr std::int32_t kMaxDocWidth = 32000;
// Caret widths 0 through 100 are taken, and OleCode values 0 through 254; anything else is refused
// with kPropRefused and the old value stays.
constexpr std::int32_t kMaxCaretWidth = 100;
constexpr std::int32_t kMaxOleCode = 254;
// A page height below this many twips is raised to it before conversion, so a SET of 0 or a
// negative height still yields a page.
constexpr std::int32_t kMinPageHeightTwips = 100;
constexpr std::int32_t kScrollBarAlways = 2;
constexpr char kAboutText[] = "Ryx32 rich-text control";

// The stored settings that a SET keeps as given and a GET reads back as they are.
std::int32_t* StoredSetting(CallContext* context, PropCode code) {
    // SetViewProp and GetViewProp both ask here first, so these five codes never reach their
    // switches: a SET stores the value without checks and a GET answers it as a short.
    EngineBlock* block = context->block;
    RYXTEXT* document = context->document;
    switch (code) {
        case PropCode::F2ON:
            return &block->F2ON;
        case PropCode::FormatPaste:
            return &block->FormatPaste;
        case PropCode::ObjectRefreshMethod:
            return &document->ObjectRefreshMethod;
        case PropCode::LimitFontColors:
            return &document->LimitFontColors;
        case PropCode::TagReadSelect:
            return &document->TagReadSelect;
        default:
            return nullptr;
    }
}

// A width of 0 or less fits the document to the window, less the vertical scroll bar unless the
// bar is always there, and less the caret.
std::int32_t FittedWidth(CallContext* context) {
    const EngineBlock* block = context->block;
    // A caret width of 0 still reserves one pixel. Example: client 800, caret 0 and a nonzero bar
    // setting give 800 − 2 − 1 = 797; with the bar setting 0 and a scroll-bar metric of 17, 800 −
    // 17 − 1 − 1 = 781.
    const std::int32_t caret = std::max(context->document->caretWidth, 1);
    if (block->ScrollBarV != 0) return block->clientWidth - 2 - caret;
    return block->clientWidth - win::GetSystemMetrics(win::SM_CXVSCROLL) - 1 - caret;
}

int SetDocWidth(CallContext* context, std::int32_t twips) {
    RYXTEXT* document = context->document;
    // Widths are kept in pixels: a positive value is converted from twips, and zero or a negative
    // value asks for the fitted width.
    const std::int32_t width = twips <= 0 ? FittedWidth(context) : TwipsToPxX(twips);
    if (width < kMinDocWidth || width > kMaxDocWidth) return 0;
    DocSetWidth(context, width);
    // The block keeps the width the document holds after DocSetWidth, not the requested value.
    context->block->DocWidth = document->docWidth;
    RepaintAll(context);
    return 0;
}

// A protected document shows no caret; the bars follow unless painting is switched off (level 2).
int SetWriteProtect(CallContext* context, std::int32_t level) {
    // Layout is brought up to date while the old level still stands; at level 2 it is left owed,
    // along with the bars and the repaint.
    if (level != 2) LayoutOwed(context);
    context->document->writeProtect = level;
    // Levels 1 and 2 both hide the caret, but only when the system caret is shown in this window.
    if (level >= 1 && context->window != nullptr && SystemCaret.window == context->window) CaretHide();
    if (level != 2) {
        UpdateScrollBars(context, context->document->caret.x);
        // Going from level 2 to 0 or 1 ends here, and RepaintAll then clears any repaint owed
        // while painting was held.
        RepaintAll(context);
    }
    return 0;
}

// The view moves there as by a thumb position given in pixels.
int SetScroll(CallContext* context, win::UINT message, std::int32_t pixels, std::int32_t limit) {
    EngineBlock* block = context->block;
    // Negative positions become 0 and positions past the limit become the limit; a negative limit
    // pins every position to 0.
    pixels = std::clamp(pixels, 0, std::max(limit, 0));
    const bool vertical = message == win::WM_VSCROLL;
    const std::int32_t current = vertical ? block->ScrollVert : block->ScrollHorz;
    // Nothing is sent when the view is already there; vertically the document's own offset must
    // match too, so a block and document that disagree are brought back in line even at the same
    // position.
    if (pixels == current && (!vertical || context->document->scrollVert == current)) return 0;
    // The move runs through the scroll-message handler as an SB_THUMBPOSITION with the clamped
    // pixel offset.
    OnScrollMessage(context, message, win::SB_THUMBPOSITION, pixels, 1);
    return 0;
}

// Lays out the paragraphs that background formatting has not reached yet, up to paragraph n (all of
// them for n below 0 or beyond the last), then restacks the document from its relayout mark.
int SetTextFormatted(CallContext* context, std::int32_t n) {
    RYXTEXT* document = context->document;
    // Example: with 5 paragraphs, n = 3 lays out up to paragraph 3, while n = −1 or n = 7 lays out
    // up to paragraph 4.
    const std::int32_t last = (n < 0 || n >= document->parCount) ? document->parCount - 1 : n;
    ParCursor cursor;
    // The loop starts at the background mark, so paragraphs already passed are not laid out again;
    // mark 2 with n = 3 lays out 2 and 3 and leaves the mark at 4.
    for (std::int32_t p = document->backgroundFormat; p <= last; ++p) {
        ParCursorInit(&cursor, document, p);
        ParEnsureLaidOut(context, &cursor);
        // The mark moves after each paragraph, so it always names the next one to lay out.
        document->backgroundFormat = p + 1 < document->parCount ? p + 1 : kNoParagraph;
    }
    if (document->deferredRelayout != kNoParagraph) {
        // A negative relayout mark starts from paragraph 0, and the mark is cleared only after
        // that layout has run.
        DocLayoutFrom(document, std::max(document->deferredRelayout, 0), 0);
        document->deferredRelayout = kNoParagraph;
    }
    RepaintAll(context);
    return 0;
}

// The first paragraph not laid out yet, or -1 when all are.
std::int32_t FirstUnformatted(const RYXTEXT* document) {
    // The lower of the background mark and the deferred relayout mark is reported; a value at or
    // past the paragraph count reads as -1.
    const std::int32_t first = std::min(document->backgroundFormat, document->deferredRelayout);
    return first >= document->parCount ? -1 : first;
}

// In run mode 0 makes the window refuse dropped files and 1 accept them.
int SetDropFileMode(CallContext* context, std::int32_t mode) {
    if (CtrlGetRunMode(context->control) != kRunMode || context->window == nullptr) return 0;
    // Any mode other than 0 or 1 is ignored, and the SET still answers 0.
    if (mode == 0 || mode == 1) win::DragAcceptFiles(context->window, mode == 1 ? win::TRUE : win::FALSE);
    return 0;
}

int SetTableStatus(CallContext* context, std::int32_t status) {
    // A negative status is refused before anything changes.
    if (status < 0) return kPropRefused;
    TableSetStatus(context->document, status);
    RepaintAll(context);
    return 0;
}

// Transparent (0): painting goes through a copy of what lies under the window, made on the next paint;
// opaque: that copy goes and the window is painted from the document alone.
int SetBackStyle(CallContext* context, std::int32_t value) {
    RYXTEXT* document = context->document;
    win::HWND window = context->window;
    // Only 0 means transparent; any other value is opaque and reads back as 1.
    const bool transparent = value == 0;
    context->block->transparent = transparent ? 1 : 0;
    // Both styles drop the document's background copy and pending region and reset the copied
    // flag, so a transparent window makes its copy afresh.
    DeleteObjectSafe(document->offscreenBitmap);
    document->offscreenBitmap = nullptr;
    document->offscreenCopied = 0;
    DeleteObjectSafe(document->pendingRegion);
    document->pendingRegion = nullptr;
    if (transparent) FreeSharedOffscreenBitmap();
    // Without a window the work ends here; the extended style and the redraw are left undone.
    if (window == nullptr) return 0;
    const win::LONG style = win::GetWindowLong(window, win::GWL_EXSTYLE);
    win::SetWindowLong(window, win::GWL_EXSTYLE,
                       transparent ? (style | win::WS_EX_TRANSPARENT) : (style & ~win::WS_EX_TRANSPARENT));
    const bool visible = win::IsWindowVisible(window) != 0;
    // A visible window going transparent is hidden and shown, which uncovers what lies under it;
    // an opaque one goes through RepaintAll. A hidden window gets neither.
    if (visible && transparent) {
        win::ShowWindow(window, win::SW_HIDE);
        win::ShowWindow(window, win::SW_SHOW);
    } else if (visible) {
        RepaintAll(context);
    }
    if (visible)
        win::RedrawWindow(window, nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME);
    return 0;
}

// While a printer's page height is known, the page is no taller than the printer's.
int SetPageHeight(CallContext* context, std::int32_t twips) {
    RYXTEXT* document = context->document;
    std::int32_t height = TwipsToPxY(std::max(twips, kMinPageHeightTwips));
    // The cap applies only while the document holds a printer DC and the shared print state knows
    // a positive page height.
    if (document->printerDC != nullptr && ModulePrintState().defaultPageHeightPx > 0)
        height = std::min(height, ModulePrintState().defaultPageHeightPx);
    document->pageHeight = height;
    // Layout is brought up to date before the document is paginated again.
    LayoutOwed(context);
    Paginate(context->document, 0);
    return 0;
}

// Gives back the printer DC the document holds and, for a nonzero value, takes the shared default
// printer's, whose page limits the document's page height.
int SetPrinterDC(CallContext* context, std::int32_t value) {
    RYXTEXT* document = context->document;
    // The held DC is given back first, so two nonzero SETs do not hold two DCs; a value of 0 stops
    // after the release.
    if (document->printerDC != nullptr) {
        ReleaseDefaultPrinterDC(1);
        document->printerDC = nullptr;
    }
    if (value != 0) {
        document->printerDC = GetDefaultPrinterDC();
        if (document->printerDC != nullptr) {
            document->pageHeight = std::min(document->pageHeight, ModulePrintState().defaultPageHeightPx);
            SetMap(document->printerDC);
        }
    }
    // Fonts are realized again, the document is invalidated and the window is repainted on both
    // paths, releasing as well as taking a DC.
    RealizeAllFonts(document);
    DocInvalidate(document);
    RepaintAll(context);
    return 0;
}

int GetClearAll(CallContext* context, win::LPARAM result) {
    RYXTEXT* document = context->document;
    // The change snapshot is set to report every change, since the whole text goes.
    if (document->changeSnapshot != nullptr) document->changeSnapshot->pendingBits = kReportAllChanges;
    // The selection collapses to its start before the paragraphs are freed.
    document->selEnd = document->selStart;
    // The paragraphs go with their objects released, each once, as when the control closes.
    DocFreeAll(document);
    ResetDoc(context, false);
    // Scroll offsets return to 0 in both the block and the document, so the emptied document shows
    // from the top.
    context->block->ScrollHorz = 0;
    context->block->ScrollVert = 0;
    context->document->scrollVert = 0;
    RepaintAll(context);
    return AnswerShort(result, -1);
}

// Returns true for its two ranged codes whether the value was taken or refused; only a refusal
// writes outcome.
bool SetRanged(CallContext* context, PropCode code, std::int32_t v, int* outcome) {
    RYXTEXT* document = context->document;
    switch (code) {
        case PropCode::CaretWidth:
            if (v < 0 || v > kMaxCaretWidth) return *outcome = kPropRefused, true;
            document->caretWidth = v;
            return true;
        case PropCode::OleCode:
            if (v < 0 || v > kMaxOleCode) return *outcome = kPropRefused, true;
            document->OleCode = v;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool SetViewProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    EngineBlock* block = context->block;
    RYXTEXT* document = context->document;
    // Stored settings are tried first, then the ranged ones, then the switch. Branches that only
    // store a value leave outcome as the caller set it.
    const std::int32_t v = PropValue(value);
    if (std::int32_t* stored = StoredSetting(context, code)) {
        *stored = v;
        return true;
    }
    if (SetRanged(context, code, v, outcome)) return true;
    switch (code) {
        case PropCode::Repaint:
            RepaintAll(context);
            return true;
        case PropCode::WriteProtect:
            *outcome = SetWriteProtect(context, v);
            return true;
        case PropCode::DocWidth:
            *outcome = SetDocWidth(context, v);
            return true;
        case PropCode::ScrollHorz:
            *outcome = SetScroll(context, win::WM_HSCROLL, TwipsToPxX(v), INT32_MAX);
            return true;
        case PropCode::ScrollVert:
            // Owed layout is done first, so the document height used as the vertical limit is
            // current.
            LayoutOwed(context);
            *outcome = SetScroll(context, win::WM_VSCROLL, TwipsToPxY(v), document->docHeight);
            return true;
        case PropCode::ScrollBarV:
            // The scroll-bar settings are only stored; the vertical one counts at the next fitted
            // width, and nothing is repainted now.
            block->ScrollBarV = v;
            return true;
        case PropCode::ScrollBarH:
            block->ScrollBarH = v;
            return true;
        case PropCode::Overtype:
            block->Overtype = PropBool(v);
            return true;
        case PropCode::BackStyle:
            *outcome = SetBackStyle(context, v);
            return true;
        case PropCode::TabEnabled:
            block->TabEnabled = v;
            return true;
        case PropCode::MouseHPointer:
            // Negative pointer values are stored as 0.
            block->MouseHPointer = std::max(v, 0);
            return true;
        case PropCode::ChangeEventMask:
            block->ChangeEventMask = v;
            if (document->changeSnapshot != nullptr)
                document->changeSnapshot->pendingBits = kReportAllChanges;
            return true;
        case PropCode::TableStatus:
            *outcome = SetTableStatus(context, v);
            return true;
        case PropCode::TextFormatted:
            *outcome = SetTextFormatted(context, v);
            return true;
        case PropCode::DropFileMode:
            *outcome = SetDropFileMode(context, v);
            return true;
        case PropCode::PageHeight:
            *outcome = SetPageHeight(context, v);
            return true;
        case PropCode::PrinterDC:
            *outcome = SetPrinterDC(context, v);
            return true;
        case PropCode::DirectScreenOut:
            document->DirectScreenOut = v;
            // Turning direct output on frees the shared offscreen bitmap; turning it off frees
            // nothing.
            if (v != 0) FreeSharedOffscreenBitmap();
            return true;
        case PropCode::BufferedKbd:
            // Only the low 16 bits are kept.
            document->BufferedKbd = static_cast<std::int16_t>(v);
            return true;
        default:
            // Codes not handled here return false with outcome left unchanged.
            return false;
    }
}

bool GetViewProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    EngineBlock* block = context->block;
    RYXTEXT* document = context->document;
    if (std::int32_t* stored = StoredSetting(context, code)) {
        *outcome = AnswerShort(result, *stored);
        return true;
    }
    switch (code) {
        case PropCode::WriteProtect:
            *outcome = AnswerShort(result, document->writeProtect);
            return true;
        case PropCode::DocWidth:
            *outcome = AnswerLong(result, PxToTwipsX(document->docWidth));
            return true;
        case PropCode::DocHeight:
            // Owed layout is done before the height is read and converted to twips.
            LayoutOwed(context);
            *outcome = AnswerLong(result, PxToTwipsY(document->docHeight));
            return true;
        case PropCode::numParagraphs:
            *outcome = AnswerLong(result, document->parCount);
            return true;
        case PropCode::About:
            *outcome = AnswerText(result, kAboutText);
            return true;
        case PropCode::ClearAll:
            *outcome = GetClearAll(context, result);
            return true;
        case PropCode::ScrollHorz:
            *outcome = AnswerLong(result, PxToTwipsX(block->ScrollHorz));
            return true;
        case PropCode::ScrollVert:
            *outcome = AnswerLong(result, PxToTwipsY(block->ScrollVert));
            return true;
        case PropCode::ScrollBarV:
            *outcome = AnswerShort(result, block->ScrollBarV);
            return true;
        case PropCode::ScrollBarH:
            *outcome = AnswerShort(result, block->ScrollBarH);
            return true;
        case PropCode::Overtype:
            *outcome = AnswerShort(result, block->Overtype);
            return true;
        case PropCode::BackStyle:
            *outcome = AnswerShort(result, block->transparent != 0 ? 0 : 1);
            return true;
        case PropCode::CaretWidth:
            *outcome = AnswerShort(result, document->caretWidth);
            return true;
        case PropCode::TabEnabled:
            *outcome = AnswerShort(result, PropBool(block->TabEnabled));
            return true;
        case PropCode::MouseHPointer:
            *outcome = AnswerShort(result, block->MouseHPointer);
            return true;
        case PropCode::OleCode:
            *outcome = AnswerShort(result, document->OleCode);
            return true;
        case PropCode::PrinterDC:
            *outcome = AnswerShort(result, PropBool(document->printerDC != nullptr));
            return true;
        case PropCode::PageHeight:
            *outcome = AnswerLong(result, PxToTwipsY(document->pageHeight));
            return true;
        case PropCode::DirectScreenOut:
            *outcome = AnswerShort(result, PropBool(document->DirectScreenOut));
            return true;
        case PropCode::BufferedKbd:
            *outcome = AnswerShort(result, document->BufferedKbd);
            return true;
        case PropCode::TextFormatted:
            *outcome = AnswerLong(result, FirstUnformatted(document));
            return true;
        case PropCode::TableStatus:
            *outcome = AnswerShort(result, document->tableStatus);
            return true;
        default:
            return false;
    }
}
