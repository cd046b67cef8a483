#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/printer_setup.h"
#include "platform/win/profile.h"

namespace win {
namespace {

// Every test prints to the PDF printer, into the test's own print folder.
class PdfPrinter : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("KELVOR_PRINTER", "pdf", 1);
        dc_ = CreateDC(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(dc_, nullptr);
    }
    void TearDown() override { DeleteDC(dc_); }

    static QDir PrintDir() { return QDir(QString::fromLocal8Bit(qgetenv("KELVOR_PRINT_DIR"))); }
    static QStringList Jobs() { return PrintDir().entryList({"*.pdf"}, QDir::Files, QDir::Name); }

    static QString Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The words of a page with their boxes, in points, as pdftotext finds them.
    struct Word {
        QString text;
        double xMin, yMin, xMax, yMax;
    };
    static std::vector<Word> Words(const QString& pdf, int page) {
        const QString html =
            Run("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        std::vector<Word> words;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        return words;
    }

    // The job's first page rendered at 100 dots per inch.
    static QImage RenderFirstPage(const QString& job) {
        const QString prefix = PrintDir().filePath("page");
        Run("pdftoppm", {"-r", "100", "-png", "-singlefile", PrintDir().filePath(job), prefix});
        return QImage(prefix + ".png");
    }

    void SelectFont(LONG height) {
        LOGFONT lf{};
        lf.lfHeight = height;
        std::strcpy(lf.lfFaceName, "Arial");
        font_ = CreateFontIndirect(&lf);
        oldFont_ = SelectObject(dc_, font_);
    }
    void ReleaseFont() {
        SelectObject(dc_, oldFont_);
        DeleteObject(font_);
    }

    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

TEST_F(PdfPrinter, ReportsItsPageAt600DotsPerInch) {
    EXPECT_EQ(GetDeviceCaps(dc_, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSY), 600);
    const int width = GetDeviceCaps(dc_, PHYSICALWIDTH), height = GetDeviceCaps(dc_, PHYSICALHEIGHT);
    EXPECT_NEAR(width, 4960, 3);  // A4
    EXPECT_NEAR(height, 7016, 3);
    const int offsetX = GetDeviceCaps(dc_, PHYSICALOFFSETX), offsetY = GetDeviceCaps(dc_, PHYSICALOFFSETY);
    EXPECT_NEAR(offsetX, 150, 1);
    EXPECT_NEAR(offsetY, 150, 1);
    EXPECT_NEAR(GetDeviceCaps(dc_, HORZRES), width - 2 * offsetX, 1);
    EXPECT_NEAR(GetDeviceCaps(dc_, VERTSIZE), 284, 1);  // millimetres of the printable height
    POINT size{}, offset{};
    EXPECT_GT(Escape(dc_, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_GT(Escape(dc_, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    EXPECT_EQ(size.x, width);
    EXPECT_EQ(size.y, height);
    EXPECT_EQ(offset.x, offsetX);
    EXPECT_EQ(offset.y, offsetY);
    const int query = GETPHYSPAGESIZE;
    EXPECT_EQ(Escape(dc_, QUERYESCSUPPORT, sizeof query, reinterpret_cast<const char*>(&query), nullptr), 1);
}

TEST_F(PdfPrinter, TwoPageJobReadsBackWithTheTextInPlaceOnEachPage) {
    SelectFont(-100);  // printer dots
    DOCINFO info{sizeof(DOCINFO), "Business plan", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc_, &info), 0);
    const struct {
        const char* text;
        int x, y;
    } pages[] = {{"Opening chapter", 600, 900}, {"Cash flow forecast", 1200, 3000}};
    for (const auto& page : pages) {
        ASSERT_GT(StartPage(dc_), 0);
        ASSERT_TRUE(TextOut(dc_, page.x, page.y, page.text, static_cast<int>(std::strlen(page.text))));
        ASSERT_GT(EndPage(dc_), 0);
    }
    ASSERT_GT(EndDoc(dc_), 0);
    ReleaseFont();

    ASSERT_EQ(Jobs(), QStringList{"Business plan.pdf"});
    const QString pdf = PrintDir().filePath("Business plan.pdf");
    const double offset = GetDeviceCaps(dc_, PHYSICALOFFSETX);
    for (int n = 1; n <= 2; ++n) {
        const auto& page = pages[n - 1];
        const auto words = Words(pdf, n);
        ASSERT_FALSE(words.empty()) << "page " << n;
        QStringList texts;
        for (const Word& w : words) texts << w.text;
        EXPECT_EQ(texts.join(' '), page.text) << "page " << n;
        // Dots at 600 per inch from the paper's corner, in points.
        const double x = (offset + page.x) * 72.0 / 600, top = (offset + page.y) * 72.0 / 600;
        EXPECT_NEAR(words.front().xMin, x, 1.0) << "page " << n;
        EXPECT_NEAR(words.front().yMin, top, 1.0) << "page " << n;
    }
}

TEST_F(PdfPrinter, EachJobGetsANewFileWithAPlainName) {
    DOCINFO info{sizeof(DOCINFO), "../../etc/plan", nullptr, nullptr, 0};
    for (int job = 0; job < 2; ++job) {
        ASSERT_GT(StartDoc(dc_, &info), 0);
        StartPage(dc_);
        EndPage(dc_);
        EndDoc(dc_);
    }
    EXPECT_EQ(Jobs(), (QStringList{"______etc_plan (2).pdf", "______etc_plan.pdf"}));
}

TEST_F(PdfPrinter, AbortProcedureAnsweringFalseAbortsTheJobAndLeavesNoFile) {
    ASSERT_GT(SetAbortProc(dc_, [](HDC, int) -> BOOL { return FALSE; }), 0);
    DOCINFO info{sizeof(DOCINFO), "Cancelled", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc_, &info), 0);
    ASSERT_GT(StartPage(dc_), 0);
    TextOut(dc_, 0, 0, "never printed", 13);
    EXPECT_EQ(EndPage(dc_), SP_APPABORT);
    EXPECT_EQ(StartPage(dc_), SP_ERROR);
    EXPECT_EQ(EndDoc(dc_), SP_ERROR);
    EXPECT_TRUE(Jobs().isEmpty());

    // AbortDoc does the same for the caller.
    ASSERT_GT(SetAbortProc(dc_, nullptr), 0);
    ASSERT_GT(StartDoc(dc_, &info), 0);
    StartPage(dc_);
    EXPECT_GT(AbortDoc(dc_), 0);
    EXPECT_TRUE(Jobs().isEmpty());
}

// A 1-inch logical rectangle under MM_ANISOTROPIC (screen inch onto printer inch) covers 600 dots,
// in the mapping and on the printed page; fonts on the printer are measured at its own resolution.
TEST_F(PdfPrinter, AnisotropicMappingMapsAScreenInchTo600Dots) {
    SetMapMode(dc_, MM_ANISOTROPIC);
    SetWindowExtEx(dc_, 96, 96, nullptr);
    SetViewportExtEx(dc_, GetDeviceCaps(dc_, LOGPIXELSX), GetDeviceCaps(dc_, LOGPIXELSY), nullptr);
    POINT corners[] = {{96, 96}, {192, 192}};
    LPtoDP(dc_, corners, 2);
    EXPECT_EQ(corners[0].x, 600);
    EXPECT_EQ(corners[1].x - corners[0].x, 600);
    EXPECT_EQ(corners[1].y - corners[0].y, 600);

    SelectFont(-16);
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);  // 100 dots, in logical units again
    SIZE printed{};
    GetTextExtentPoint32(dc_, "Kelvor planning", 15, &printed);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ oldScreenFont = SelectObject(screen, font_);
    SIZE shown{};
    GetTextExtentPoint32(screen, "Kelvor planning", 15, &shown);
    EXPECT_NEAR(printed.cx, shown.cx, 3);
    SelectObject(screen, oldScreenFont);
    DeleteDC(screen);
    ReleaseFont();

    DOCINFO info{sizeof(DOCINFO), "Inch", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc_, &info), 0);
    StartPage(dc_);
    SelectObject(dc_, GetStockObject(BLACK_BRUSH));
    Rectangle(dc_, 96, 96, 192, 192);
    EndPage(dc_);
    EndDoc(dc_);
    // Rendered at 100 dots per inch, the square spans 100 pixels from the printing offset plus an inch.
    const QImage page = RenderFirstPage("Inch.pdf");
    ASSERT_FALSE(page.isNull());
    const int start = (GetDeviceCaps(dc_, PHYSICALOFFSETX) + 600) / 6;  // an inch in, at 100 per inch
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    EXPECT_FALSE(dark(start - 2, start + 50));
    EXPECT_TRUE(dark(start + 1, start + 50));
    EXPECT_TRUE(dark(start + 98, start + 50));
    EXPECT_FALSE(dark(start + 102, start + 50));
    EXPECT_TRUE(dark(start + 50, start + 98));
    EXPECT_FALSE(dark(start + 50, start + 102));
}

// Bitmaps print where they are put, scaled; a source rectangle larger than the bitmap prints the
// part that exists.
TEST_F(PdfPrinter, BitmapsPrintScaledAtTheirPlace) {
    HDC memory = CreateCompatibleDC(dc_);
    HBITMAP bitmap = CreateCompatibleBitmap(dc_, 6, 6);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, 6, 6};
    FillRect(memory, &all, red);
    DOCINFO info{sizeof(DOCINFO), "Picture", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc_, &info), 0);
    StartPage(dc_);
    EXPECT_TRUE(StretchBlt(dc_, 600, 600, 600, 600, memory, 0, 0, 6, 6, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dc_, 1800, 600, 600, 600, memory, 0, 0, 12, 12, SRCCOPY));
    EndPage(dc_);
    EndDoc(dc_);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteObject(red);
    DeleteDC(memory);

