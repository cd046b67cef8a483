// Paginating and printing a control's document: pages on the PDF printer read back with pdftotext,
// the page table of the screen, regions, the abort dialog and the job's status codes.
#include <cstdio>
#include <filesystem>
#include <regex>

#include "control/tests/host/sited_control.h"
#include "engine/engine_entry.h"
#include "engine/par_cursor.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/table_record.h"
#include "engine/units.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/variant.h"
#include "platform/win/focus.h"
#include "platform/win/gdi.h"
#include "platform/win/keyboard.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "render/doc_layout.h"
#include "render/layout.h"
#include "render/page_formatter.h"
#include "render/paginate.h"
#include "render/print_default.h"
#include "render/print_exports.h"
#include "render/print_state.h"
#include "render/tests/reader_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kInch = 1440;

// Page events as a host sees them; a handler may change the by-reference values.
class PageSink {
  public:
    std::function<void(DISPID, ole::EventArgs&)> handler;
    std::vector<int> thisPage;
    void OnEvent(DISPID dispid, ole::EventArgs& args) {
        if (dispid == 11) thisPage.push_back(static_cast<int>(args.Long(0)));
        if (handler) handler(dispid, args);
    }
};

class PrintTest : public readertest::ReaderTest {
  protected:
    void SetUp() override {
        setenv("KELVOR_PRINTER", "pdf", 1);
        ReaderTest::SetUp();
        control.SetEventSink(&pages);
    }
    void TearDown() override {
        RYX_PRINT_FINISH();
        if (dc != nullptr) win::DeleteDC(dc);
        ReaderTest::TearDown();
    }

    void Load(const std::string& text) {
        ResetDocument();
        ASSERT_EQ(ReadTxt(text), 1);
    }
    // The host's part: the printer document around the engine's pages.
    void OpenPrinter() {
        dc = win::CreateDC(nullptr, "", nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        win::DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "plan";
        ASSERT_GT(win::StartDoc(dc, &info), 0);
        ASSERT_GT(win::StartPage(dc), 0);
    }
    void ClosePrinter() {
        win::EndPage(dc);
        win::EndDoc(dc);
    }
    // Prints paragraphs first..last at 4 inches wide in text regions `height` high.
    int Print(std::int32_t height, std::int32_t first = 0, std::int32_t last = -1,
              win::HWND owner = nullptr) {
        OpenPrinter();
        EXPECT_EQ(RYX_PRINT_START(owner, dc, 1, 1), kPrintOk);
        std::int32_t y = kInch / 2;
        const int status =
            PrintRange(control.get(), &y, kInch / 2, height, kInch / 2, 4 * kInch, first, last, 0, false);
        ClosePrinter();
        RYX_PRINT_FINISH();
        return status;
    }
    static std::vector<fs::path> PdfFiles() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(std::getenv("KELVOR_PRINT_DIR")))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        return files;
    }
    // The text of each page of the one PDF printed.
    static std::vector<std::string> PdfPages() {
        const auto files = PdfFiles();
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1) return {};
        const std::string command = "pdftotext -layout '" + files[0].string() + "' -";
        const std::string text = Output(command);
        std::vector<std::string> split;
        std::size_t from = 0;
        for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
            split.push_back(text.substr(from, ff - from));
        return split;
    }
    // The top of the first word on a page (from 1), in points.
    static double FirstWordTop(int page) {
        const std::string command = "pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " '" + PdfFiles().at(0).string() + "' -";
        const std::string text = Output(command);
        std::smatch match;
        if (!std::regex_search(text, match, std::regex("<word [^>]*yMin=\"([0-9.]+)\""))) return -1;
        return std::stod(match[1]);
    }
    // The words "W<n>" of a text, in order.
    static std::vector<int> Words(const std::string& text) {
        std::vector<int> words;
        const std::regex word("W([0-9]+)");
        for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
            words.push_back(std::stoi((*it)[1]));
        return words;
    }
    static std::string Numbered(int from, int to, const char* separator) {
        std::string text;
        for (int i = from; i <= to; ++i) text += "W" + std::to_string(i) + (i < to ? separator : "");
        return text;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> numbers;
        for (int i = from; i <= to; ++i) numbers.push_back(i);
        return numbers;
    }

    PageSink pages;
    win::HDC dc = nullptr;
};

