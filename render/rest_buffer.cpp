/*
 * Builds the chunks a stream hands to the RTF reader so that no chunk ends inside a token. Each
 * piece is cut at the point FindRtfCut reports: the held carry plus the part before the cut goes
 * out as one NUL-terminated chunk, and the part after the cut becomes the new carry. A call with
 * no piece flushes what remains of the carry. When an allocation fails, an error box is shown and
 * the carry is emptied, so text is lost but the stream goes on.
 */
#include "render/rest_buffer.h"

#include <cstring>
#include <new>

#include "engine/error_box.h"
#include "render/rtf_cut.h"

char* RestBuffer::PrepareRealRtf(const char* piece, std::size_t length, std::size_t* chunkLength) {
    *chunkLength = 0;
    if (piece == nullptr) return carry.empty() ? nullptr : TakeChunk("", 0, chunkLength);
    const std::size_t cut = FindRtfCut(std::string_view(piece, length), length);
    // The size the chunk or the grown carry would reach; e.g. a carry of 31990 bytes and a 20-byte
    // piece without a cut give 32010 and raise the warning.
    const std::size_t joined = carry.size() + (cut != 0 ? cut : length);
    if (joined > kMaxCarry) WarnOnce();
    if (cut == 0) {
        // A run this long without a single cut point holds no token worth keeping whole.
        if (joined > kMaxCarry) return TakeChunk(piece, length, chunkLength);
        // The piece has no cut point, so it is held whole and nothing goes out until a later piece
        // brings one.
        KeepRest(piece, length);
        return nullptr;
    }
    char* chunk = TakeChunk(piece, cut, chunkLength);
    // The tail is kept only when the chunk was made; after a failure TakeChunk has already emptied
    // the carry and the tail is dropped with it.
    if (chunk != nullptr) KeepRest(piece + cut, length - cut);
    return chunk;
}

void RestBuffer::KeepRest(const char* rest, std::size_t length) {
    try {
        carry.append(rest, length);
    } catch (const std::bad_alloc&) {
        ErrorBoxNumbers("Cannot farmalloc in PrepareRealRtf ", static_cast<int>(carry.size()),
                        static_cast<int>(length));
        carry.clear();
    }
}

char* RestBuffer::TakeChunk(const char* piece, std::size_t cut, std::size_t* chunkLength) {
    const std::size_t size = carry.size() + cut;
    char* chunk = new (std::nothrow) char[size + 1];
    if (chunk == nullptr) {
        ErrorBoxNumbers("Cannot farmalloc in PrepareRealRtf ", static_cast<int>(carry.size()),
                        static_cast<int>(cut));
        carry.clear();
        return nullptr;
    }
    std::memcpy(chunk, carry.data(), carry.size());
    std::memcpy(chunk + carry.size(), piece, cut);
    chunk[size] = '\0';
    carry.clear();
    *chunkLength = size;
    return chunk;
}

void RestBuffer::WarnOnce() {
    if (warned_) return;
    warned_ = true;
    ErrorBox("Make_NONBREAK restlen+new_restlen > 32000", nullptr, nullptr);
}
