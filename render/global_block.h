// The global memory block behind a memory stream: text appended at its end, kept NUL-terminated,
// and read back in chunks.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// Memory-block input is handed out in chunks of at most this many bytes where RTF allows a cut.
constexpr std::size_t kMemoryChunk = 10240;

struct GlobalBlock {
    std::size_t contentSize = 0;
    std::size_t readPos = 0;
    win::HGLOBAL handle = nullptr;  // owned until Clear or Free; whoever takes it owns it then
    int lockCount = 0;              // locks a caller took on the block, released by Free
    bool readFailed = false;        // the block could not be locked for reading
    bool warned = false;            // the no-cut-point box is shown once a block

    // Takes the block (its whole size is content) or, with none, creates an empty one.
    void Attach(win::HGLOBAL block);
    // Forgets the block without freeing it.
    void Clear();
    void UnlockAll();
    // Releases the locks, frees the block and forgets it.
    void Free();
    // The next chunk of content, new[] and NUL-terminated, owned by the caller; null at the end.
    // Plain text is cut anywhere, RTF at a token boundary.
    char* LstrGetNext(std::size_t* length, bool plainText);
    // Appends n bytes; 1 on success, 0 when memory ran out (the text is dropped).
    int Append(const char* text, std::size_t n);

  private:
    std::size_t ChunkLength(const char* content, bool plainText);
    win::HGLOBAL Grow(std::size_t bytes);
};
