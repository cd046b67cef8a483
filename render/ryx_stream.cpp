/*
 * Buffers output and hands out input in chunks. Put and Printf append to the buffer that
 * AllocOutBuffer makes, and write nothing before it exists. Flush passes the buffer to RYXput, and
 * a failure there sets error, after which Put returns 1. Input comes as owned chunks from SetChunk
 * or NextChunk, read through readPos; the defaults here read nothing and report failure.
 */
#include "render/ryx_stream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

RYXSTREAM::RYXSTREAM(RYXTEXT* document, int* reserved) : document(document), reserved(reserved) {}

RYXSTREAM::~RYXSTREAM() {
    FreeChunk();
    delete[] outBuffer;
}

int RYXSTREAM::GetChar() {
    return 0;
}

char* RYXSTREAM::Get(int* error) {
    *error = kStreamFailed;
    return nullptr;
}

long RYXSTREAM::SetReadPos(char* base, long n) {
    // Counted from the chunk's start: base at chunk + 10 and n = 5 in a 12-byte chunk give 15,
    // held to 12; without a chunk or a base, 0.
    const long offset = chunk != nullptr && base != nullptr ? (base - chunk) + n : 0;
    readPos = static_cast<std::size_t>(std::clamp(offset, 0L, static_cast<long>(chunkLength)));
    return static_cast<long>(readPos);
}

int RYXSTREAM::RYXput(char*, long) {
    return 1;
}

int RYXSTREAM::Spare() {
    return 0;
}

std::size_t RYXSTREAM::LengthOf(const char* text, long n) const {
    if (n >= 0) return static_cast<std::size_t>(n);
    return text != nullptr ? std::strlen(text) : 0;
}

int RYXSTREAM::Put(const char* text, long n) {
    if (error != kStreamOk) return 1;
    if (outBuffer == nullptr) return 0;
    const std::size_t length = LengthOf(text, n);
    // The line break goes between pieces, never inside one.
    if (noLineBreaks == 0 && outLength / kLineBlock != (outLength + length) / kLineBlock) {
        std::memcpy(outBuffer + outLength, "\r\n", 2);
        outLength += 2;
    }
    if (outLength + length >= kFlushAt) return PutAfterFlush(text, static_cast<long>(length));
    if (length > 0) std::memcpy(outBuffer + outLength, text, length);
    outLength += length;
    return 0;
}

int RYXSTREAM::PutAfterFlush(const char* text, long n) {
    if (Flush() != 0) return 1;
    const std::size_t length = LengthOf(text, n);
    if (length >= kFlushAt) {
        // Header texts and the document comment can outgrow the buffer: they go to the sink whole.
        std::string piece(text, length);
        // RYXput takes a writable pointer, so the piece is copied first; if the sink refuses it,
        // the stream is marked failed.
        if (RYXput(piece.data(), static_cast<long>(length)) == 0) return 0;
        error = kStreamFailed;
        return 1;
    }
    if (length > 0) std::memcpy(outBuffer, text, length);
    outLength = length;
    return 0;
}

int RYXSTREAM::Printf(const char* format, ...) {
    if (outBuffer == nullptr) return error != kStreamOk ? 1 : 0;
    va_list args;
    va_start(args, format);
    // Formats in place at the buffer's end, at most kPrintfMax characters plus the terminator; a
    // longer result is cut to kPrintfMax.
    const int written = std::vsnprintf(outBuffer + outLength, kPrintfMax + 1, format, args);
    va_end(args);
    if (written > 0) outLength += std::min(static_cast<std::size_t>(written), kPrintfMax);
    if (outLength >= kFlushAt) return Flush();
    return 0;
}

int RYXSTREAM::Flush() {
    if (outBuffer == nullptr) return 0;
    const int result = RYXput(outBuffer, static_cast<long>(outLength));
    if (result != 0) error = kStreamFailed;
    outLength = 0;
    return result;
}

void RYXSTREAM::AllocOutBuffer() {
    outBuffer = new (std::nothrow) char[kOutBufferSize];
    if (outBuffer == nullptr) error = kStreamFailed;
}

void RYXSTREAM::SetChunk(char* fresh, std::size_t length) {
    FreeChunk();
    chunk = fresh;
    chunkLength = length;
    readPos = 0;
}

void RYXSTREAM::FreeChunk() {
    delete[] chunk;
    chunk = nullptr;
    chunkLength = 0;
    readPos = 0;
}

char* RYXSTREAM::GetFromChunks(int* error) {
    *error = kStreamOk;
    // A partly read chunk gives up its unread rest once and starts over at 0. A chunk that is
    // unread or read to its end is freed before the next is fetched.
    if (chunk != nullptr && readPos > 0 && readPos < chunkLength) {
        char* rest = chunk + readPos;
        readPos = 0;
        return rest;
    }
    FreeChunk();
    return NextChunk(error);
}

int RYXSTREAM::GetCharFromChunks() {
    if (chunk == nullptr || readPos >= chunkLength) {
        int failed = kStreamOk;
        // Returns -1 when fetching failed, 0 at the end of input, and otherwise the byte as 0 to
        // 255.
        if (GetFromChunks(&failed) == nullptr) return failed != kStreamOk ? -1 : 0;
    }
    return static_cast<unsigned char>(chunk[readPos++]);
}

char* RYXSTREAM::NextChunk(int* error) {
    *error = kStreamFailed;
    return nullptr;
}
