// One page on the window and on the PDF printer: the paper, rasterised at the screen's resolution,
// shows every format the window shows, in the same places and colours.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/call_context.h"
#include "engine/engine_entry.h"
#include "engine/par_cursor.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/table_record.h"
#include "engine/units.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/picture.h"
#include "platform/ole/variant.h"
#include "platform/testing/colour_count.h"
#include "platform/win/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/window_widget.h"
#include "render/doc_layout.h"
#include "render/layout.h"
#include "render/print_default.h"
#include "render/print_state.h"
#include "render/tests/reader_fixture.h"

namespace {

namespace fs = std::filesystem;

// Ink classes: the colours the formats below use, and dark ink.
enum Ink { kRed, kOrange, kBlue, kGreen, kMagenta, kDark, kInkKinds };
const char* const kInkNames[kInkKinds] = {"red", "orange", "blue", "green", "magenta", "dark"};

int InkOf(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r > 190 && g < 90 && b < 90) return kRed;
    if (r > 190 && g > 90 && g < 170 && b < 60) return kOrange;
    if (b > 190 && r < 90 && g < 90) return kBlue;
    if (g > 90 && r < 60 && b < 60) return kGreen;
    if (r > 190 && b > 190 && g < 90) return kMagenta;
    if (r < 110 && g < 110 && b < 110) return kDark;
    return -1;
}

bool Inked(QRgb pixel) {
    return qRed(pixel) < 200 || qGreen(pixel) < 200 || qBlue(pixel) < 200;
}

struct Region {
    std::array<int, kInkKinds> counts{};
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

// What lies in the box [x0, x1) x [y0, y1) of an image.
Region Measure(const QImage& image, int x0, int y0, int x1, int y1) {
    Region region;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!Inked(pixel)) continue;
            region.left = std::min(region.left, x - x0);
            region.right = std::max(region.right, x - x0);
            region.top = std::min(region.top, y - y0);
            region.bottom = std::max(region.bottom, y - y0);
            if (const int ink = InkOf(pixel); ink >= 0) ++region.counts[ink];
        }
    }
    return region;
}

// A table of formats, a row each, with room between the rows for borders and shadows.
const char* const kFormats =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red255\\green128\\blue0;}\\fs28\n"
    "\\pard\\sa240 \\cf1 Crimson alpha bravo\\cf0\\par\n"
    "\\pard\\sa240 \\cf2 Amber charlie delta\\cf0\\par\n"
    "\\pard\\sa240 {\\RYXul1033 Solid echo} {\\RYXul2060 Dashed foxtrot} {\\RYXul7424 Double golf}\\par\n"
    "\\pard\\sa240 {\\RYXsh265 Shadow hotel}\\par\n"
    "\\pard\\sa240 Base {\\up12 india} {\\dn12 juliet} kilo\\par\n"
    "\\pard\\qj\\sa240 Justified lima mike november oscar papa quebec romeo sierra tango uniform victor "
    "whiskey xray yankee zulu one two three four five six seven eight nine ten eleven twelve\\par\n"
    "\\pard\\sa240\\box\\brdrs Bordered thirteen\\par\n"
    "\\trowd\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx3000\\clbrdrt\\clbrdrl\\clbrdrb\\clbrdrr\\cellx6000\n"
    "\\intbl Fourteen\\cell Fifteen\\cell\\row\n"
    "\\pard\\sa240\\sb-240 Clipped uniform\\line Clipped victor\\par\n"
    "\\pard\\sa240 Sixteen}";
// Read with the limited colours on: colour 13 of the sixteen.
const char* const kLimited = "{\\rtf1\\ansi\\fs28\\par\\cf13 Violet seventeen}";
constexpr ole::DISPID kBackPictureDispid = 73;

