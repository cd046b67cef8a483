/*
 * Serves one private copy of a text: GetChar walks it from readPos, and Get hands the whole chunk
 * once, then only an unread rest. Output is discarded.
 */
#include "render/string_stream.h"

#include <cstring>

REAL1_RYXSTREAM::REAL1_RYXSTREAM(RYXTEXT* document, int* reserved, const char* text)
    : RYXSTREAM(document, reserved) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length > 0) std::memcpy(copy, text, length);
    copy[length] = '\0';
    SetChunk(copy, length);
}

int REAL1_RYXSTREAM::GetChar() {
    if (readPos >= chunkLength) return 0;
    return static_cast<unsigned char>(chunk[readPos++]);
}

char* REAL1_RYXSTREAM::Get(int* error) {
    *error = kStreamOk;
    if (!delivered_) {
        delivered_ = true;
        readPos = 0;
        return chunk;
    }
    // readPos at 0 or at the end leaves nothing, so the end of input follows.
    if (readPos > 0 && readPos < chunkLength) {
        char* rest = chunk + readPos;
        readPos = 0;
        return rest;
    }
    return nullptr;
}

int REAL1_RYXSTREAM::RYXput(char*, long) {
    return 0;
}
