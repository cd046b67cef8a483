/*
 * Implements the shared test helpers: paths under the data and temporary folders, whole-file reads
 * and writes, truncated and resized JPEG copies, pixel and palette reads, a memory canvas, a
 * string-backed stream, and a host window whose procedure logs each object sent for insertion into
 * insertedObjects.
 */
#include "picture/tests/picture_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/private_messages.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"

using namespace win;

std::vector<void*> insertedObjects;

std::string DataPath(const std::string& name) {
    return std::string(KELVOR_TEST_DATA) + "/" + name;
}

std::string TempPath(const std::string& name) {
    return std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each call overwrites the same cut_ file for that fixture, so a path holds only until the next
// cut of the same fixture; a count past the end copies the whole file.
std::string TruncatedCopy(const std::string& name, std::size_t count) {
    const std::string path = TempPath("cut_" + name);
    WriteFileBytes(path, ReadFileBytes(DataPath(name)).substr(0, count));
    return path;
}

std::string JpegDeclaring(int width, int height) {
    std::string data = ReadFileBytes(DataPath("baseline.jpg"));
    // Walks the segments after the start marker; each is two marker bytes plus a length that
    // counts itself, so at advances by 2 + length. In the baseline frame header (0xC0) the height
    // sits big-endian at bytes 5 and 6 and the width at 7 and 8; a width of 320 writes 0x01 then
    // 0x40.
    for (std::size_t at = 2; at + 9 < data.size();) {
        const auto marker = static_cast<unsigned char>(data[at + 1]);
        const std::size_t length =
            (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
        if (marker == 0xC0) {
            data[at + 5] = static_cast<char>(height >> 8), data[at + 6] = static_cast<char>(height);
            data[at + 7] = static_cast<char>(width >> 8), data[at + 8] = static_cast<char>(width);
            break;
        }
        at += 2 + length;
    }
    return data;
}

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    // Selects the bitmap into a fresh memory DC to read it, then restores the old object so the
    // bitmap can be selected or freed elsewhere.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

int PaletteSize(HPALETTE palette) {
    // Asking for zero entries with no buffer returns the palette's entry count.
    return static_cast<int>(GetPaletteEntries(palette, 0, 0, nullptr));
}

PALETTEENTRY PaletteEntry(HPALETTE palette, int index) {
    PALETTEENTRY entry{};
    GetPaletteEntries(palette, static_cast<UINT>(index), 1, &entry);
    return entry;
}

MemoryCanvas::MemoryCanvas(int width, int height, DWORD fill)
    : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, width, height, fill);
}

MemoryCanvas::~MemoryCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

StringStream::StringStream(std::string input) : RYXSTREAM(nullptr, nullptr), input_(std::move(input)) {
    AllocOutBuffer();
}

int StringStream::GetChar() {
    // Returns 0 once the input is used up, marking the end of the text.
    return at_ < input_.size() ? static_cast<unsigned char>(input_[at_++]) : 0;
}

int StringStream::RYXput(char* text, long n) {
    output_.append(text, static_cast<std::size_t>(n));
    return 0;
}

std::string StringStream::Output() {
    // Flushes first, so text still in the stream's buffer reaches output_ through RYXput.
    Flush();
    return output_;
}

namespace {

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INSERT_OBJECT) {
        insertedObjects.push_back(reinterpret_cast<void*>(lParam));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

HWND MakeHostWindow() {
    // The window class is registered once per process, on the first call.
    static bool registered = false;
    if (!registered) {
        WNDCLASS cls{};
        cls.lpfnWndProc = HostProc;
        cls.lpszClassName = "PictureHost";
        RegisterClass(&cls);
        registered = true;
    }
    return CreateWindowEx(0, "PictureHost", "", 0, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
}
