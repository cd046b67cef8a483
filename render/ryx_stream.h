// The text stream of the readers and writers: input as NUL-terminated chunks, output through a
// buffer that is handed to the sink in pieces of about 30,000 bytes.
#pragma once

#include <cstddef>

struct ReadBudget;
struct RYXTEXT;

// Output collects in a buffer of this size and is passed on whenever a piece would take it to
// kFlushAt bytes or more; a formatted write adds at most kPrintfMax bytes past that.
constexpr std::size_t kOutBufferSize = 32100;
constexpr std::size_t kFlushAt = 30000;
constexpr std::size_t kPrintfMax = 1024;
// Put starts a new line whenever the buffer crosses a multiple of this.
constexpr std::size_t kLineBlock = 256;

// Values of the error field.
constexpr int kStreamOk = 0;
constexpr int kStreamFailed = 1;     // open, create, write, out of memory, or a sink that refused
constexpr int kStreamCancelled = 2;  // the control was destroyed while the host answered RYXGet

// The stream classes are exported from Ryx32 under their own names, for the modules whose objects
// read and write their own groups through them.
#define RYX_STREAM_EXPORT __attribute__((visibility("default")))

class RYX_STREAM_EXPORT RYXSTREAM {
  public:
    RYXSTREAM(RYXTEXT* document, int* reserved);
    virtual ~RYXSTREAM();
    RYXSTREAM(const RYXSTREAM&) = delete;
    RYXSTREAM& operator=(const RYXSTREAM&) = delete;

    // Next input byte 0-255, 0 at the end of input, -1 on error.
    virtual int GetChar();
    // Next input chunk (owned by the stream, valid until the next Get), null at the end of input;
    // *error becomes nonzero on failure.
    virtual char* Get(int* error);
    // Sets the read position to the offset of base in the current chunk plus n, kept inside the
    // chunk; answers it. A reader calls it before an embedded object reads with GetChar.
    long SetReadPos(char* base, long n);
    // Hands n bytes to the sink; 0 on success. A negative n means up to the NUL.
    virtual int RYXput(char* text, long n);
    // Buffered append; 0 on success. A negative n means up to the NUL.
    int Put(const char* text, long n);
    // Flushes, then starts the buffer with the text; 0 on success.
    int PutAfterFlush(const char* text, long n);
    // Formatted append of at most kPrintfMax bytes; flushes once the buffer holds kFlushAt or more.
    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Hands the buffer to RYXput and empties it; a failure sets the error field.
    int Flush();
    virtual int Spare();

    int noLineBreaks = 0;         // 1: Put never starts a new line (plain text)
    std::size_t readPos = 0;      // next unread byte of the current chunk
    std::size_t chunkLength = 0;  // bytes in the current chunk
    char* chunk = nullptr;        // owned: the current NUL-terminated input chunk
    RYXTEXT* document;            // not owned: the document served, re-read after every event
    int* reserved;                // always null
    char* outBuffer = nullptr;    // owned: kOutBufferSize bytes; none in the string stream
    std::size_t outLength = 0;    // bytes waiting in the output buffer
    int error = kStreamOk;
    ReadBudget* budget = nullptr;  // not owned: the reader's, while an embedded object reads its group

  protected:
    // Allocates the output buffer; on failure the error field is set.
    void AllocOutBuffer();
    // Takes ownership of a freshly fetched chunk (new[]), freeing the old one; length excludes
    // the NUL.
    void SetChunk(char* fresh, std::size_t length);
    void FreeChunk();
    // Get and GetChar of the memory and file streams: the rest of a part-read chunk, else the
    // chunk that NextChunk fetches.
    char* GetFromChunks(int* error);
    int GetCharFromChunks();
    // Fetches the next chunk once the current one is used up; null at the end of input or on
    // failure (then *error is nonzero).
    virtual char* NextChunk(int* error);

  private:
    std::size_t LengthOf(const char* text, long n) const;
};