TEST_F(PrintTest, ParagraphsFlowOverPagesInOrderWithNothingLostOrDoubled) {
    // Forty one-line paragraphs, a page break after the fifth, and a long paragraph split over pages.
    Load(Numbered(1, 5, "\r\n") + "\r\n\f" + Numbered(6, 40, "\r\n") + "\r\n" + Numbered(41, 400, " "));
    EXPECT_EQ(Print(2 * kInch), kPrintOk);
    const auto texts = PdfPages();
    ASSERT_GT(texts.size(), 3u);
    std::vector<int> all;
    for (const auto& page : texts) {
        const auto words = Words(page);
        all.insert(all.end(), words.begin(), words.end());
    }
    EXPECT_EQ(all, Range(1, 400));
    // The page break ends the first page; the next page begins with what follows it.
    EXPECT_EQ(Words(texts[0]), Range(1, 5));
    EXPECT_EQ(Words(texts[1]).front(), 6);
    EXPECT_EQ(pages.thisPage, Range(0, static_cast<int>(texts.size()) - 1));
}

TEST_F(PrintTest, ScreenPagesFollowThePrinterPageHeight) {
    Load(Numbered(1, 30, "\r\n"));
    // Without a printer the document is one page, whatever its height.
    EXPECT_EQ(Doc()->pageTable.count, 1u);
    EXPECT_EQ(PageAtY(Doc(), Doc()->docHeight + 100), 0);

    Doc()->printerDC = GetDefaultPrinterDC();
    LayOut();
    const std::int32_t line = DocPar(Doc(), 0)->height;
    Doc()->pageHeight = 5 * line;
    DocLayoutFrom(Doc(), 0, 0);
    ASSERT_EQ(Doc()->pageTable.count, 6u);
    for (int page = 0; page < 6; ++page) {
        EXPECT_EQ(PageAt(&Doc()->pageTable, page)->firstPar, 5 * page);
        EXPECT_EQ(DocPar(Doc(), 5 * page)->pageLine, 0);
        EXPECT_EQ(DocPar(Doc(), 5 * page + 4)->pageLine, 4);
    }
    EXPECT_EQ(DocPar(Doc(), 17)->docLine, 17);
    EXPECT_EQ(ParAtLineNumber(Doc(), 17), 17);
    EXPECT_EQ(PageAtY(Doc(), DocPar(Doc(), 12)->top), 2);

    // Lines taller than the page stand one to a page, with no empty page before them.
    Doc()->pageHeight = 10;
    DocLayoutFrom(Doc(), 0, 0);
    ASSERT_EQ(Doc()->pageTable.count, 30u);
    EXPECT_EQ(PageAt(&Doc()->pageTable, 0)->end, line);
    EXPECT_EQ(PageAt(&Doc()->pageTable, 1)->firstPar, 1);
    ReleaseDefaultPrinterDC(1);
    Doc()->printerDC = nullptr;
}

TEST_F(PrintTest, PrinterAndPageHeightPropertiesMakeTheScreenPages) {
    Load(Numbered(1, 30, "\r\n"));
    auto set = [&](PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), window, MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    };
    EXPECT_EQ(set(PropCode::PrinterDC, 1), 0);
    ASSERT_NE(Doc()->printerDC, nullptr);
    LayOut();
    EXPECT_EQ(set(PropCode::PageHeight, PxToTwipsY(5 * DocPar(Doc(), 0)->height)), 0);
    EXPECT_EQ(Doc()->pageTable.count, 6u);
    // Giving the printer back makes the document one page again.
    EXPECT_EQ(set(PropCode::PrinterDC, 0), 0);
    EXPECT_EQ(Doc()->printerDC, nullptr);
    LayOut();
    EXPECT_EQ(Doc()->pageTable.count, 1u);
    EXPECT_EQ(ModulePrintState().defaultUses, 0);
    // A control destroyed while it holds the printer gives it back.
    EXPECT_EQ(set(PropCode::PrinterDC, 1), 0);
    EXPECT_EQ(ModulePrintState().defaultUses, 1);
    control.reset();
    EXPECT_EQ(ModulePrintState().defaultUses, 0);
    EXPECT_EQ(ModulePrintState().defaultDC, nullptr);
}

