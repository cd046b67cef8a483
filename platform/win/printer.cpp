// Printers on QPrinter and the print job functions: CreateDC for a printer, StartDoc to EndDoc,
// the abort procedure and the page-size escapes.
#include "platform/win/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/win/codepage.h"
#include "platform/win/early_task.h"
#include "platform/win/gdi_dc.h"
#include "platform/win/printer_profile.h"

namespace win {

namespace {

const char kPdfPrinterName[] = "Kelvor PDF";
constexpr int kPdfResolution = 600;
constexpr double kPdfMarginMm = 6.35;  // a quarter inch, as a laser printer leaves unprinted

bool PdfChosen() {
    return qgetenv("KELVOR_PRINTER").compare("pdf", Qt::CaseInsensitive) == 0;
}

QString FromAnsi(const char* text) {
    if (!text) return {};
    const std::u16string wide = AnsiToWide(text);
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

// The CUPS printer asked for, or the CUPS default for an empty name.
QPrinterInfo CupsPrinter(const QString& name) {
    if (PdfChosen()) return {};
    return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
}

// The default printer looked for ahead, and its answer until the first ask for the default takes it.
struct EarlyDefault {
    EarlyTask query;
    std::optional<QPrinterInfo> answer;
};

EarlyDefault& Early() {
    static EarlyDefault early;
    return early;
}

// Waits for the look-ahead: Qt's print system may be used by one thread at a time, so every
// function here that touches it waits first.
void AwaitEarlyDefault() {
    Early().query.Await();
}

QPrinterInfo DefaultCupsPrinter() {
    AwaitEarlyDefault();
    if (std::optional<QPrinterInfo> answer = std::exchange(Early().answer, std::nullopt)) return *answer;
    return CupsPrinter({});
}

// The printer chosen in the set-up dialog; empty for the default.
QString& ChosenPrinter() {
    static QString chosen;
    return chosen;
}

std::unique_ptr<PrinterDevice> PdfPrinter() {
    auto device = std::make_unique<PrinterDevice>();
    device->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->printer->setOutputFormat(QPrinter::PdfFormat);
    device->printer->setResolution(kPdfResolution);
    device->printer->setPageSize(QPageSize(QPageSize::A4));
    device->printer->setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                                    QPageLayout::Millimeter);
    device->printer->setFullPage(false);
    ApplyPrinterSetup(*device->printer);
    device->pdf = true;
    device->name = kPdfPrinterName;
    return device;
}

QString PrintFolder() {
    const QByteArray dir = qgetenv("KELVOR_PRINT_DIR");
    if (!dir.isEmpty()) return QString::fromLocal8Bit(dir);
    return QDir::homePath() + "/Documents/Kelvor prints";
}

// A file name made of the document name's plain characters only, so that no document name can
// point the job outside the print folder; a number is added until the name is new.
QString NewJobFile(const QString& docName) {
    QString base;
    for (QChar c : docName) base += c.isLetterOrNumber() || c == ' ' || c == '-' || c == '_' ? c : QChar('_');
    base = base.trimmed().left(60);
    if (base.isEmpty()) base = "Kelvor";
    const QDir dir(PrintFolder());
    QString path = dir.filePath(base + ".pdf");
    for (int n = 2; QFile::exists(path); ++n) path = dir.filePath(QString("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

DeviceContext* LivePrinterDC(HDC handle) {
    DeviceContext* dc = LiveDC(handle);
    return dc && dc->printer ? dc : nullptr;
}

void PutPoint(void* out, QPoint p) {
    if (!out) return;
    POINT point{p.x(), p.y()};
    std::memcpy(out, &point, sizeof point);
}

int QueryEscape(int inSize, const char* in) {
    if (!in || inSize < static_cast<int>(sizeof(int))) return 0;
    int escape;
    std::memcpy(&escape, in, sizeof escape);
    return escape == QUERYESCSUPPORT || escape == GETPHYSPAGESIZE || escape == GETPRINTINGOFFSET ? 1 : 0;
}

HDC CreateDeviceDC(const char* driver, const char* device) {
    const QString driverName = FromAnsi(driver);
    if (driverName.compare("DISPLAY", Qt::CaseInsensitive) == 0 ||
        FromAnsi(device).compare("DISPLAY", Qt::CaseInsensitive) == 0) {
        return RegisterDC(std::make_unique<DeviceContext>(DcKind::Screen));
    }
    auto printer = OpenPrinter(device);
    if (!printer) return nullptr;
    auto dc = std::make_unique<DeviceContext>(DcKind::Printer);
    dc->printer = std::move(printer);
    return RegisterDC(std::move(dc));
}

}  // namespace

PrinterDevice::PrinterDevice() = default;
PrinterDevice::~PrinterDevice() {
    if (painter.isActive()) painter.end();
}

void FindDefaultPrinterEarly() {
    if (Early().query.Started()) return;
    Early().query.Start([] {
        // The print system loads with the first question asked of it; a PDF printer asks it too.
        const QPrinterInfo found = QPrinterInfo::defaultPrinter();
        if (!PdfChosen()) Early().answer = found;
    });
    // Joined before the application, and the print system with it, goes.
    qAddPostRoutine(AwaitEarlyDefault);
}

namespace {

bool IsPdfPrinter(const QString& name) {
    return name.compare(kPdfPrinterName, Qt::CaseInsensitive) == 0;
}

// The printer of that name, the CUPS default for an empty one.
std::unique_ptr<PrinterDevice> OpenNamed(const QString& name) {
    if (IsPdfPrinter(name)) return PdfPrinter();
    const QPrinterInfo info = name.isEmpty() ? DefaultCupsPrinter() : CupsPrinter(name);
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<PrinterDevice>();
    printer->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    ApplyPrinterSetup(*printer->printer);
    printer->name = info.printerName();
    return printer;
}

QString CupsStatus(const QPrinterInfo& info) {
    switch (info.state()) {
        case QPrinter::Idle:
            return "Ready";
        case QPrinter::Active:
            return "Printing";
        case QPrinter::Aborted:
            return "Stopped";
        default:
            return "Error";
    }
}

}  // namespace

std::unique_ptr<PrinterDevice> OpenPrinter(const char* device) {
    AwaitEarlyDefault();
    const QString name = FromAnsi(device);
    if (!name.isEmpty()) return OpenNamed(name);
    // A chosen printer that has gone since leaves the default in its place.
    if (!ChosenPrinter().isEmpty())
        if (auto chosen = OpenNamed(ChosenPrinter())) return chosen;
    if (auto cups = OpenNamed({})) return cups;
    // The PDF printer is always there, and is the default when CUPS has none.
    return PdfPrinter();
}

QList<PrinterDescription> AvailablePrinters() {
    AwaitEarlyDefault();
    QList<PrinterDescription> printers;
    if (!PdfChosen()) {
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            printers.append({info.printerName(), CupsStatus(info),
                             info.makeAndModel().isEmpty() ? QString("CUPS printer") : info.makeAndModel(),
                             info.location(), info.description()});
        }
    }
    printers.append({kPdfPrinterName, "Ready", "PDF file", QDir::toNativeSeparators(PrintFolder()),
                     "Each print is written to a new PDF file in this folder."});
    return printers;
}

void ChoosePrinter(const QString& name) {
    ChosenPrinter() = name;
}

QString DefaultPrinterDeviceEntry() {
    const QString chosen = ChosenPrinter();
    if (IsPdfPrinter(chosen)) return QString(kPdfPrinterName) + ",winspool,PDF:";
    AwaitEarlyDefault();
    QPrinterInfo info = chosen.isEmpty() ? QPrinterInfo() : CupsPrinter(chosen);
    if (info.isNull()) info = DefaultCupsPrinter();
    if (!info.isNull()) return info.printerName() + ",winspool,CUPS:";
    return QString(kPdfPrinterName) + ",winspool,PDF:";
}

std::optional<std::string> PrinterProfileEntry(std::string_view section, std::string_view key) {
    if (CompareNoCase(section, "windows") != 0 || CompareNoCase(key, "Device") != 0) return std::nullopt;
    return WideToAnsi(DefaultPrinterDeviceEntry().toStdU16String());
}

namespace {

const PrinterDevice::Geometry& GeometryOf(const PrinterDevice& device) {
    if (!device.geometry) {
        const int resolution = device.printer->resolution();
        const QPageLayout layout = device.printer->pageLayout();
        const QRect paint = layout.paintRectPixels(resolution);
        device.geometry = PrinterDevice::Geometry{resolution, layout.fullRectPixels(resolution).size(),
                                                  paint.topLeft(), paint.size()};
    }
    return *device.geometry;
}

}  // namespace

int PrinterResolution(const PrinterDevice& device) {
    return GeometryOf(device).resolution;
}

QSize PrinterPhysicalSize(const PrinterDevice& device) {
    return GeometryOf(device).physical;
}

QPoint PrinterPrintingOffset(const PrinterDevice& device) {
    return GeometryOf(device).offset;
}

QSize PrinterPrintableSize(const PrinterDevice& device) {
    return GeometryOf(device).printable;
}

QString NewPrintJobFile(const QString& docName) {
    if (!QDir().mkpath(PrintFolder())) return {};
    return NewJobFile(docName);
}

HDC CreateDC(const char* driver, const char* device, const char*, const void*) {
    return CreateDeviceDC(driver, device);
}

int StartDoc(HDC handle, const DOCINFO* info) {
    static int jobNumber = 0;
    DeviceContext* dc = LivePrinterDC(handle);
    if (!dc || dc->printer->inDocument) return SP_ERROR;
    PrinterDevice& device = *dc->printer;
    const QString docName = info ? FromAnsi(info->lpszDocName) : QString();
    device.printer->setDocName(docName.isEmpty() ? QString("Kelvor") : docName);
    if (device.pdf) {
        if (!QDir().mkpath(PrintFolder())) return SP_ERROR;
        device.printer->setOutputFileName(NewJobFile(docName));
    }
    device.inDocument = true;
    device.inPage = false;
    device.pagesStarted = 0;
    return ++jobNumber;
}

int StartPage(HDC handle) {
    DeviceContext* dc = LivePrinterDC(handle);
    if (!dc || !dc->printer->inDocument) return SP_ERROR;
    PrinterDevice& device = *dc->printer;
    if (device.inPage) return 1;
    // The painter opens with the first page; every later page is a new page of the same painter.
    const bool ok =
        device.pagesStarted == 0 ? device.painter.begin(device.printer.get()) : device.printer->newPage();
    if (!ok) return SP_ERROR;
    device.inPage = true;
    ++device.pagesStarted;
    return 1;
}

int EndPage(HDC handle) {
    DeviceContext* dc = LivePrinterDC(handle);
    if (!dc || !dc->printer->inPage) return SP_ERROR;
    dc->printer->inPage = false;
    if (dc->printer->abortProc && !dc->printer->abortProc(handle, 0)) {
        AbortDoc(handle);
        return SP_APPABORT;
    }
    return 1;
}

int EndDoc(HDC handle) {
    DeviceContext* dc = LivePrinterDC(handle);
    if (!dc || !dc->printer->inDocument) return SP_ERROR;
    PrinterDevice& device = *dc->printer;
    const bool ok = !device.painter.isActive() || device.painter.end();
    device.inDocument = device.inPage = false;
    return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC handle) {
    DeviceContext* dc = LivePrinterDC(handle);
    if (!dc || !dc->printer->inDocument) return SP_ERROR;
    PrinterDevice& device = *dc->printer;
    if (device.painter.isActive()) {
        if (!device.pdf) device.printer->abort();
        device.painter.end();
    }
    // An aborted job leaves no half-written file behind.
    if (device.pdf && device.pagesStarted > 0) QFile::remove(device.printer->outputFileName());
    device.inDocument = device.inPage = false;
    return 1;
}

int SetAbortProc(HDC handle, ABORTPROC proc) {
    DeviceContext* dc = LivePrinterDC(handle);
    if (!dc) return SP_ERROR;
    dc->printer->abortProc = proc;
    return 1;
}

int Escape(HDC handle, int escape, int inSize, const char* in, void* out) {
    DeviceContext* dc = LivePrinterDC(handle);
    if (!dc) return 0;
    switch (escape) {
        case QUERYESCSUPPORT:
            return QueryEscape(inSize, in);
        case GETPHYSPAGESIZE: {
            const QSize size = PrinterPhysicalSize(*dc->printer);
            PutPoint(out, QPoint(size.width(), size.height()));
            return 1;
        }
        case GETPRINTINGOFFSET:
            PutPoint(out, PrinterPrintingOffset(*dc->printer));
            return 1;
        default:
            return 0;
    }
}

}  // namespace win
