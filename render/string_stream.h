// The string stream: reads a private copy of a text, whole, as one chunk.
#pragma once

#include "render/ryx_stream.h"

class RYX_STREAM_EXPORT REAL1_RYXSTREAM : public RYXSTREAM {
  public:
    // Copies the text (none reads as empty).
    REAL1_RYXSTREAM(RYXTEXT* document, int* reserved, const char* text);

    int GetChar() override;
    // The whole text on the first call; later, the rest of it while a reader left it part-read.
    char* Get(int* error) override;
    // Accepts and discards: the string stream is for reading only.
    int RYXput(char* text, long n) override;

  private:
    bool delivered_ = false;
};
