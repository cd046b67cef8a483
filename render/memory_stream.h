// The memory stream: reads and writes the text of a global memory block, as the clipboard,
// drag-and-drop and the text properties pass it.
#pragma once

#include "platform/win/types.h"
#include "render/global_block.h"
#include "render/ryx_stream.h"

class CRyx32Ctrl;

class RYX_STREAM_EXPORT REAL2_RYXSTREAM : public RYXSTREAM {
  public:
    // Attaches the block, or creates an empty one when none is given; the stream never frees it.
    // limit: the most bytes the block may hold, -1 none.
    REAL2_RYXSTREAM(RYXTEXT* document, int* reserved, CRyx32Ctrl* control, win::HWND window,
                    win::HGLOBAL block, long limit);
    ~REAL2_RYXSTREAM() override;

    int GetChar() override;
    char* Get(int* error) override;
    // Appends to the block, shortened to the limit; 1 when memory ran out.
    int RYXput(char* text, long n) override;
    // 1: the block holds plain text, cut into chunks anywhere; 0 (the default): RTF.
    void SetTxtFormat(int plainText) { plainText_ = plainText; }

    CRyx32Ctrl* control;  // not owned
    win::HWND window;
    GlobalBlock block;
    long limit;
    int flushAtDestruction = 1;

  protected:
    char* NextChunk(int* error) override;

  private:
    int plainText_ = 0;
};