TEST_F(PrintTest, TheCaretsPageAndLineNumbersAreReadAndGoneTo) {
    Load(Numbered(1, 15, "\r\n"));
    auto call = [&](win::UINT message, PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control.get(), window, message, static_cast<win::WPARAM>(code), value);
    };
    auto get = [&](PropCode code) {
        std::int32_t value = 0;
        EXPECT_EQ(call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&value)), 0);
        return code == PropCode::PageNumber ? static_cast<std::int16_t>(value) : value;
    };
    ASSERT_EQ(call(MSG_SET_PROP, PropCode::PrinterDC, 1), 0);
    LayOut();
    ASSERT_EQ(call(MSG_SET_PROP, PropCode::PageHeight, PxToTwipsY(5 * DocPar(Doc(), 0)->height)), 0);
    ASSERT_EQ(Doc()->pageTable.count, 3u);

    ASSERT_EQ(call(MSG_SET_PROP, PropCode::CurPar, 7), 0);
    EXPECT_EQ(get(PropCode::PageNumber), 1);
    EXPECT_EQ(get(PropCode::PageLineNumber), 2);
    EXPECT_EQ(get(PropCode::LineNumber), 7);

    const struct {
        PropCode code;
        std::int32_t value;
        std::int32_t par;  // where the cursor lands
    } moves[] = {
        {PropCode::PageNumber, 2, 12},      // the same page line on the last page
        {PropCode::LineNumber, 3, 3},       // a line of the document
        {PropCode::PageLineNumber, 4, 4},   // a line of the caret's page
        {PropCode::PageNumber, -1, 14},     // the last page, still on page line 4
        {PropCode::PageNumber, 9, 14},      // beyond the last page: the last page
        {PropCode::PageLineNumber, 0, 10},  // the first line of the last page
        {PropCode::LineNumber, 99, 14},     // beyond the last line: the last line
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(static_cast<int>(move.code));
        ASSERT_EQ(call(MSG_SET_PROP, move.code, move.value), 0);
        EXPECT_EQ(Doc()->cursor.par, move.par);
        EXPECT_EQ(Doc()->selStart.par, move.par);  // the selection collapsed there
    }
    EXPECT_EQ(get(PropCode::PageNumber), 2);
    EXPECT_EQ(get(PropCode::LineNumber), 14);
    EXPECT_EQ(call(MSG_SET_PROP, PropCode::PrinterDC, 0), 0);
}

TEST_F(PrintTest, OnTheScreenAPageBreakLineBeginsTheNextPage) {
    Load("W1\r\n\fW2\r\nW3");
    Doc()->printerDC = GetDefaultPrinterDC();
    Doc()->pageHeight = 1000;
    LayOut();
    ASSERT_EQ(Doc()->pageTable.count, 2u);
    EXPECT_EQ(PageAt(&Doc()->pageTable, 0)->end, DocPar(Doc(), 1)->top);
    EXPECT_EQ(PageAt(&Doc()->pageTable, 1)->firstPar, 1);
    EXPECT_EQ(PageAt(&Doc()->pageTable, 1)->firstLine, 0);
    EXPECT_EQ(DocPar(Doc(), 1)->pageLine, 0);
    EXPECT_EQ(DocPar(Doc(), 2)->pageLine, ParLineCount(DocPar(Doc(), 1)));
    // A change further down keeps the pages before it.
    DocLayoutFrom(Doc(), 2, 0);
    EXPECT_EQ(Doc()->pageTable.count, 2u);
    EXPECT_EQ(PageAt(&Doc()->pageTable, 1)->firstPar, 1);
    ReleaseDefaultPrinterDC(1);
    Doc()->printerDC = nullptr;
}

