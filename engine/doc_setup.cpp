/*
 * Builds, empties and tears down the document record together with the engine block's scratch
 * paragraph DPPar. DocCreate makes a bare document with its font table, page table, paragraph
 * array and colour copy, and deletes what it made if a step fails. EngineCreate then sets the
 * document and block defaults, rebuilds DPPar and calls ResetDoc. ResetDoc leaves one empty
 * paragraph formatted from DPPar, every position at the start and every layout mark cleared.
 * Failures are reported through EngineErrorIndex; EngineFreeDocument releases the document first,
 * then the block's own strings and DPPar.
 */
#include "engine/doc_setup.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/call_context.h"
#include "engine/change_snapshot.h"
#include "engine/colors.h"
#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/dp_format.h"
#include "engine/engine_block.h"
#include "engine/engine_errors.h"
#include "engine/font_compact.h"
#include "engine/font_table.h"
#include "engine/gdi_safe.h"
#include "engine/header_footer.h"
#include "engine/mouse_message.h"
#include "engine/notify.h"
#include "engine/paragraph.h"
#include "platform/ole/bstr.h"
#include "platform/win/gdi.h"
#include "platform/win/scrollbar.h"
#include "platform/win/window.h"
#include "render/print_state.h"

namespace {

// Used only when the block's DocWidth is below 1, so a width already set survives a reset.
constexpr std::int32_t kDefaultDocWidth = 400;
// The height handed to DocReset for the emptied document.
constexpr std::int32_t kEmptyDocHeight = 70;

// The document's own copy of the 16 colours; false when memory ran out.
bool FillColors(RYXTEXT* document) {
    // The buffer is allocated once and reused; each call copies the defaults over it, so a later
    // call undoes any colour changes.
    if (document->colors == nullptr) {
        document->colors = static_cast<win::COLORREF*>(std::malloc(sizeof DefaultColorTable));
    }
    if (document->colors == nullptr) return false;
    std::memcpy(document->colors, DefaultColorTable, sizeof DefaultColorTable);
    return true;
}

void FreeText(char** text) {
    // Nulling the pointer makes a second call harmless, since free on null does nothing.
    std::free(*text);
    *text = nullptr;
}

void FreeDPPar(EngineBlock* block) {
    // Frees the paragraph's contents with ParFree, then the record itself, and nulls the pointer
    // so the next call finds none.
    if (block->DPPar == nullptr) return;
    ParFree(block->DPPar);
    delete block->DPPar;
    block->DPPar = nullptr;
}

// A zeroed scratch paragraph with an empty tab list, outside any table.
bool NewDPPar(EngineBlock* block) {
    // Any earlier scratch paragraph is released before the new one is made.
    FreeDPPar(block);
    block->DPPar = new (std::nothrow) ParRecord{};
    if (block->DPPar == nullptr) return false;
    block->DPPar->tableId = -1;
    return DAInit(sizeof(std::int32_t), &block->DPPar->tabs, 2, 0) != nullptr;
}

void DocumentDefaults(RYXTEXT* document) {
    FreeText(&document->fontTableText);
    document->TagReadSelect = 1;
    document->fontAdjustMethod = 0;
    document->LimitFontColors = 1;
    document->palette = nullptr;
    document->colorControl = 2;
}

void BlockDefaults(EngineBlock* block) {
    block->F2ON = -1;
    block->ExtDataType = 0;
    block->FontHidden = 0;
    block->ShowHidden = 1;
    block->MouseHPointer = 0;
    block->FileNameState = 0;
    block->ChangeEventMask = 3;
    block->TabEnabled = -1;
}

void ViewDefaults(CallContext* context) {
    RYXTEXT* document = context->document;
    document->pendingRegion = nullptr;
    document->memDC = nullptr;
    document->windowDC = nullptr;
    document->window = context->window;
    document->control = context->control;
    document->busy = 0;
    document->pageHeight = INT_MAX;
    document->OleCode = 64;
    document->printerDC = nullptr;
    document->ObjectRefreshMethod = 1;
    document->DirectScreenOut = 1;
}

void ResetDPValues(EngineBlock* block) {
    // A width below 1 falls back to 400; any positive width is kept.
    if (block->DocWidth < 1) block->DocWidth = kDefaultDocWidth;
    block->dpAlignment = 0;
    block->dpLeftIndent = kMinLeftIndent;
    block->dpRightIndent = 0;
    block->dpSpaceBefore = 0;
    block->dpTabStep = 0;
    block->dpBottomIndent = 0;
    block->dpLineSpacing = 0;
    block->dpFirstIndent = 0;
    block->FormatPaste = -1;
}

void ResetPositions(RYXTEXT* document) {
    document->selStart = TextPos{};
    document->selEnd = TextPos{};
    document->cursor = TextPos{};
    document->interruptedPaint = -1;
    document->repaintMarks = 0;
    document->idleRunning = 0;
    // Clearing every layout mark leaves nothing owed from the old document: LayoutOwed returns at
    // once when both pageWalkFrom and linesOwedFrom are kNoParagraph.
    document->deferredRelayout = kNoParagraph;
    document->pageWalkFrom = kNoParagraph;
    document->linesOwedFrom = kNoParagraph;
    document->backgroundFormat = kNoParagraph;
    UndoClear(document);
}

void ResetCurrentValues(RYXTEXT* document) {
    document->fonts.current = 0;
    document->curColor = 0;
    document->curHTag = 0;
    document->curNTag = 0;
    document->hTagAtCaret = 0;
    document->nTagAtCaret = 0;
    document->dragState = 0;
}

void HideScrollBars(CallContext* context) {
    // Scroll bars are hidden only when there is a window, but the shown flags are cleared either
    // way.
    if (context->window != nullptr) {
        win::ShowScrollBar(context->window, win::SB_HORZ, win::FALSE);
        win::ShowScrollBar(context->window, win::SB_VERT, win::FALSE);
    }
    context->block->vScrollShown = 0;
    context->block->hScrollShown = 0;
}

}  // namespace

