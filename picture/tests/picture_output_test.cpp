// What a picture shows and stores, pinned: the pixels drawn on screen and on a device, and the bytes
// of its stored group, for small GIF, JPEG and bitmap files and for a GIF header that declares far
// more pixels than its data holds (such a JPEG is refused). The fingerprints were taken from the
// pictures as they have always been drawn and stored; how a picture is kept in memory must not
// change them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "picture/module.h"
#include "picture/picture_object.h"
#include "picture/tests/host_entries.h"
#include "picture/tests/picture_fixture.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"

using namespace win;

namespace {

// FNV-1a over the bytes, as 16 hex digits.
std::string Fingerprint(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string CanvasBytes(const MemoryCanvas& canvas, int width, int height) {
    std::string bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            bytes += {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16)};
        }
    }
    return bytes;
}

// A GIF of the size given whose data stops after its clear code.
std::string GifWithoutData(int width, int height) {
    const auto word = [](int v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    return std::string("GIF89a") + word(width) + word(height) + std::string("\x80\0\0", 3) +
           std::string("\0\0\0\xFF\xFF\xFF", 6) + "," + word(0) + word(0) + word(width) + word(height) +
           std::string("\0", 1) + std::string("\x02\x01\x04\0;", 5);
}

class PictureOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hostWindow = MakeHostWindow();
        BindHostEntries();
        // A file whose data runs out is reported by the decoder's message box: answered at once.
        previousHook_ = SetMessageBoxHook([](std::string_view, std::string_view, UINT) { return IDOK; });
    }
    void TearDown() override {
        SetMessageBoxHook(previousHook_);
        for (PictureObject* picture : made_) ExtObjectDispose(picture);
        DestroyWindow(hostWindow);
    }

    PictureObject* Loaded(const std::string& path) {
        auto* picture = static_cast<PictureObject*>(New_EXTOBJ(hostWindow, "RYXpic", 3));
        made_.push_back(picture);
        EXPECT_EQ(picture->LoadFromFile(("RYXpic " + path).c_str()), 1) << path;
        return picture;
    }

    // The picture drawn on screen and on a device, at its own size partly out of view and stretched
    // (wider and flatter) wholly in view.
    static std::string Drawn(PictureObject* picture) {
        std::string bytes;
        const int width = picture->width, height = picture->height;
        for (bool device : {false, true}) {
            for (bool stretched : {false, true}) {
                picture->width = stretched ? 47 : width;
                picture->height = stretched ? 13 : height;
                MemoryCanvas canvas(60, 40);
                const int at = stretched ? 2 : -9;
                if (device) {
                    picture->DrawToDevice(canvas.dc(), at, at);
                } else {
                    picture->Draw(canvas.dc(), at, at);
                }
                bytes += CanvasBytes(canvas, 60, 40);
            }
        }
        picture->width = width;
        picture->height = height;
        return bytes;
    }

    static std::string Stored(PictureObject* picture) {
        StringStream stream;
        static_cast<ExtObject*>(picture)->WriteRtf(&stream, nullptr);
        return stream.Output();
    }

  private:
    std::vector<PictureObject*> made_;
    MessageBoxHook previousHook_;
};

}  // namespace

TEST_F(PictureOutputTest, PixelsAndStoredBytesAreThoseThePictureAlwaysHad) {
    WriteFileBytes(TempPath("nodata.gif"), GifWithoutData(300, 200));
    struct Case {
        std::string path;
        const char* drawn;
        const char* stored;
    };
    const Case cases[] = {
        {DataPath("plain.gif"), "74cf5bbd068483e1", "ee345f8343dbc69b"},
        {DataPath("interlaced.gif"), "08147f5e9be4a3a5", "6a76247234296c7f"},
        {DataPath("local.gif"), "a10f0254763b26a1", "f9823ae88c4a3dac"},
        {DataPath("baseline.jpg"), "ddbc853fb3451171", "eca6a9ac6bd4c996"},
        {DataPath("grey.jpg"), "01ebb5e09f291bf5", "88f771b8e9e63d46"},
        {DataPath("progressive.jpg"), "ddbc853fb3451171", "eca6a9ac6bd4c996"},
        {DataPath("rgb24.bmp"), "ff68b82d18d87375", "1fdfb5631d4691a5"},
        {DataPath("core8.bmp"), "675e87c9bba789ed", "7e12bae51b1144e9"},
        {DataPath("used20.bmp"), "0356e12f152b7b81", "742e8bd662e728fd"},
        {TempPath("nodata.gif"), "741ee6203e63f825", "1a221777f08b51a9"},
    };
    for (const Case& c : cases) {
        PictureObject* picture = Loaded(c.path);
        EXPECT_EQ(Fingerprint(Drawn(picture)), c.drawn) << c.path;
        EXPECT_EQ(Fingerprint(Stored(picture)), c.stored) << c.path;
    }
}
