// Codes of pagination: the caret's page, its line on the page and its line in the document, read
// and set.
#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_props.h"
#include "engine/prop_request.h"
#include "engine/text_pos.h"
#include "render/page_nav.h"

namespace {

// The caret's numbers as they stand now; the format chosen for typed text is kept.
const CaretState& CaretNumbers(CallContext* context) {
    RYXTEXT* document = context->document;
    const CurrentValues kept = SaveCurrentValues(document);
    CursorToXY(context, document->cursor.par, document->cursor.offset);
    RestoreCurrentValues(document, kept, true);
    return document->caret;
}

// A selection collapses to its start; the cursor goes to the wanted place, scrolled into view.
int GoTo(CallContext* context, PropCode code, std::int32_t n) {
    RYXTEXT* document = context->document;
    LayoutAllLines(context);
    TextPos position = OrderedSelection(document).start;
    CursorMoveTo(context, position.par, position.offset, 0, 0, 0);
    if (code == PropCode::PageNumber) {
        if (n < 0) n = static_cast<std::int32_t>(document->pageTable.count) - 1;
        GotoPage(context, &position, n);
    } else if (code == PropCode::PageLineNumber) {
        GotoPageLine(context, &position, n);
    } else {
        GotoLine(context, &position, n);
    }
    CursorMoveTo(context, position.par, position.offset, 0, 0, 1);
    return 0;
}

bool IsPageCode(PropCode code) {
    return code == PropCode::PageNumber || code == PropCode::PageLineNumber || code == PropCode::LineNumber;
}

}  // namespace

bool SetPageProp(CallContext* context, PropCode code, win::LPARAM value, int* outcome) {
    if (!IsPageCode(code)) return false;
    *outcome = GoTo(context, code, PropValue(value));
    return true;
}

bool GetPageProp(CallContext* context, PropCode code, win::LPARAM result, int* outcome) {
    if (!IsPageCode(code)) return false;
    const CaretState& caret = CaretNumbers(context);
    if (code == PropCode::PageNumber)
        *outcome = AnswerShort(result, caret.page);
    else
        *outcome = AnswerLong(result, code == PropCode::PageLineNumber ? caret.pageLine : caret.docLine);
    return true;
}
