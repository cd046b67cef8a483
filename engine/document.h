// The document record: one per control, holding the paragraph array and everything the engine
// knows about the document and its view.
#pragma once

#include <climits>
#include <cstdint>

#include "engine/caret_state.h"
#include "engine/dyn_array.h"
#include "engine/font_table.h"
#include "engine/text_pos.h"
#include "engine/undo.h"
#include "platform/win/types.h"

class CRyx32Ctrl;
struct ParRecord;
struct HeaderFooter;
struct ChangeSnapshot;
struct CallContext;

constexpr std::int32_t kNoCaretPos = -1;  // the paragraph of a cleared last caret position
constexpr std::int32_t kTypeAheadSize = 20;
constexpr std::int32_t kNoParagraph = INT_MAX;  // no deferred relayout or background formatting pending

struct RYXTEXT {
    std::int16_t caretUpdate = 0;  // set by a paint while focused: the next idle tick shows the caret
    std::int16_t BufferedKbd = 0;
    std::int16_t idleCounter = 0;
    char* fontTableText = nullptr;  // owned: the raw font table of the last RTF read

    std::int32_t TagReadSelect = 0;
    std::int32_t fontAdjustMethod = 0;
    std::int32_t LimitFontColors = 0;
    std::int32_t DirectScreenOut = 0;
    std::int32_t ObjectRefreshMethod = 0;

    win::HPALETTE palette = nullptr;
    std::intptr_t paletteValue = 0;
    win::HWND paletteWindow = nullptr;

    HeaderFooter* headerFooter = nullptr;  // owned
    DynArray pageTable;
    char* extObjParam = nullptr;  // owned

    std::int32_t undoInProgress = 0;
    std::uint8_t undoCount = 0;
    std::int32_t undoGroupBase = -1;        // the count when the host's open group of steps began; -1: none
    UndoRecord undoStack[kUndoSlots] = {};  // slot 0 is never a step

    CRyx32Ctrl* control = nullptr;  // not owned: the control owns the document
    win::HWND window = nullptr;

    std::int32_t docHeight = 0;
    std::int32_t pageHeight = 0;
    std::int32_t scrollVert = 0;
    std::int32_t docWidth = 0;
    win::HDC windowDC = nullptr;  // the window's own DC, kept for the window's life
    win::HDC printerDC = nullptr;

    // Idle state.
    std::int32_t repaintMarks = 0;
    win::DWORD lastChangeTime = 0;
    std::int32_t idleRunning = 0;
    std::int32_t deferredRelayout = 0;
    // The page walk owed from this paragraph on, by stacking that stopped short of the document's end
    // while painting was held (kNoParagraph: none). Only ever pending together with the relayout mark.
    std::int32_t pageWalkFrom = kNoParagraph;
    // The paragraphs from this one on whose lines a caret move would have laid out, had it laid the
    // document out to its end (kNoParagraph: none).
    std::int32_t linesOwedFrom = kNoParagraph;
    std::int32_t relayoutAnchor = 0;
    std::int32_t backgroundFormat = 0;
    std::int32_t interruptedPaint = 0;
    win::RECT interruptedBand{};
    // Paint state.
    std::int32_t firstVisiblePar = 0;
    std::int32_t finishScroll = 0;  // the scroll position at the previous paint's relayout
    win::SIZE lastClientSize{};     // the client size the shared off-screen bitmap was kept for

    std::int32_t parCount = 0;
    DynArray pars;  // ParRecord pointers, each record owned by the array

    TextPos selStart;
    TextPos selEnd;
    TextPos selAnchor;
    TextPos cursor;
    TextPos insertPos;

    win::RECT paintRange{};  // document pixels; (0, 0) to 32000 outside painting

    FontTable fonts;  // with the current font index and the pending format
    // The host asked for hidden text at the caret (FontHidden with no selection): what is typed with
    // that pending format is hidden even while hidden text is folded. A caret move drops it.
    std::int32_t hiddenAsked = 0;

    std::int32_t curColor = 0;
    std::int32_t lowestHidden = 0;
    std::int32_t pTagAtCaret = 0;
    std::int32_t curHTag = 0;
    std::int32_t hTagAtCaret = 0;
    std::int32_t hTagSeen = 0;
    std::int32_t mouseTag = 0;
    std::int32_t curNTag = 0;
    std::int32_t nTagAtCaret = 0;
    std::int32_t nTagSeen = 0;

