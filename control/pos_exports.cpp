// Positions and geometry through the C interface, in twips: a position's caret point and back,
// a paragraph's frame and a line's top and height. None of them moves the caret or the selection.
#include <cstdint>

#include "control/ctrl_from_dispatch.h"
#include "engine/call_context.h"
#include "engine/caret_state.h"
#include "engine/cursor.h"
#include "engine/cursor_lines.h"
#include "engine/document.h"
#include "engine/export.h"
#include "engine/paragraph.h"
#include "engine/units.h"
#include "render/line_record.h"

namespace {

using i16 = std::int16_t;
using i32 = std::int32_t;

// The character at a position, or -1 at or past its paragraph's end.
i16 CharAt(const RYXTEXT* document, const TextPos& position) {
    const ParRecord* par = DocPar(document, position.par);
    if (par == nullptr || position.offset < 0 || position.offset >= par->length) return -1;
    // The byte is read as unsigned char, so a character above 127 comes back as 128 to 255 and
    // never as a negative value like the -1 end marker.
    return static_cast<unsigned char>(par->text[position.offset]);
}

// What a caret computation overwrites, put back once the answer has been read.
class CaretKeeper {
  public:
    // Every value the destructor puts back is copied here, so the keeper must be made before the
    // caret computation starts.
    explicit CaretKeeper(RYXTEXT* document)
        : document_(document),
          caret_(document->caret),
          values_(SaveCurrentValues(document)),
          pTag_(document->pTagAtCaret),
          charAtCursor_(CharAtCursor),
          pointInText_(PointInText) {}
    // Runs when the keeper leaves its scope, so every way out of that scope restores the caret,
    // the current values, the paragraph tag and the two globals.
    ~CaretKeeper() {
        document_->caret = caret_;
        RestoreCurrentValues(document_, values_, true);
        document_->pTagAtCaret = pTag_;
        CharAtCursor = charAtCursor_;
        PointInText = pointInText_;
    }
    // Copying is removed so that two keepers can never restore the same saved state twice.
    CaretKeeper(const CaretKeeper&) = delete;
    CaretKeeper& operator=(const CaretKeeper&) = delete;

  private:
    RYXTEXT* document_;  // not owned
    CaretState caret_;
    CurrentValues values_;
    i32 pTag_;
    i32 charAtCursor_;
    i32 pointInText_;
};

// Writes one value through each of the six pointers and skips the null ones.
void PutAll(i32* const (&outs)[6], i32 value) {
    for (i32* out : outs)
        if (out != nullptr) *out = value;
}

}  // namespace

RYX_EXPORT i16 RYX_CURTOXY(CtrlRef ref, i32 paragraph, i16 character, i32* x, i32* y) {
    return WithCtrlContext<i16>(ref, 0, [=](CallContext* context) -> i16 {
        RYXTEXT* document = context->document;
        // A negative paragraph or character is clamped to 0. A character past the paragraph's end
        // is passed on as it is, and CharAt then answers -1 for it.
        const TextPos position{paragraph < 0 ? 0 : paragraph, character < 0 ? 0 : character, 0};
        // The keeper lives until the lambda returns, so x and y are read from the moved caret
        // before it is put back.
        CaretKeeper keeper(document);
        CursorToXY(context, position.par, position.offset);
        if (x != nullptr) *x = PxToTwipsX(document->caret.x);
        if (y != nullptr) *y = PxToTwipsY(document->caret.y);
        return CharAt(document, position);
    });
}

RYX_EXPORT i16 RYX_XYTOCUR(CtrlRef ref, i32 x, i32 y, i32* paragraph, i16* character) {
    return WithCtrlContext<i16>(ref, 0, [=](CallContext* context) -> i16 {
        RYXTEXT* document = context->document;
        TextPos position{};
        {
            // The inner block restores the caret before the outputs are written. The position
            // found is a local, so the restore does not touch it.
            CaretKeeper keeper(document);
            XYToCursor(context, TwipsToPxX(x), TwipsToPxY(y), &position);
        }
        if (paragraph != nullptr) *paragraph = position.par;
        // The offset is narrowed to 16 bits for the caller's short.
        if (character != nullptr) *character = static_cast<i16>(position.offset);
        return CharAt(document, position);
    });
}

// Top, height, first-line indent, space before, space after and line spacing of a paragraph.
RYX_EXPORT void GET_PARDET(CtrlRef ref, i32 paragraph, i32* top, i32* height, i32* firstIndent,
                           i32* topIndent, i32* bottomIndent, i32* lineSpacing) {
    WithCtrlContext<int>(ref, 0, [=](CallContext* context) {
        i32* const outs[6] = {top, height, firstIndent, topIndent, bottomIndent, lineSpacing};
        RYXTEXT* document = context->document;
        // For a paragraph out of range, all six outputs are -1 and no layout is done.
        if (paragraph < 0 || paragraph >= document->parCount) {
            PutAll(outs, -1);
            return 0;
        }
        // Lines are ensured and LayoutFromMark runs before the record is read, so its top and
        // height are taken after layout.
        EnsureLines(context, paragraph);
        LayoutFromMark(context);
        const ParRecord* par = DocPar(document, paragraph);
        // The space before is stored plus one.
        const i32 values[6] = {PxToTwipsY(par->top),         PxToTwipsY(par->height),
                               PxToTwipsX(par->firstIndent), PxToTwipsY(par->spaceBefore - 1),
                               PxToTwipsY(par->spaceAfter),  PxToTwipsY(par->lineSpacing)};
        for (int i = 0; i < 6; ++i)
            if (outs[i] != nullptr) *outs[i] = values[i];
        return 0;
    });
}

RYX_EXPORT void GET_LINETOPHEIGHT(CtrlRef ref, i32 paragraph, i32 line, i32* top, i32* height) {
    WithCtrlContext<int>(ref, 0, [=](CallContext* context) {
        RYXTEXT* document = context->document;
        // The short-circuit calls EnsureLines only for a paragraph in range, and its failure
        // counts as invalid too.
        const bool valid =
            paragraph >= 0 && paragraph < document->parCount && EnsureLines(context, paragraph);
        const ParRecord* par = valid ? DocPar(document, paragraph) : nullptr;
        if (par == nullptr || line < 0 || line >= LaidOutLineCount(par)) {
            if (top != nullptr) *top = -1;
            if (height != nullptr) *height = -1;
            return 0;
        }
        // Layout runs only on the valid path, after the line has been checked.
        LayoutFromMark(context);
        if (top != nullptr) *top = PxToTwipsY(LineTop(par, line));
        if (height != nullptr) *height = PxToTwipsY(ParLine(par, line)->height);
        return 0;
    });
}
