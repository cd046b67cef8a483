// A picture made from a file is drawn as wide as the same picture loaded from the saved plan: its
// own width, as its frame, its printout and its stored form have it.
#include <QColor>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "control/ext_modules.h"
#include "control/tests/live_control.h"

namespace {

// A 24-bit bitmap file of one colour, bottom row first, rows padded to four bytes.
void WriteBitmapFile(const std::string& path, int width, int height, QRgb color) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int bitsSize = rowBytes * height;
    auto put32 = [](std::string& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    auto put16 = [](std::string& out, std::uint16_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    };
    std::string file = "BM";
    put32(file, static_cast<std::uint32_t>(54 + bitsSize));
    put32(file, 0);
    put32(file, 54);
    put32(file, 40);
    put32(file, static_cast<std::uint32_t>(width));
    put32(file, static_cast<std::uint32_t>(height));
    put16(file, 1);
    put16(file, 24);
    for (int i = 0; i < 6; ++i) put32(file, 0);
    std::string row(static_cast<std::size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
        row[static_cast<std::size_t>(x * 3)] = static_cast<char>(qBlue(color));
        row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<char>(qGreen(color));
        row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<char>(qRed(color));
    }
    for (int y = 0; y < height; ++y) file += row;
    std::ofstream(path, std::ios::binary) << file;
}

class PictureSize : public LiveControl {
  protected:
    void SetUp() override {
        ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0);
        LiveControl::SetUp();
    }
    void TearDown() override {
        LiveControl::TearDown();
        ExtModulesClear();
    }

    void SetText(PropCode code, const std::string& text) {
        SetProp(code, reinterpret_cast<win::LPARAM>(text.c_str()));
    }
    // Columns of the window that show the colour, once the idle tick has drawn the objects.
    int ColumnsOf(QRgb color) {
        EXPECT_TRUE(PumpUntil([&] { return (Doc()->repaintMarks & 1) == 0; }));
        Pump(800);
        const QImage screen = Screen().convertToFormat(QImage::Format_RGB32);
        int columns = 0;
        for (int x = 0; x < screen.width(); ++x) {
            bool shows = false;
            for (int y = 0; y < screen.height() && !shows; ++y)
                shows = (screen.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
            columns += shows ? 1 : 0;
        }
        return columns;
    }
};

TEST_F(PictureSize, ABitmapIsDrawnAsWideAfterASaveAndALoadAsWhenItWasMade) {
    const std::string folder = std::getenv("KELVOR_TEST_TMP");
    const QRgb red = qRgb(255, 0, 0);
    WriteBitmapFile(folder + "/red.bmp", 48, 12, red);
    SetText(PropCode::OleObject, "RYXpic " + folder + "/red.bmp");
    EXPECT_EQ(ColumnsOf(red), 48);

    SetProp(PropCode::SelStart, 0);
    SetProp(PropCode::SelLength, GetProp(PropCode::TextLength));
    SetText(PropCode::FileName, folder + "/red.kv3");
    SetProp(PropCode::DataType, 2);
    SetProp(PropCode::FileSave, 1);
    SetProp(PropCode::ClearAll, 1);
    ASSERT_EQ(ColumnsOf(red), 0);
    SetProp(PropCode::FileLoad, 1);
    EXPECT_EQ(ColumnsOf(red), 48);
}

}  // namespace
