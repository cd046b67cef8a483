/*
 * Writes a range of the document into a global memory block, as plain text or as RTF. The range is
 * passed by moving the selection and cursor onto it for the duration of the write; both are
 * restored afterwards. WriteRange wraps WriteRangeBlock: it copies the block's text into a string
 * and frees the block.
 */
#include "engine/text_export.h"

#include <cstring>

#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/text_pos.h"
#include "platform/win/global_bytes.h"
#include "platform/win/global_memory.h"
#include "render/memory_stream.h"
#include "render/rtf_writer.h"
#include "render/text_writer.h"

win::HGLOBAL WriteRangeBlock(CallContext* context, const TextPos& start, const TextPos& end, int mask,
                             long limit, bool* written) {
    RYXTEXT* document = context->document;
    // WriteText takes no range of its own, so the range reaches it through the selection. These
    // four values are put back before returning.
    const TextPos savedStart = document->selStart;
    const TextPos savedEnd = document->selEnd;
    const TextPos savedAnchor = document->selAnchor;
    const TextPos savedCursor = document->cursor;
    document->selStart = document->selAnchor = start;
    document->selEnd = document->cursor = end;
    win::HGLOBAL block = nullptr;
    {
        // The stream lives only inside this block, so it is destroyed before the selection is
        // restored.
        REAL2_RYXSTREAM stream(document, nullptr, context->control, context->window, nullptr, limit);
        TextPos from = start;
        TextPos to = end;
        if (mask == 0) {
            stream.noLineBreaks = 1;
            stream.SetTxtFormat(1);
        }
        *written =
            (mask == 0 ? WriteText(&stream, document) : RYX2RTF(&stream, document, &from, &to, mask)) == 1;
        // A failing flush turns an otherwise successful write into a failure.
        if (stream.Flush() != 0) *written = false;
        stream.block.UnlockAll();
        // The handle is taken before Clear empties the stream's block record. After that, the
        // caller owns the handle.
        block = stream.block.handle;
        stream.block.Clear();
    }
    document->selStart = savedStart;
    document->selEnd = savedEnd;
    document->selAnchor = savedAnchor;
    document->cursor = savedCursor;
    return block;
}

WrittenText WriteRange(CallContext* context, const TextPos& start, const TextPos& end, int mask) {
    WrittenText result;
    // No limit: a text cut at a limit would reach the caller as a success.
    const win::HGLOBAL block = WriteRangeBlock(context, start, end, mask, -1, &result.written);
    // This is true whenever a handle came back, even if the writer itself failed.
    result.block = block != nullptr;
    if (block != nullptr) {
        const std::string bytes = win::GlobalBlockBytes(block);
        // The block keeps its text NUL-terminated.
        result.text = bytes.substr(0, std::strlen(bytes.c_str()));
        win::GlobalFree(block);
    }
    return result;
}