TEST_F(PrintTest, TableRowsMoveWholeToTheNextPage) {
    // Six one-line paragraphs, then a table of rows three lines tall: W7 and W8 share the first row.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}";
    for (int i = 1; i <= 6; ++i) rtf += "W" + std::to_string(i) + "\\par\n";
    for (int row = 0; row < 8; ++row) {
        const int left = 7 + 2 * row;
        rtf += "\\trowd\\trbrdrt\\trbrdrb\\cellx2000\\cellx4000\n\\intbl W" + std::to_string(left) +
               " a\\line b\\line c\\cell W" + std::to_string(left + 1) + "\\cell\\row\n";
    }
    rtf += "\\pard W23\\par}";
    for (const std::int32_t height : {kInch, kInch + 100, kInch + 250, kInch + 400}) {
        ResetDocument();
        ASSERT_EQ(ReadRtf(rtf), 1);
        ASSERT_NE(DocPar(Doc(), 6)->table, nullptr);
        fs::remove_all(std::getenv("KELVOR_PRINT_DIR"));
        fs::create_directories(std::getenv("KELVOR_PRINT_DIR"));
        EXPECT_EQ(Print(height), kPrintOk);
        win::DeleteDC(dc);
        dc = nullptr;
        const auto texts = PdfPages();
        ASSERT_GT(texts.size(), 1u) << height;
        std::vector<int> all;
        for (const auto& page : texts) {
            const auto words = Words(page);
            all.insert(all.end(), words.begin(), words.end());
            // A row's two cells stand on one page.
            for (const int word : words) {
                if (word < 7 || word > 22) continue;
                const int partner = word % 2 == 1 ? word + 1 : word - 1;
                EXPECT_NE(std::find(words.begin(), words.end(), partner), words.end())
                    << height << " W" << word;
            }
        }
        EXPECT_EQ(all, Range(1, 23)) << height;
    }
}

TEST_F(PrintTest, PageMaskChoosesThePagesOfADefaultPrinterPrint) {
    struct Case {
        const char* mask;
        std::vector<std::vector<int>> pages;
    };
    const Case cases[] = {
        {" x", {{2}}},
        {"x", {{1}}},
        {" >", {{2}, {3}, {4}}},
        {"   ", {{1}, {2}, {3}, {4}}},
        {nullptr, {{1}, {2}, {3}, {4}}},
    };
    for (const Case& c : cases) {
        Load("W1\r\n\fW2\r\n\fW3\r\n\fW4");
        fs::remove_all(std::getenv("KELVOR_PRINT_DIR"));
        fs::create_directories(std::getenv("KELVOR_PRINT_DIR"));
        const std::string label = c.mask != nullptr ? std::string("'") + c.mask + "'" : "none";
        EXPECT_EQ(PrintRyxTextPages(control.get(), kInch, kInch, kInch, 0, c.mask, 0), kPrintOk) << label;
        std::vector<std::vector<int>> printed;
        for (const auto& page : PdfPages()) printed.push_back(Words(page));
        EXPECT_EQ(printed, c.pages) << label;
        // No page events reach the host from a default-printer print.
        EXPECT_TRUE(pages.thisPage.empty());
    }
}

TEST_F(PrintTest, RegionPrintsUpToItsHeightAndSaysWhereTextEnded) {
    Load(Numbered(1, 20, "\r\n"));
    OpenPrinter();
    ASSERT_EQ(RYX_PRINT_START(nullptr, dc, 1, 1), kPrintOk);
    std::int32_t y = kInch;
    // Room for a few lines only: text remains below the region.
    EXPECT_EQ(PrintIntoRegion(control.get(), &y, kInch / 2, kInch, 4 * kInch, 0, -1, 0), kPrintTextRemains);
    EXPECT_GT(y, kInch);
    EXPECT_LE(y, kInch + kInch / 2 + 20);
    // The whole range fits a taller region.
    std::int32_t y2 = 3 * kInch;
    EXPECT_EQ(PrintIntoRegion(control.get(), &y2, 6 * kInch, kInch, 4 * kInch, 0, 4, 0), kPrintOk);
    EXPECT_EQ(PrintIntoRegion(control.get(), &y2, kInch, kInch, 4 * kInch, 99, -1, 0), kPrintBadFirst);
    EXPECT_EQ(PrintIntoRegion(control.get(), &y2, 0, kInch, 4 * kInch, 0, -1, 0), kPrintNoHeight);
    ClosePrinter();
    RYX_PRINT_FINISH();
    const auto texts = PdfPages();
    ASSERT_EQ(texts.size(), 1u);
    const auto words = Words(texts[0]);
    ASSERT_GE(words.size(), 7u);
    // The region's lines, then paragraphs 1 to 5 below them; nothing of the rest.
    EXPECT_EQ(std::vector<int>(words.end() - 5, words.end()), Range(1, 5));
    EXPECT_EQ(std::vector<int>(words.begin(), words.end() - 5), Range(1, static_cast<int>(words.size()) - 5));
}

