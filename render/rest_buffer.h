// The carry of a stream that cuts RTF input at token boundaries: the tail of the last piece that
// followed its last cut point, put in front of the next piece.
#pragma once

#include <cstddef>
#include <string>

// Beyond this a carry that found no cut point is handed on as it is.
constexpr std::size_t kMaxCarry = 32000;

class RestBuffer {
  public:
    // The next chunk: the carry followed by the piece up to its last cut point; the rest of the
    // piece becomes the new carry. With no piece (end of input) the carry itself. Null when
    // nothing is to be handed on yet (the piece joined the carry) or at the end. The chunk is
    // NUL-terminated, allocated with new[] and owned by the caller; *chunkLength excludes the NUL.
    char* PrepareRealRtf(const char* piece, std::size_t length, std::size_t* chunkLength);

    std::string carry;

  private:
    char* TakeChunk(const char* piece, std::size_t cut, std::size_t* chunkLength);
    // Appends to the carry; out of memory the piece is dropped and the carry emptied.
    void KeepRest(const char* rest, std::size_t length);
    void WarnOnce();

    bool warned_ = false;  // the oversize warning is shown once a stream
};
