/*
 * Reads the text of a global memory block in chunks through the base stream's chunk readers, and
 * appends written text to the block within its byte limit. Destruction flushes unless
 * flushAtDestruction is cleared.
 */
#include "render/memory_stream.h"

#include <algorithm>
#include <cstring>

REAL2_RYXSTREAM::REAL2_RYXSTREAM(RYXTEXT* document, int* reserved, CRyx32Ctrl* control, win::HWND window,
                                 win::HGLOBAL block, long limit)
    : RYXSTREAM(document, reserved), control(control), window(window), limit(limit) {
    AllocOutBuffer();
    this->block.Attach(block);
    if (this->block.handle == nullptr) error = kStreamFailed;
}

REAL2_RYXSTREAM::~REAL2_RYXSTREAM() {
    if (flushAtDestruction != 0) Flush();
    block.Clear();
}

int REAL2_RYXSTREAM::GetChar() {
    return GetCharFromChunks();
}

char* REAL2_RYXSTREAM::Get(int* error) {
    return GetFromChunks(error);
}

char* REAL2_RYXSTREAM::NextChunk(int* error) {
    *error = kStreamOk;
    for (;;) {
        std::size_t size = 0;
        char* next = block.LstrGetNext(&size, plainText_ != 0);
        if (next == nullptr) {
            // Only a failed read marks the stream failed; running out of chunks is an ordinary end
            // that leaves kStreamOk.
            if (block.readFailed) *error = this->error = kStreamFailed;
            return nullptr;
        }
        // A NUL ends the chunk's text; chunks with no text are skipped.
        const std::size_t length = strnlen(next, size);
        if (length == 0) {
            delete[] next;
            continue;
        }
        SetChunk(next, length);
        return next;
    }
}

int REAL2_RYXSTREAM::RYXput(char* text, long n) {
    // A negative n means the text is NUL-terminated, so its length comes from strlen.
    std::size_t length = n >= 0 ? static_cast<std::size_t>(n) : std::strlen(text);
    if (limit >= 0) {
        const auto most = static_cast<std::size_t>(limit);
        // Keeps only the room left under the limit: with a limit of 100 and 90 bytes held, 20
        // bytes shrink to 10; with 100 held, none are kept.
        length = block.contentSize < most ? std::min(length, most - block.contentSize) : 0;
    }
    // An empty flush leaves an attached block as it is.
    if (length == 0 && block.handle != nullptr) return 0;
    // Append answers nonzero on success, which becomes 0 here; failure answers 1.
    return block.Append(text, length) != 0 ? 0 : 1;
}