    win::HBITMAP backPicture = nullptr;  // the control's background picture owns it; none: no bitmap
    win::SIZE backPictureSize{};
    std::int32_t backPictureX = 0;
    std::int32_t backPictureY = 0;
    win::COLORREF backColor = 0;

    std::int32_t writeProtect = 0;
    std::int32_t repaintOwed = 0;  // a whole-window repaint asked while painting was held (RepaintAll)
    win::HDC memDC = nullptr;
    win::HGDIOBJ memDCSaved = nullptr;
    win::HBITMAP offscreenBitmap = nullptr;
    win::SIZE offscreenSize{};
    std::int32_t offscreenCopied = 0;
    std::int32_t eraseCount = 0;
    std::int32_t sizeChanged = 0;
    win::HRGN pendingRegion = nullptr;
    std::int32_t parentPainted = 0;
    std::int32_t pointerShapeMark = 0;

    std::int32_t busy = 0;  // a reader or writer runs
    std::int32_t OleCode = 0;
    std::int32_t dragArmed = 0;
    std::int32_t dragState = 0;
    CallContext* dragContext = nullptr;  // owned: kept from an armed press until the drag or release
    // A click that took the focus is handled again from the queue: 1 while that repeat waits, 2 when
    // the button went up before it came (the repeat is then a click, not the start of a drag).
    std::int32_t clickRepeat = 0;

    // Drag-and-drop over the control.
    std::int32_t dropsDisabled = 0;       // set by ENABLEDRAGDROP: the control takes no drops
    win::HWND focusBeforeDrag = nullptr;  // had the focus when the drag entered
    TextPos dropPos;                      // where the last drop went in
    TextPos dragSourceStart;              // the selection when the drop came, ordered
    TextPos dragSourceEnd;

    char* comment = nullptr;                   // owned
    ChangeSnapshot* changeSnapshot = nullptr;  // owned

    std::int32_t tableStatus = 0;
    std::int32_t tablesPresent = 0;
    std::int16_t colorControl = 0;
    win::COLORREF* colors = nullptr;  // owned: the document's 16 colours

    // Property settings.
    std::int32_t caretWidth = 1;  // pixels

    // Cursor and caret.
    CaretState caret;
    TextPos lastCaretPos{kNoCaretPos, 0, 0};  // where the caret was last computed
    std::int32_t prevHTagAtCaret = 0;         // the tags at the caret before its last update
    std::int32_t prevNTagAtCaret = 0;

    // Keyboard: characters typed ahead, inserted together.
    char typeAhead[kTypeAheadSize + 1] = {};
    std::int32_t typeAheadCount = 0;

    // Mouse: where the drag-selection loop last saw the pointer (window pixels).
    win::POINT dragPoint{};
};

inline ParRecord* DocPar(const RYXTEXT* document, std::int32_t index) {
    return *DAAt<ParRecord*>(&document->pars, static_cast<std::uint32_t>(index));
}

// Empties the paragraph array and the page table and sets the document's size.
void DocReset(RYXTEXT* document, std::int32_t width, std::int32_t height);
// Empties the page table, ready for entries of its own size.
void DocInitPageTable(RYXTEXT* document);
// Frees every paragraph and empties the page table; paragraph count 0.
void DocFreeAll(RYXTEXT* document);
// 1 without paragraphs, 2 with one empty paragraph, else 0.
int DocEmptyState(const RYXTEXT* document);

// The paragraph array. A record handed to PAInsert passes its storage to the array (the record is
// left empty); the other operations copy the caller's record, which stays the caller's.
bool PAInit(DynArray* array, std::uint32_t count);
void PAFree(DynArray* array);
bool PAInsert(DynArray* array, std::uint32_t index, ParRecord* record);
void PAReplace(DynArray* array, std::uint32_t start, std::uint32_t count, const ParRecord* record,
               int insert);

// Inserts a deep copy of the record: 0, -1 (refused), or the pending error index.
int DocInsertPar(RYXTEXT* document, std::int32_t index, const ParRecord* record);
// Makes the paragraph a deep copy of the record: 0 or -1.
int DocReplacePar(RYXTEXT* document, std::int32_t index, const ParRecord* record);
// Removes paragraphs: 0 or -1 (start outside the array).
int DocDeletePars(RYXTEXT* document, std::int32_t start, std::int32_t count);
// Removes one paragraph, deep-copying it into `keep` first when given: 0 or -1.
int DocDeletePar(RYXTEXT* document, std::int32_t index, ParRecord* keep);