class ScreenPaperTest : public readertest::ReaderTest {
  protected:
    void SetUp() override {
        setenv("KELVOR_PRINTER", "pdf", 1);
        ReaderTest::SetUp();
        control.SetBounds(0, 0, 640, 720);
        ResetDocument();
    }
    void TearDown() override {
        Set(PropCode::PrinterDC, 0);
        ReaderTest::TearDown();
    }
    win::LRESULT Set(PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), window, MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    }
    QImage Screen() {
        win::InvalidateRect(window, nullptr, win::TRUE);
        win::UpdateWindow(window);
        return WindowSurface(window)->copy();
    }
    // A background picture of one colour, put as a host puts it: through the automation property,
    // then moved to its place (in pixels) by the offsets and a refresh.
    void PutBackPicture(int width, int height, win::COLORREF color, int x, int y) {
        win::HDC screen = win::GetDC(nullptr);
        win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, width, height);
        win::HDC memory = win::CreateCompatibleDC(screen);
        const win::HGDIOBJ old = win::SelectObject(memory, bitmap);
        win::HBRUSH brush = win::CreateSolidBrush(color);
        const win::RECT box{0, 0, width, height};
        win::FillRect(memory, &box, brush);
        win::DeleteObject(brush);
        win::SelectObject(memory, old);
        win::DeleteDC(memory);
        win::ReleaseDC(nullptr, screen);
        ole::PICTDESC desc{};
        desc.cbSizeofstruct = sizeof desc;
        desc.picType = ole::PICTYPE_BITMAP;
        desc.bmp.hbitmap = bitmap;
        ole::IPictureDisp* picture = nullptr;
        ASSERT_EQ(ole::OleCreatePictureIndirect(&desc, ole::IID_IPictureDisp, win::TRUE,
                                                reinterpret_cast<void**>(&picture)),
                  ole::S_OK);
        ole::IDispatch* dispatch = nullptr;
        ASSERT_EQ(control->QueryInterface(ole::IID_IDispatch, reinterpret_cast<void**>(&dispatch)),
                  ole::S_OK);
        ole::VARIANT value{};
        value.vt = ole::VT_DISPATCH;
        value.pdispVal = picture;
        ole::DISPID named = ole::DISPID_PROPERTYPUT;
        ole::DISPPARAMS params{&value, &named, 1, 1};
        EXPECT_EQ(dispatch->Invoke(kBackPictureDispid, ole::IID_NULL, 0, ole::DISPATCH_PROPERTYPUT, &params,
                                   nullptr, nullptr, nullptr),
                  ole::S_OK);
        dispatch->Release();
        picture->Release();
        Set(PropCode::BackPictureX, PxToTwipsX(x));
        Set(PropCode::BackPictureY, PxToTwipsY(y));
        Set(PropCode::BackPictureRefresh, 0);
    }
    // The first page of the one PDF printed, at the screen's 96 pixels an inch.
    static QImage Paper() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(std::getenv("KELVOR_PRINT_DIR")))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1) return {};
        const fs::path png = files[0].parent_path() / "page";
        Output("pdftoppm -r 96 -png -singlefile -f 1 -l 1 '" + files[0].string() + "' '" + png.string() +
               "'");
        return QImage(QString::fromStdString(png.string() + ".png")).convertToFormat(QImage::Format_RGB32);
    }
    static std::string PaperText() {
        for (const auto& entry : fs::directory_iterator(std::getenv("KELVOR_PRINT_DIR")))
            if (entry.path().extension() == ".pdf")
                return Output("pdftotext -layout '" + entry.path().string() + "' -");
        return {};
    }
};