RYXTEXT* DocCreate() {
    auto* document = new (std::nothrow) RYXTEXT{};
    if (document == nullptr) return nullptr;
    InitFontTable(document);
    DocInitPageTable(document);
    // If the paragraph array or the colour copy cannot be made, the partly built document goes to
    // DocDelete and the caller gets nullptr.
    if (!PAInit(&document->pars, 0) || !FillColors(document)) {
        DocDelete(document);
        return nullptr;
    }
    return document;
}

void EngineCreate(CallContext* context) {
    RYXTEXT* document = context->document;
    EngineBlock* block = context->block;
    document->BufferedKbd = -1;
    FreeText(&document->comment);
    document->tablesPresent = 0;
    document->tableStatus = 1;
    DocumentDefaults(document);
    // On failure the error is recorded and ResetDoc and the defaults after it do not run.
    if (!FillColors(document) || !NewDPPar(block)) {
        EngineErrorIndex = kErrUserDefined;
        return;
    }
    // ResetDoc with a new font table builds the empty first paragraph, which takes its format from
    // the DPPar made just above.
    ResetDoc(context, true);
    CtrlSetCreateDefaults(context->control);
    BlockDefaults(block);
    ViewDefaults(context);
    // Any earlier snapshot is deleted before a fresh one is made; if memory runs out, the pointer
    // stays null and the error is recorded.
    delete document->changeSnapshot;
    document->changeSnapshot = new (std::nothrow) ChangeSnapshot{};
    if (document->changeSnapshot == nullptr) EngineErrorIndex = kErrUserDefined;
}