TEST_F(PrintTest, PageEventsPrintAFooterFromAnotherControlAndMoveLaterPages) {
    Load(Numbered(1, 30, "\r\n"));
    SitedControl footer({.width = 200, .height = 100});
    ASSERT_NE(footer.Window(), nullptr);
    {
        CallContext context;
        ASSERT_TRUE(ContextFromCtrl(&context, footer.get()));
        REAL1_RYXSTREAM stream(context.document, nullptr, "Page");
        TextPos at{};
        ASSERT_EQ(GetTXT(footer.get(), nullptr, context.document, &at, &stream), 1);
    }
    std::vector<int> footerStatus;
    pages.handler = [&](DISPID dispid, ole::EventArgs& args) {
        if (dispid == 10 && args.Long(0) == 0) args.SetLong(1, kInch / 4);  // later pages begin higher
        if (dispid == 9) {
            std::int32_t y = 5 * kInch;
            footerStatus.push_back(PrintIntoRegion(footer.get(), &y, 900, kInch / 2, 4 * kInch, 0, 1, 0));
        }
    };
    EXPECT_EQ(Print(2 * kInch), kPrintOk);
    const auto texts = PdfPages();
    ASSERT_GT(texts.size(), 1u);
    EXPECT_EQ(footerStatus, std::vector<int>(texts.size(), kPrintOk));
    std::vector<int> all;
    for (const auto& page : texts) {
        EXPECT_NE(page.find("Page"), std::string::npos);
        const auto words = Words(page);
        all.insert(all.end(), words.begin(), words.end());
    }
    EXPECT_EQ(all, Range(1, 30));
    // The first page begins at the y given, the later ones a quarter inch (18 points) higher.
    EXPECT_NEAR(FirstWordTop(1) - FirstWordTop(2), 18.0, 1.0);
    EXPECT_NEAR(FirstWordTop(3), FirstWordTop(2), 0.5);
}

TEST_F(PrintTest, PreviewBitmapTakesTheChosenPageWithoutPageCallsOrDialog) {
    Load(Numbered(1, 30, "\r\n"));
    const win::HDC bitmapDC = win::CreateCompatibleDC(nullptr);
    const win::HBITMAP bitmap = win::CreateCompatibleBitmap(bitmapDC, 400, 400);
    const win::HGDIOBJ old = win::SelectObject(bitmapDC, bitmap);
    win::PatBlt(bitmapDC, 0, 0, 400, 400, win::WHITENESS);
    // The preview draws only its page: the others are skipped.
    pages.handler = [](DISPID dispid, ole::EventArgs& args) {
        if (dispid == 11 && args.Long(0) != 1) args.SetLong(2, 1);
    };
    ASSERT_EQ(RYX_PRINT_START(window, bitmapDC, 1, 1), kPrintOk);
    EXPECT_EQ(ModulePrintState().abortDialog, nullptr);
    EXPECT_EQ(CurrentPrintJob()->screenLike, 1);
    std::int32_t y = 0;
    EXPECT_EQ(PrintRange(control.get(), &y, 0, kInch, 0, 3 * kInch, 0, -1, 0, false), kPrintOk);
    RYX_PRINT_FINISH();
    EXPECT_GT(pages.thisPage.size(), 2u);
    EXPECT_TRUE(win::IsWindowEnabled(window));
    // Something was drawn in the first inch of the bitmap, and nothing below it.
    int inked = 0;
    int below = 0;
    for (int py = 0; py < 400; py += 2)
        for (int px = 0; px < 300; px += 2)
            if (win::GetPixel(bitmapDC, px, py) != 0xFFFFFF) ++(py < 100 ? inked : below);
    EXPECT_GT(inked, 0);
    EXPECT_EQ(below, 0);
    win::SelectObject(bitmapDC, old);
    win::DeleteObject(bitmap);
    win::DeleteDC(bitmapDC);
}