TEST_F(ScreenPaperTest, PaperShowsEveryFormatTheScreenShows) {
    // With the printer as the document's measuring device, screen and paper break lines alike.
    ASSERT_EQ(Set(PropCode::PrinterDC, 1), 0);
    ASSERT_EQ(Set(PropCode::LimitFontColors, 0), 0);
    ASSERT_EQ(ReadRtf(kFormats), 1);
    ASSERT_EQ(Set(PropCode::LimitFontColors, 1), 0);
    ASSERT_EQ(ReadRtf(kLimited), 1);
    LayOut();
    // The background picture at the right end of the first row, beside its words; printed with print
    // flag bit 0.
    ASSERT_GT(Doc()->docWidth, 360);
    PutBackPicture(120, 14, win::RGB(0, 160, 0), Doc()->docWidth - 130, 8);
    const std::int32_t bottom = Doc()->docHeight;
    ASSERT_LT(bottom, 700);
    const QImage screen = Screen();

    ASSERT_EQ(PrintRyxText(control.get(), 720, 720, 720, 0, 0, -1, kPrintBackPicture), kPrintOk);
    const QImage paper = Paper();
    ASSERT_FALSE(paper.isNull());

    // The paper's text begins where the screen's does, moved by the margins: find the move from the
    // first ink of each.
    const int width = Doc()->docWidth + 8;
    const Region wholeScreen = Measure(screen, 0, 0, width, bottom + 8);
    const Region wholePaper = Measure(paper, 0, 0, paper.width(), paper.height());
    const int dx = wholePaper.left - wholeScreen.left;
    const int dy = wholePaper.top - wholeScreen.top;
    EXPECT_GE(dx, 48);  // the left margin of half an inch
    EXPECT_NEAR(wholePaper.right - wholeScreen.right, dx, 3);
    EXPECT_NEAR(wholePaper.bottom - wholeScreen.bottom, dy, 3);

    // Row by row (a table row is one band), the ink of each colour and its extent agree.
    int rows = 0;
    for (std::int32_t p = 0; p < Doc()->parCount; ++p) {
        const ParRecord* par = DocPar(Doc(), p);
        if (par->tableId >= 0 && par->cell != 0) continue;
        const std::int32_t height = par->tableId >= 0 ? par->table->cells[par->row][0].height : par->height;
        const int y0 = par->top - 6;
        const int y1 = par->top + height + 6;
        const Region a = Measure(screen, 0, y0, width, y1);
        const Region b = Measure(paper, dx, y0 + dy, dx + width, y1 + dy);
        const std::string row(par->text, static_cast<std::size_t>(std::min(par->length, 12)));
        SCOPED_TRACE(row);
        ++rows;
        for (int ink = 0; ink < kInkKinds; ++ink) {
            const int most = std::max(a.counts[ink], b.counts[ink]);
            EXPECT_LE(std::abs(a.counts[ink] - b.counts[ink]), std::max(15, most * 3 / 10))
                << kInkNames[ink] << " screen " << a.counts[ink] << " paper " << b.counts[ink];
        }
        EXPECT_NEAR(a.left, b.left, 3);
        // Words narrower on paper advance by their printer width on left-aligned lines.
        EXPECT_NEAR(a.right, b.right, std::max(3, a.right / 40));
        EXPECT_NEAR(a.top, b.top, 2);
        EXPECT_NEAR(a.bottom, b.bottom, 2);
    }
    EXPECT_EQ(rows, 11);

    // The picture shows whole on both.
    EXPECT_GT(wholeScreen.counts[kGreen], 1500);
    EXPECT_NEAR(wholePaper.counts[kGreen], wholeScreen.counts[kGreen], 150);

    // An exact line height below the font's (16 pixels for 14 points): the glyphs of its two lines are
    // cut to their boxes, on paper as on the screen.
    std::int32_t index = 0;
    while (index < Doc()->parCount && std::string(DocPar(Doc(), index)->text).rfind("Clipped", 0) != 0)
        ++index;
    ASSERT_LT(index, Doc()->parCount);
    const ParRecord* clipped = DocPar(Doc(), index);
    const Region a = Measure(screen, 0, clipped->top, width, clipped->top + clipped->height);
    const Region b = Measure(paper, dx, clipped->top + dy, dx + width, clipped->top + clipped->height + dy);
    EXPECT_GT(a.counts[kDark], 100);
    EXPECT_LE(a.bottom - a.top, 2 * 16);
    EXPECT_LE(b.bottom - b.top, 2 * 16);
    EXPECT_NEAR(a.counts[kDark], b.counts[kDark], std::max(15, a.counts[kDark] * 3 / 10));

    // Every word once, in order.
    std::vector<std::string> screenWords;
    for (std::int32_t p = 0; p < Doc()->parCount; ++p) {
        const std::string text(DocPar(Doc(), p)->text, static_cast<std::size_t>(DocPar(Doc(), p)->length));
        const std::regex word("[A-Za-z]+");
        for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
            screenWords.push_back(it->str());
    }
    std::vector<std::string> paperWords;
    const std::string printed = PaperText();
    const std::regex word("[A-Za-z]+");
    for (std::sregex_iterator it(printed.begin(), printed.end(), word), end; it != end; ++it)
        paperWords.push_back(it->str());
    EXPECT_EQ(paperWords, screenWords) << printed;
}

