// Colours outside the sixteen defaults on paper: a shown control whose document was read from its
// text property, the colours unlimited afterwards, printed with F3 on the PDF printer. The paper,
// rasterised at the screen's resolution, shows every word in the colour the window shows it in.
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "control/tests/host/key_strokes.h"
#include "control/tests/live_control.h"
#include "engine/paragraph.h"
#include "platform/testing/colour_count.h"

namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

void ClearPrints() {
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(std::getenv("KELVOR_PRINT_DIR"), none))
        if (entry.path().extension() == ".pdf") fs::remove(entry.path());
}

// The first page of the one PDF printed, at 96 pixels an inch.
QImage Paper() {
    std::vector<fs::path> files;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(std::getenv("KELVOR_PRINT_DIR"), none))
        if (entry.path().extension() == ".pdf") files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    if (files.size() != 1) return {};
    const fs::path png = files[0].parent_path() / "page";
    Output("pdftoppm -r 96 -png -singlefile -f 1 -l 1 '" + files[0].string() + "' '" + png.string() + "'");
    return QImage(QString::fromStdString(png.string() + ".png")).convertToFormat(QImage::Format_RGB32);
}

class PrintedColours : public LiveControl {
  protected:
    void SetUp() override {
        setenv("KELVOR_PRINTER", "pdf", 1);
        LiveControl::SetUp();
    }
    void Press(int key) {
        SendKeyStroke(win::WidgetFromWindow(window), key);
        for (int turn = 0; turn < 8; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents);
        Pump(50);
    }
};

// How the document came by its colours.
enum class Colouring {
    ReadUnlimited,
    // Read while colours are limited (the document's default): each colour of the table is raised to
    // the default colours' levels and becomes that default colour, black where none matches; the
    // text keeps them when the limit is lifted.
    ReadLimited,
    // Read while limited, then each line given its colour through the property once unlimited.
    SetAfterLoading,
};

// The document coloured one of those ways, painted once with the limit on and then unlimited again
// before F3; measured on the screen, and with the printer as the measuring device. The first print
// as well as the next shows each colour as much as the window does.
TEST_F(PrintedColours, EveryPrintShowsTheColoursTheWindowShows) {
    const std::vector<QRgb> unlimited = {qRgb(0, 160, 0), qRgb(200, 0, 200), qRgb(18, 52, 86)};
    const std::vector<QRgb> limited = {qRgb(0, 0, 0), qRgb(255, 0, 255), qRgb(128, 128, 128)};
    const std::string rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red0\\green160\\blue0;\\red200\\green0\\blue200;"
        "\\red18\\green52\\blue86;}\\fs32\\cf1 Green alpha\\par\\cf2 Violet bravo\\par\\cf3 Navy "
        "charlie\\par}";
    // Where each line starts and how long it is, in linear positions.
    const std::pair<int, int> lines[] = {{0, 11}, {13, 12}, {27, 12}};
    for (const Colouring colouring :
         {Colouring::ReadUnlimited, Colouring::ReadLimited, Colouring::SetAfterLoading})
        for (const bool onPrinter : {false, true}) {
            SCOPED_TRACE(onPrinter ? "measured on the printer" : "measured on the screen");
            SCOPED_TRACE("colouring " + std::to_string(static_cast<int>(colouring)));
            SetProp(PropCode::PrinterDC, onPrinter ? 1 : 0);
            SetProp(PropCode::LimitFontColors, colouring == Colouring::ReadUnlimited ? 0 : 1);
            SetProp(PropCode::FText, reinterpret_cast<win::LPARAM>(rtf.c_str()));
            Pump(150);
            if (colouring == Colouring::SetAfterLoading) {
                SetProp(PropCode::LimitFontColors, 0);
                for (int i = 0; i < 3; ++i) {
                    SetProp(PropCode::Select, 0);
                    SetProp(PropCode::SelStart, lines[i].first);
                    SetProp(PropCode::SelLength, lines[i].second);
                    SetProp(PropCode::FontColor,
                            static_cast<win::LPARAM>(
                                win::RGB(qRed(unlimited[i]), qGreen(unlimited[i]), qBlue(unlimited[i]))));
                }
                SetProp(PropCode::Select, 0);
                Pump(150);
            }
            SetProp(PropCode::LimitFontColors, 1);
            win::InvalidateRect(window, nullptr, win::TRUE);
            Pump(150);
            SetProp(PropCode::LimitFontColors, 0);
            Pump(150);
            const QImage screen = Screen();
            for (int print = 0; print < 2; ++print) {
                SCOPED_TRACE("print " + std::to_string(print + 1));
                ClearPrints();
                Press(Qt::Key_F3);
                const QImage paper = Paper();
                ASSERT_FALSE(paper.isNull());
                for (const QRgb colour : colouring == Colouring::ReadLimited ? limited : unlimited) {
                    SCOPED_TRACE(std::to_string(qRed(colour)) + "," + std::to_string(qGreen(colour)) + "," +
                                 std::to_string(qBlue(colour)));
                    const int shown = ColourCount(screen, colour);
                    EXPECT_GT(shown, 60);
                    // The paper's anti-aliased edges leave fewer pixels of the exact ink.
                    EXPECT_NEAR(ColourCount(paper, colour), shown, std::max(15, shown * 3 / 10));
                }
            }
        }
    SetProp(PropCode::PrinterDC, 0);
}

}  // namespace
