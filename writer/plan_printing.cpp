/*
 * Prints the plan on the default printer through four functions bound by name from the control's
 * library, and answers the plan control's page events for printing and preview alike.
 * cmdPrintClick sets PrintingToPaper and shows the progress window. It then runs start, print and
 * finish inside one page of a printer document. While the control renders, its page events reach
 * Ryx321PrintThisPage and Ryx321PrintEndPage, which choose the page to render in preview, count
 * the pages and draw each body page's number through the hidden page-number control.
 */
#include "writer/plan_printing.h"

#include <QApplication>

#include "platform/ole/control_site.h"
#include "platform/win/gdi.h"
#include "platform/win/profile.h"
#include "writer/globals.h"
#include "writer/kelvordl.h"
#include "writer/printdl.h"

namespace writer {

bool PrintingToPaper = false;
int PreviewPage = 1;
int PreviewPageCount = 0;

namespace {

constexpr ole::DISPID kPrintEndPage = 9;
constexpr ole::DISPID kPrintThisPage = 11;
constexpr char kDocumentTitle[] = "Kelvor Business Plan document";
constexpr std::int32_t kFooterHeight = 900;
constexpr std::size_t kPortLength = 35;

// Converts inches to twips at 1440 per inch: 1 inch gives 1440, 0.5 inch gives 720.
std::int32_t Twips(float inches) {
    return Nearest(static_cast<double>(inches) * 1440);
}

// The printer's name and port from the "device" entry of [windows]: "name,driver,port".
void ShowPrinterOf(Tprintdl& window) {
    char entry[256] = {};
    win::GetProfileString("windows", "device", "", entry, sizeof entry);
    const std::string device = entry;
    const std::size_t first = device.find(',');
    const std::string name = device.substr(0, first);
    std::string port;
    if (first != std::string::npos) {
        const std::size_t second = device.find(',', first + 1);
        // The port is the text after the second comma, cut to kPortLength characters:
        // "P,winspool,LPT1:" shows "P" and "on LPT1:"; an entry with fewer than two commas leaves
        // the port empty.
        if (second != std::string::npos) port = device.substr(second + 1, kPortLength);
    }
    window.lblPrinter->setText(QString::fromLocal8Bit(name.c_str()));
    window.lblPort->setText(QString::fromLocal8Bit(("on " + port).c_str()));
}

void ReportStatus(const char* text, std::int16_t status) {
    // Only positive status codes are reported; zero and negative values pass silently.
    if (status > 0) ShowErrorDialog(text + std::to_string(status));
}

}  // namespace

std::string FooterRtf(int number) {
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fprq2 "
           "Arial;}}{\\colortbl\\red0\\green0\\blue0;}"
           "\\deflang2057\\pard\\qc\\plain\\f2\\fs20 Page " +
           std::to_string(number) + "\\plain\\f3\\fs20\\par }";
}

PrintFunctions::PrintFunctions()
    : start(reinterpret_cast<StartProc>(ControlExport("RYX_PRINT_START"))),
      print(reinterpret_cast<PrintProc>(ControlExport("RYX_PRINT"))),
      region(reinterpret_cast<RegionProc>(ControlExport("RYX_PRINT_REGION"))),
      finish(reinterpret_cast<FinishProc>(ControlExport("RYX_PRINT_FINISH"))) {}

PlanPrinting::PlanPrinting(ole::ControlSite& site, PlanControl& plan, PlanControl& pageNumber)
    : plan_(plan), pageNumber_(pageNumber) {
    site.SetEventHandler(kPrintThisPage, [this](ole::EventArgs& args) {
        // Argument 2 carries the skip flag in and out: it is written back so the control sees the
        // choice.
        auto skip = static_cast<std::int16_t>(args.Long(2));
        Ryx321PrintThisPage(static_cast<int>(args.Long(0)), skip);
        args.SetLong(2, skip);
    });
    site.SetEventHandler(
        kPrintEndPage, [this](ole::EventArgs& args) { Ryx321PrintEndPage(static_cast<int>(args.Long(0))); });
}

void PlanPrinting::Ryx321PrintThisPage(int page, std::int16_t& skip) {
    // In preview only the page whose 1-based number equals PreviewPage is rendered; the count
    // keeps the last page seen, so after a whole pass it holds the number of pages.
    if (!PrintingToPaper && page + 1 != PreviewPage) skip = 1;
    PreviewPageCount = page + 1;
    if (PrintingToPaper) printdl().lblPage->setText(QString("Page %1").arg(page + 1));
}

void PlanPrinting::Ryx321PrintEndPage(int page) {
    // The first two pages (title page and contents) carry no footer; the third is page 1.
    if (page <= 1 || !functions_.Bound()) return;
    pageNumber_.Set("SelStart", 0);
    pageNumber_.Set("SelLength", pageNumber_.Get("TextLength"));
    pageNumber_.SetText("SelFText", FooterRtf(page - 1));
    // The footer sits directly below the text area: its top is the top margin plus the text
    // height, in twips, and it is kFooterHeight (900 twips, 0.625 inch) tall.
    std::int32_t y = Twips(TextHeightIn + MarginT);
    ReportStatus("Printing failed to print the footer with the error code: ",
                 functions_.region(pageNumber_.Handle(), &y, kFooterHeight, Twips(MarginL),
                                   Twips(TextWidthIn), 0, 1, 0));
}

void PlanPrinting::cmdPrintClick() {
    PrintingToPaper = true;
    plan_.Set("PrinterDC", 1);
    // Hidden text is switched off for the print; the failure path and the end both switch it back
    // on.
    plan_.Set("ShowHidden", 0);
    std::int32_t y = Twips(MarginT);
    Tprintdl& progress = printdl();
    ShowPrinterOf(progress);
    progress.lblPage->clear();
    progress.show();
    // Lets the progress window paint before the print holds up the event loop.
    QApplication::processEvents();

    win::HDC printer = win::CreateDC(nullptr, nullptr, nullptr, nullptr);
    win::DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = kDocumentTitle;
    if (printer == nullptr || !functions_.Bound() || win::StartDoc(printer, &info) <= 0) {
        if (printer != nullptr) win::DeleteDC(printer);
        ShowErrorDialog("There is no default printer currently selected.");
        plan_.Set("ShowHidden", 1);
        plan_.Set("PrinterDC", 0);
        progress.hide();
        return;
    }
    win::StartPage(printer);
    ReportStatus("Printing failed to start with the error code: ", functions_.start(nullptr, printer, 1, 1));
    ReportStatus("Printing failed to print with the error code: ",
                 functions_.print(plan_.Handle(), &y, Twips(MarginT), Twips(TextHeightIn), Twips(MarginL),
                                  Twips(TextWidthIn), 0, -1, 0));
    functions_.finish();
    win::EndPage(printer);
    win::EndDoc(printer);
    win::DeleteDC(printer);
    progress.hide();
    plan_.Set("ShowHidden", 1);
    plan_.Set("PrinterDC", 1);
}

}  // namespace writer