// The inked colour a box of an image shows most.
QRgb MainInk(const QImage& image, int x0, int y0, int x1, int y1) {
    std::map<QRgb, int> seen;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
            if (Inked(image.pixel(x, y))) ++seen[image.pixel(x, y)];
    QRgb main = 0;
    int most = 0;
    for (const auto& [colour, count] : seen)
        if (count > most) main = colour, most = count;
    return main;
}

// Colours outside the sixteen defaults, given to words after loading (by the colour property, or read
// from the file) with the colours unlimited: every printed page shows each word in the colour the
// screen shows it in, the first as well as the next.
TEST_F(ScreenPaperTest, ColoursOutsideTheDefaultsPrintAsShown) {
    const win::COLORREF colours[] = {win::RGB(0, 160, 0), win::RGB(200, 0, 200), win::RGB(18, 52, 86)};
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "read from the file" : "set by the property");
        ResetDocument();
        ASSERT_EQ(Set(PropCode::LimitFontColors, 1), 0);
        if (fromFile) {
            ASSERT_EQ(ReadRtf("{\\rtf1\\ansi{\\colortbl;\\red0\\green160\\blue0;\\red200\\green0\\blue200;"
                              "\\red18\\green52\\blue86;}\\fs32\\cf1 Green alpha\\par\\cf2 Violet bravo\\par"
                              "\\cf3 Navy charlie\\par}"),
                      1);
            ASSERT_EQ(Set(PropCode::LimitFontColors, 0), 0);
        } else {
            ASSERT_EQ(ReadRtf("{\\rtf1\\ansi\\fs32 Green alpha\\par Violet bravo\\par Navy charlie\\par}"),
                      1);
            ASSERT_EQ(Set(PropCode::LimitFontColors, 0), 0);
            for (int p = 0; p < 3; ++p) {
                Doc()->selStart = Doc()->selAnchor = TextPos{p, 0, 0};
                Doc()->selEnd = Doc()->cursor = TextPos{p, DocPar(Doc(), p)->length, 0};
                ASSERT_EQ(Set(PropCode::FontColor, static_cast<win::LPARAM>(colours[p])), 0);
            }
        }
        // Nothing selected: the highlight would change the screen's colours.
        Doc()->selStart = Doc()->selAnchor = Doc()->selEnd = Doc()->cursor = TextPos{};
        LayOut();
        const QImage screen = Screen();
        const int width = Doc()->docWidth + 8;
        for (int print = 0; print < 2; ++print) {
            SCOPED_TRACE("print " + std::to_string(print + 1));
            // The folder of the printed files comes with the first print.
            std::error_code none;
            for (const auto& entry : fs::directory_iterator(std::getenv("KELVOR_PRINT_DIR"), none))
                if (entry.path().extension() == ".pdf") fs::remove(entry.path());
            ASSERT_EQ(PrintRyxText(control.get(), 720, 720, 720, 0, 0, -1, 0), kPrintOk);
            const QImage paper = Paper();
            ASSERT_FALSE(paper.isNull());
            const Region wholeScreen = Measure(screen, 0, 0, width, Doc()->docHeight + 8);
            const Region wholePaper = Measure(paper, 0, 0, paper.width(), paper.height());
            const int dx = wholePaper.left - wholeScreen.left;
            const int dy = wholePaper.top - wholeScreen.top;
            for (int p = 0; p < 3; ++p) {
                const ParRecord* par = DocPar(Doc(), p);
                SCOPED_TRACE(std::string(par->text, static_cast<std::size_t>(par->length)));
                const QRgb ink = MainInk(screen, 0, par->top, width, par->top + par->height);
                if (!fromFile) {
                    EXPECT_EQ(ink, qRgb(win::GetRValue(colours[p]), win::GetGValue(colours[p]),
                                        win::GetBValue(colours[p])));
                }
                const int shown = ColourCount(screen, 0, par->top, width, par->top + par->height, ink);
                const int printed = ColourCount(paper, dx, par->top + dy - 4, dx + width,
                                                par->top + par->height + dy + 4, ink);
                EXPECT_GT(shown, 60);
                EXPECT_NEAR(printed, shown, std::max(15, shown * 3 / 10))
                    << "ink " << qRed(ink) << "," << qGreen(ink) << "," << qBlue(ink);
            }
        }
    }
}

}  // namespace