// F3 prints the whole document at once, unless the host has switched the key off (F3ON).
TEST_F(PrintTest, TheF3KeyPrintsTheDocumentUnlessTheHostSwitchedItOff) {
    Load(Numbered(1, 3, "\r\n"));
    win::SendMessage(window, win::WM_KEYDOWN, win::VK_F3, 1);
    win::SendMessage(window, win::WM_KEYUP, win::VK_F3, 1);
    const std::vector<std::string> printed = PdfPages();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(Words(printed[0]), Range(1, 3));

    ole::IDispatch* dispatch = nullptr;
    ASSERT_EQ(control->QueryInterface(ole::IID_IDispatch, reinterpret_cast<void**>(&dispatch)), ole::S_OK);
    ole::VARIANT off{};
    off.vt = ole::VT_BOOL;
    off.boolVal = 0;
    ole::DISPID named = ole::DISPID_PROPERTYPUT;
    ole::DISPPARAMS params{&off, &named, 1, 1};
    constexpr ole::DISPID kF3On = 3;
    EXPECT_EQ(dispatch->Invoke(kF3On, ole::IID_NULL, 0, ole::DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                               nullptr),
              ole::S_OK);
    dispatch->Release();
    win::SendMessage(window, win::WM_KEYDOWN, win::VK_F3, 1);
    EXPECT_EQ(PdfFiles().size(), 1u);
}

TEST_F(PrintTest, CancelInTheAbortDialogEndsTheJobWithNoFile) {
    Load(Numbered(1, 60, "\r\n"));
    win::HWND cancel = nullptr;
    pages.handler = [&](DISPID dispid, ole::EventArgs& args) {
        // The user clicks Cancel while the second page is being made; the job takes the click from the
        // queue at its next device call.
        if (dispid != 11 || args.Long(0) != 1) return;
        cancel = win::GetWindow(ModulePrintState().abortDialog, win::GW_CHILD);
        ASSERT_NE(cancel, nullptr);
        char caption[16] = {};
        win::GetWindowText(cancel, caption, sizeof caption);
        EXPECT_STREQ(caption, "Cancel");
        win::PostMessage(cancel, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(5, 5));
        win::PostMessage(cancel, win::WM_LBUTTONUP, 0, win::MAKELPARAM(5, 5));
    };
    EXPECT_EQ(Print(kInch, 0, -1, window), kPrintCancelled);
    EXPECT_NE(cancel, nullptr);
    EXPECT_EQ(ModulePrintState().abortDialog, nullptr);
    EXPECT_TRUE(PdfFiles().empty());
    EXPECT_TRUE(win::IsWindowEnabled(window));
}

TEST_F(PrintTest, JobOpensOnceAndReportsItsFailures) {
    Load("W1");
    std::int32_t y = 0;
    EXPECT_EQ(PrintRange(control.get(), &y, 0, kInch, 0, kInch, 0, -1, 0, false), kPrintNoJob);
    EXPECT_EQ(PrintIntoRegion(control.get(), &y, kInch, 0, kInch, 0, -1, 0), kPrintNoJob);
    EXPECT_EQ(RYX_PRINT_START(nullptr, nullptr, 1, 1), kPrintNoDC);
    EXPECT_EQ(CurrentPrintJob(), nullptr);

    const win::HDC bitmap = win::CreateCompatibleDC(nullptr);
    ASSERT_EQ(RYX_PRINT_START(nullptr, bitmap, 1, 1), kPrintOk);
    const PrintJob* first = CurrentPrintJob();
    EXPECT_EQ(RYX_PRINT_START(nullptr, bitmap, 1, 1), kPrintJobOpen);
    EXPECT_EQ(CurrentPrintJob(), first);
    EXPECT_EQ(first->dc, bitmap);
    // A region taller than the default printer's page is cut to it; none left at all answers 103.
    EXPECT_EQ(PrintRange(control.get(), &y, 100 * kInch, kInch, 0, kInch, 0, -1, 0, false), kPrintNoHeight);
    EXPECT_EQ(PrintRange(nullptr, &y, 0, kInch, 0, kInch, 0, -1, 0, false), kPrintNoControl);
    RYX_PRINT_FINISH();
    EXPECT_EQ(CurrentPrintJob(), nullptr);
    win::DeleteDC(bitmap);
}

}  // namespace
