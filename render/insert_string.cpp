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
    ParCopyFormat(document, DocPar(document, at), scratch);
    TextPos position{at, 0, 0};
    const bool rtf = text != nullptr && text[0] != '\0';
    REAL1_RYXSTREAM stream(document, nullptr, text);
    const int read = rtf ? GetRTF(context->control, context->dc, document, &position, &stream, 1)
                         : GetTXT(context->control, context->dc, document, &position, &stream);
    return read == 1 ? 0 : 1;
}
