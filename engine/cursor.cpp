// Moving the cursor, growing and collapsing the selection, and placing the caret.
#include "engine/cursor.h"

#include <algorithm>

#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/char_format.h"
#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/gdi_safe.h"
#include "engine/paragraph.h"
#include "engine/view.h"

CurrentValues SaveCurrentValues(const RYXTEXT* document) {
    return CurrentValues{document->fonts.current, document->fonts.pending, document->curColor,
                         document->curHTag,       document->curNTag,       document->hTagAtCaret,
                         document->nTagAtCaret};
}

void RestoreCurrentValues(RYXTEXT* document, const CurrentValues& saved, bool caretTags) {
    document->fonts.current = saved.font;
    document->fonts.pending = saved.pending;
    document->curColor = saved.color;
    document->curHTag = saved.hTag;
    document->curNTag = saved.nTag;
    if (!caretTags) return;
    document->hTagAtCaret = saved.hTagAtCaret;
    document->nTagAtCaret = saved.nTagAtCaret;
}

void CursorMoveTo(CallContext* context, std::int32_t p, std::int32_t c, std::int32_t extend, int setGoal,
                  int scroll) {
    RYXTEXT* document = context->document;
    TextPos position{0, 0, 0};
    if (document->parCount > 0) {
        if (p < 0) p = 0;
        // A paragraph past the last one puts the cursor at the end of the last; for example,
        // parCount + 3 becomes the last paragraph at its length.
        if (p >= document->parCount) {
            p = document->parCount - 1;
            c = POS_END;
        }
        c = std::clamp(c, 0, DocPar(document, p)->length);
        position = TextPos{p, c, 0};
    }
    document->cursor = position;
    HideOwnCaret(context);
    // The explicit -1 test is needed because -1 has every bit set, kExtendKeepSel included, yet it
    // must still extend.
    if (extend == -1 || (extend & kExtendKeepSel) == 0) {
        if (extend != 0) {
            SelExtendTo(context, position);
        } else {
            SelCollapse(context, &position);
        }
    }
    CaretUpdate(context, position, setGoal);
    if (scroll != 0) ShowCaretInView(context);
}

// The end that is not the anchor moves to q, and when q passes the anchor the ends swap around it.
// far is the old position whose span to q is exactly the change, so a single inversion toggles it.
// Example: start 2, end 5 and anchor 2 in one paragraph, with q at 8, set the end to 8 and invert
// 5..8.
void SelExtendTo(CallContext* context, const TextPos& q) {
    RYXTEXT* document = context->document;
    const TextPos s = document->selStart;
    const TextPos e = document->selEnd;
    const TextPos a = document->selAnchor;
    TextPos far = s;
    if (PosLess(q, s)) {
        // The selection flips to q..anchor, so the old start..end part must be unselected too,
        // hence far is the old end.
        if (PosEqual(a, s)) {
            document->selEnd = a;
            far = e;
        }
        document->selStart = q;
    } else if (PosLess(e, q)) {
        far = e;
        if (PosEqual(a, e)) {
            document->selStart = a;
            far = s;
        }
        document->selEnd = q;
    } else if (PosEqual(a, e)) {
        document->selStart = q;
    } else {
        far = e;
        document->selEnd = q;
    }
    // Only the change is redrawn.
    if (PosLess(q, far)) {
        InvertRange(context, q, far);
    } else {
        InvertRange(context, far, q);
    }
    GetSelFormat(document);
}

void SelCollapse(CallContext* context, const TextPos* position) {
    RYXTEXT* document = context->document;
    const TextPos oldStart = document->selStart;
    const TextPos oldEnd = document->selEnd;
    const bool wasEmpty = PosEqual(oldStart, oldEnd);
    // Clearing lastCaretPos makes the next CaretUpdate treat the caret as moved, so the current
    // values come from the new position.
    if (!wasEmpty) document->lastCaretPos.par = kNoCaretPos;
    TextPos at = position != nullptr ? *position : oldStart;
    at.item = 0;
    document->selStart = document->selEnd = document->selAnchor = at;
    // A read-only document shows its selection too, so the highlight goes at every level that paints.
    if (!wasEmpty) InvertRange(context, oldStart, oldEnd);
}

void CaretUpdate(CallContext* context, TextPos position, int setGoal) {
    RYXTEXT* document = context->document;
    if (document->parCount == 0) return;
    // A paragraph past the last goes to the last paragraph's end; a negative one becomes 0 and
    // keeps its offset.
    if (position.par >= document->parCount) {
        position.par = document->parCount - 1;
        position.offset = DocPar(document, position.par)->length;
    }
    if (position.par < 0) position.par = 0;
    const CurrentValues saved = SaveCurrentValues(document);
    CaretToXY(context, position.par, position.offset);
    // These copy the tags that CaretToXY has just set for the new position.
    document->prevHTagAtCaret = document->hTagAtCaret;
    document->prevNTagAtCaret = document->nTagAtCaret;
    // The format chosen for the next typed text survives an update that does not move the caret, and a
    // selection keeps the selection's format.
    if (PosEqual(position, document->lastCaretPos) || !PosEqual(document->selStart, document->selEnd))
        RestoreCurrentValues(document, saved, false);
    document->lastCaretPos = position;
    if (setGoal != 0) document->caret.goalX = document->caret.x;
    // A write-protected document still gets its caret geometry and goal x, but its caret is not
    // shown.
    if (document->writeProtect > 0) return;
    CaretShowInWindow(context);
}

// Unlike a plain CaretUpdate, this also puts back the tags at the caret, and the goal x always
// follows the new caret.
void CaretFollowCursor(CallContext* context) {
    RYXTEXT* document = context->document;
    const CurrentValues saved = SaveCurrentValues(document);
    CaretUpdate(context, document->cursor, 1);
    RestoreCurrentValues(document, saved, true);
}
