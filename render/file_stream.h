// The file stream: reads or writes a file, the host events RYXGet and RYXPut, or both. RTF input is
// cut at token boundaries; a file written goes to a temporary file that replaces the target only
// once the whole write has succeeded, so a failed save leaves the previous file as it was.
#pragma once

#include <string>

#include "platform/win/types.h"
#include "render/rest_buffer.h"
#include "render/ryx_stream.h"

class CRyx32Ctrl;

// File input is read in blocks of this size.
constexpr std::size_t kFileBlock = 2000;

class RYX_STREAM_EXPORT REAL4_RYXSTREAM : public RYXSTREAM {
  public:
    // mode 1 reads the file, 2 the file through RYXGet, 3 RYXGet alone; -1 writes the file, -2 the
    // file through RYXPut, -3 RYXPut alone. Another positive value reads, zero or another negative
    // value writes the file alone. The path is the system's; the event modes need the control.
    REAL4_RYXSTREAM(RYXTEXT* document, int* reserved, CRyx32Ctrl* control, win::HWND window, int mode,
                    const char* path);
    ~REAL4_RYXSTREAM() override;

    int GetChar() override;
    char* Get(int* error) override;
    int RYXput(char* text, long n) override;
    // 1: plain text, handed on uncut; 0: RTF, cut at token boundaries.
    void SetTxtFormat(int plainText) { this->plainText = plainText; }
    // Flushes a write stream, closes its file and puts the written file in place of the target.
    // Answers 0 when everything written reached its sink. The destructor does this once when the
    // owner did not.
    int Close();

    CRyx32Ctrl* control;  // not owned; none once it was destroyed during an event
    win::HWND window;
    int file = -1;
    int mode;  // 1 to 3
    RestBuffer rest;
    int plainText = 0;
    int endOfInput = 0;
    int flushAtDestruction;

  protected:
    char* NextChunk(int* error) override;

  private:
    enum class Fetch { Piece, Skip, End, Failed };
    Fetch FetchPiece(std::string* piece);
    Fetch AskHost(const char* block, std::size_t length, std::string* piece);
    void OpenForReading(const std::string& target);
    void CreateTemporary(const std::string& target);
    bool WriteAll(const char* text, std::size_t n);
    // After an event: the control's document, or none when the control did not outlive it.
    void AfterEvent(int destroyed);
    char* CopyChunk(const std::string& piece);

    bool writing_;
    bool closed_ = false;
    std::string target_;     // native path of the file written
    std::string temporary_;  // native path of the file being written, until it replaces the target
};
