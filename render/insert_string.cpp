// A paragraph made from a text and a template paragraph, for the scratch-paragraph properties.
#include <algorithm>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "render/rtf_reader.h"
#include "render/string_stream.h"

int InsertStringAt(CallContext* context, std::int32_t index, const char* text, ParRecord* scratch) {
    RYXTEXT* document = context->document;
    if (scratch->length != 0) {
        return InsertParShow(document, index, scratch, context->window, document->scrollVert);
    }
    // An empty paragraph at the index takes the template's format; the text is then read in front of
    // it and takes its place.
    const std::int32_t at = std::clamp(index, 0, document->parCount);
    if (SplitPar(context, at, 0) != 0) return 1;
    // The new paragraph keeps the table place the split gave it, whatever cell the scratch values
    // were taken from: marks of another place would leave the table miscounting its paragraphs.
    ParRecord* par = DocPar(document, at);
    const ParRecord place = *par;
    ParCopyFormat(document, par, scratch);
    if (place.table != nullptr || par->table != nullptr || par->tableId >= 0) {
        par->tableId = place.tableId;
        par->table = place.table;
        par->row = place.row;
        par->cell = place.cell;
        par->parInCell = place.parInCell;
        par->rightPadding = place.rightPadding;
        par->cellBorders = place.cellBorders;
        par->cellLeftIndent = place.cellLeftIndent;
        par->left = place.left;
        par->width = place.width;
    }
    TextPos position{at, 0, 0};
    const bool rtf = text != nullptr && text[0] != '\0';
    REAL1_RYXSTREAM stream(document, nullptr, text);
    const int read = rtf ? GetRTF(context->control, context->dc, document, &position, &stream, 1)
                         : GetTXT(context->control, context->dc, document, &position, &stream);
    return read == 1 ? 0 : 1;
}