void ResetDoc(CallContext* context, bool newFontTable) {
    RYXTEXT* document = context->document;
    EngineBlock* block = context->block;
    // CurrentEngineBlock is set here and again at the end, so it names this block both during the
    // calls below and after them.
    CurrentEngineBlock = block;
    if (context->window != nullptr) {
        win::SetClassLongPtr(context->window, win::GCLP_HBRBACKGROUND,
                             reinterpret_cast<win::LONG_PTR>(win::GetStockObject(win::NULL_BRUSH)));
    }
    // The next document must not carry this one's headers and footers into its files.
    delete document->headerFooter;
    document->headerFooter = new (std::nothrow) HeaderFooter;
    SetExtenderDataChanged(context->control, 0);
    ContextGetDC(context);
    // Emptying the document keeps the font table, and with it the font chosen for typed text.
    const int keptFont = newFontTable ? 0 : CurFontIndex(document);
    if (newFontTable) {
        FreeFontTable(document);
        InitFontTable(document);
    }
    ResetDPValues(block);
    // ResetDPValues runs first, so DocReset gets a width of at least 1.
    DocReset(document, block->DocWidth, kEmptyDocHeight);
    block->ScrollVert = 0;
    block->ScrollHorz = 0;
    document->scrollVert = 0;
    if (block->DPPar != nullptr) DADestruct(&block->DPPar->tabs);
    ResetPositions(document);
    FreeText(&document->comment);
    // The comment becomes an allocated empty string rather than null.
    document->comment = static_cast<char*>(std::calloc(1, 1));
    ResetCurrentValues(document);
    // This is restored after ResetCurrentValues zeroed it, so the order of the two lines matters.
    document->fonts.current = keptFont;
    // The formats of the text that went go with it: the next document's fonts are made from its own
    // font table, not found among the records of the faces an earlier document named with another
    // family or character set.
    if (!newFontTable) CompactFontTable(document, false);
    // Its result is not checked here; a failure is left in EngineErrorIndex by MakeFirstParagraph.
    MakeFirstParagraph(context);
    document->backColor = 0;
    HideScrollBars(context);
    CurrentEngineBlock = block;
}

// The empty first paragraph is no change of content: the data-changed mark stays as it is.
bool MakeFirstParagraph(CallContext* context) {
    RYXTEXT* document = context->document;
    EngineBlock* block = context->block;
    // The block's DP values are applied to DPPar first, so the new paragraph copies the current
    // defaults.
    if (block->DPPar != nullptr) ApplyDPFormat(block, document, block->DPPar);
    ParRecord par;
    bool made = ParInit(document, &par);
    if (made && block->DPPar != nullptr) ParCopyFormat(document, &par, block->DPPar);
    // Insertion runs only if ParInit succeeded, and the local record is freed whether or not it
    // was inserted.
    made = made && PAInsert(&document->pars, 0, &par);
    ParFree(&par);
    if (!made) {
        EngineErrorIndex = kErrUserDefined;
        return false;
    }
    // parCount rises only after the insert succeeded.
    ++document->parCount;
    block->lastDPPar = 0;
    return true;
}

void DocDelete(RYXTEXT* document) {
    // A null document is ignored, so DocCreate's failure path and EngineFreeDocument can both call
    // this without checking.
    if (document == nullptr) return;
    std::free(document->colors);
    document->repaintMarks = 0;
    document->busy = 0;
    DeleteObjectSafe(document->offscreenBitmap);
    DeleteObjectSafe(document->pendingRegion);
    if (document->memDC != nullptr) {
        // The object saved in memDCSaved is selected back into the memory DC before DeleteDC, the
        // usual GDI order.
        SelectObjectSafe(document->memDC, document->memDCSaved);
        win::DeleteDC(document->memDC);
    }
    delete document->changeSnapshot;
    delete document->headerFooter;
    FreeDragContext(document);
    // The shared default printer lives until its last user lets it go.
    if (document->printerDC != nullptr && document->printerDC == ModulePrintState().defaultDC)
        ReleaseDefaultPrinterDC(1);
    FreeText(&document->comment);
    FreeText(&document->fontTableText);
    FreeText(&document->extObjParam);
    // DocFreeAll runs before FreeFontTable and the final delete of the record.
    DocFreeAll(document);
    FreeFontTable(document);
    delete document;
}

void EngineFreeDocument(CRyx32Ctrl* control, EngineBlock* block) {
    DocDelete(block->document);
    // block->document is nulled right after the delete, so nothing reaches the freed record
    // through the block.
    block->document = nullptr;
    CtrlRegistryRemove(control);
    FreeDPPar(block);
    // SysFreeString accepts null, and each pointer is nulled so a second call frees nothing.
    ole::SysFreeString(block->dpText);
    block->dpText = nullptr;
    ole::SysFreeString(block->fileName);
    block->fileName = nullptr;
}