    const QImage page = RenderFirstPage("Picture.pdf");
    ASSERT_FALSE(page.isNull());
    const int start = (GetDeviceCaps(dc_, PHYSICALOFFSETX) + 600) / 6;  // an inch in, at 100 per inch
    auto isRed = [&](int x, int y) {
        const QRgb c = page.pixel(x, y);
        return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
    };
    EXPECT_TRUE(isRed(start + 2, start + 2));
    EXPECT_TRUE(isRed(start + 97, start + 97));
    EXPECT_FALSE(isRed(start + 103, start + 50));
    EXPECT_FALSE(isRed(start - 3, start + 50));
    // Of the 12 x 12 source only the 6 x 6 that exists prints: the top-left quarter, the rest stays paper.
    EXPECT_TRUE(isRed(start + 220, start + 20));
    EXPECT_EQ(page.pixel(start + 280, start + 80), qRgb(255, 255, 255));
}

TEST_F(PdfPrinter, NamedPrintersAndJobCallsOutOfOrder) {
    EXPECT_EQ(CreateDC("winspool", "No such printer", nullptr, nullptr), nullptr);
    HDC named = CreateDC("winspool", "Kelvor PDF", nullptr, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(StartPage(named), SP_ERROR);  // no document yet
    EXPECT_EQ(EndDoc(named), SP_ERROR);
    DOCINFO info{sizeof(DOCINFO), nullptr, nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(named, &info), 0);
    EXPECT_EQ(StartDoc(named, &info), SP_ERROR);  // one job at a time
    EXPECT_EQ(EndPage(named), SP_ERROR);          // no page yet
    // Deleting the DC with a job open aborts the job.
    StartPage(named);
    EXPECT_TRUE(DeleteDC(named));
    EXPECT_TRUE(Jobs().isEmpty());
}

// The system profile names the default printer the way CreateDC finds it.
TEST_F(PdfPrinter, ProfileDeviceEntryNamesTheDefaultPrinter) {
    char device[128];
    ASSERT_GT(GetProfileString("windows", "device", "", device, sizeof device), 0u);
    EXPECT_STREQ(device, "Kelvor PDF,winspool,PDF:");
    const std::string entry(device);
    const std::string name = entry.substr(0, entry.find(','));
    const std::string driver =
        entry.substr(name.size() + 1, entry.find(',', name.size() + 1) - name.size() - 1);
    HDC named = CreateDC(driver.c_str(), name.c_str(), nullptr, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(GetDeviceCaps(named, LOGPIXELSX), 600);
    DeleteDC(named);
}

// The default printer looked for ahead on a thread is the one that the printer functions, which
// wait for it, then find.
TEST(EarlyDefaultPrinter, IsThePrinterThatTheFunctionsFind) {
    setenv("KELVOR_PRINTER", "pdf", 1);
    FindDefaultPrinterEarly();
    FindDefaultPrinterEarly();  // a second call while the first looks adds nothing
    char device[128];
    ASSERT_GT(GetProfileString("windows", "device", "", device, sizeof device), 0u);
    EXPECT_STREQ(device, "Kelvor PDF,winspool,PDF:");
    double width = 0;
    double height = 0;
    ASSERT_TRUE(PrinterPageInches(width, height));
    EXPECT_NEAR(width, 8.27 - 0.5, 0.01);  // A4 less the quarter-inch margins
    EXPECT_NEAR(height, 11.69 - 0.5, 0.01);
}

}  // namespace
}  // namespace win
