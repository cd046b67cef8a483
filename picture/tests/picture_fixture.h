// What the picture tests share: fixture paths, temporary copies, pixels of bitmaps and DCs, a host
// window that records the objects inserted into it, a text stream over a string and a recorder of
// the message boxes shown.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/message_box.h"
#include "render/ryx_stream.h"

std::string DataPath(const std::string& name);
std::string TempPath(const std::string& name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// A copy of the fixture cut to its first count bytes, in the temporary folder.
std::string TruncatedCopy(const std::string& name, std::size_t count);
// The baseline JPEG fixture with its frame header saying the size given: the data runs out long
// before.
std::string JpegDeclaring(int width, int height);

// The colour of a pixel of a bitmap, as RGB().
win::COLORREF BitmapPixel(win::HBITMAP bitmap, int x, int y);
int PaletteSize(win::HPALETTE palette);
win::PALETTEENTRY PaletteEntry(win::HPALETTE palette, int index);

// Collects the boxes shown while it lives, as "caption: text", answering each with OK.
class BoxRecorder {
  public:
    BoxRecorder() {
        previous_ =
            win::SetMessageBoxHook([this](std::string_view caption, std::string_view text, win::UINT) {
                boxes.push_back(std::string(caption) + ": " + std::string(text));
                return win::IDOK;
            });
    }
    ~BoxRecorder() { win::SetMessageBoxHook(previous_); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
    std::vector<std::string> boxes;

  private:
    win::MessageBoxHook previous_;
};

// A memory DC over a 32-bit bitmap, white or black; frees both.
class MemoryCanvas {
  public:
    MemoryCanvas(int width, int height, win::DWORD fill = win::WHITENESS);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    win::HDC dc() const { return dc_; }
    win::COLORREF Pixel(int x, int y) const { return win::GetPixel(dc_, x, y); }

  private:
    win::HDC dc_;
    win::HBITMAP bitmap_;
    win::HGDIOBJ old_;
};

// A stream that reads a given text and collects what is written to it.
class StringStream : public RYXSTREAM {
  public:
    explicit StringStream(std::string input = {});
    int GetChar() override;
    int RYXput(char* text, long n) override;
    // Everything written, the buffer flushed first.
    std::string Output();

  private:
    std::string input_;
    std::size_t at_ = 0;
    std::string output_;
};

// A control window for the objects: its procedure counts the objects sent to it for insertion.
win::HWND MakeHostWindow();
extern std::vector<void*> insertedObjects;
