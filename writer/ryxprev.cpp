/*
 * Shows one page of the plan at a time, in a window that PrintPreview runs modally on its own
 * event loop until closeEvent quits it. SizePrintImage makes imgPrint the paper's size in screen
 * pixels, and RenderPreviewPage draws the page into it through PrintFunctions on a GDI surface.
 * One of three zooms places the stretched copy in the scroll area, and a resize reapplies the
 * checked zoom. Page setup goes through frmRYXPS, after which the page is laid out and rendered
 * again; the edited margins return to the caller.
 */
#include "writer/ryxprev.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include "platform/forms/dialog_stacking.h"
#include "platform/forms/window_lock.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_surface.h"
#include "platform/win/printer_setup.h"
#include "writer/kelvordl.h"
#include "writer/ryxpage.h"
#include "writer/startup_settings.h"

namespace writer {
namespace {

constexpr int kPreviewHelpContext = 46;

int ScreenPixelsPerInch() {
    QScreen* screen = QApplication::primaryScreen();
    // 96 when there is no primary screen.
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInch()) : 96;
}

std::int32_t Twips(float inches) {
    // 1440 twips to the inch: 1.5 inches give 2160.
    return Nearest(static_cast<double>(inches) * 1440);
}

// Holds window updates and shows the hour-glass while a page is rendered.
class BusyLock {
  public:
    // The destructor undoes both steps in reverse order when the rendering scope ends; copying is
    // deleted so they are undone only once.
    explicit BusyLock(QWidget& window) : window_(window) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        forms::LockWindowUpdates(window_);
    }
    ~BusyLock() {
        forms::UnlockWindowUpdates(window_);
        QApplication::restoreOverrideCursor();
    }
    BusyLock(const BusyLock&) = delete;
    BusyLock& operator=(const BusyLock&) = delete;

  private:
    QWidget& window_;
};

}  // namespace

TfrmRYXPrev::TfrmRYXPrev()
    : pnlPage(new QLabel(this)),
      ScrollBox1(new QScrollArea(this)),
      pnlInner(new QWidget()),
      imgPreview(new QLabel(pnlInner)),
      zoomGroup_(new QActionGroup(this)) {
    setObjectName("TfrmRYXPrev");
    setWindowTitle("Print Preview");
    setProperty("helpContext", kPreviewHelpContext);
    setWindowModality(Qt::ApplicationModal);
    pnlPage->setObjectName("pnlPage");
    pnlPage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    imgPreview->setObjectName("imgPreview");
    // The pixmap stretches to whatever geometry the zoom functions give the label.
    imgPreview->setScaledContents(true);
    ScrollBox1->setObjectName("ScrollBox1");
    // setWidget hands the parentless pnlInner to the scroll area.
    ScrollBox1->setWidget(pnlInner);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    setCentralWidget(ScrollBox1);
    BuildTools();
    BuildMenus();
    cmdPrint->setEnabled(PrinterPresent);
}

TfrmRYXPrev::~TfrmRYXPrev() = default;

void TfrmRYXPrev::BuildTools() {
    QToolBar* tools = addToolBar("Preview");
    const auto button = [this, tools](const char* name, const char* caption, auto handler) {
        QAction* action = tools->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    cmdPrint = button("cmdPrint", "Print", [this] { PrintClick(); });
    cmdPageSetup = button("cmdPageSetup", "Page Setup", [this] { PageSetupClick(); });
    tools->addSeparator();
    cmdZoomFit = button("cmdZoomFit", "Zoom To Fit", [this] { ZoomToFit(); });
    cmdZoom100 = button("cmdZoom100", "Zoom 100%", [this] { Zoom100(); });
    cmdZoomWidth = button("cmdZoomWidth", "Zoom Page Width", [this] { ZoomPageWidth(); });
    // In the exclusive action group, checking one zoom button unchecks the others; ApplyZoom reads
    // which one is checked.
    for (QAction* zoom : {cmdZoomFit, cmdZoom100, cmdZoomWidth}) {
        zoom->setCheckable(true);
        zoomGroup_->addAction(zoom);
    }
    tools->addSeparator();
    cmdFirst = button("cmdFirst", "First Page", [this] { GoToPage(1); });
    // The lambdas read PreviewPage when triggered, and GoToPage takes the number as given.
    cmdPrevious = button("cmdPrevious", "Previous Page", [this] { GoToPage(PreviewPage - 1); });
    cmdNext = button("cmdNext", "Next Page", [this] { GoToPage(PreviewPage + 1); });
    cmdLast = button("cmdLast", "Last Page", [this] { GoToPage(PreviewPageCount); });
    tools->addSeparator();
    cmdClose = button("cmdClose", "&Close", [this] { close(); });
    // The Close button is the window's cancel button: Esc presses it.
    cmdClose->setShortcut(Qt::Key_Escape);
    tools->addWidget(pnlPage);
}

void TfrmRYXPrev::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    QAction* print = file->addAction("&Print...", QKeySequence("Ctrl+P"), this, [this] { PrintClick(); });
    print->setEnabled(PrinterPresent);
    file->addAction("Page Set&up", this, [this] { PageSetupClick(); });
    file->addAction("&Close", this, [this] { close(); });
    QMenu* view = menuBar()->addMenu("&View");
    mnuZoomFit = view->addAction("Zoom To &Fit", this, [this] { ZoomToFit(); });
    mnuZoom100 = view->addAction("&Zoom To 100%", this, [this] { Zoom100(); });
    mnuZoomWidth = view->addAction("Zoom To &Page Width", this, [this] { ZoomPageWidth(); });
    // Menu zoom items are not grouped; ShowZoom keeps their checks in step with the buttons.
    for (QAction* item : {mnuZoomFit, mnuZoom100, mnuZoomWidth}) item->setCheckable(true);
    QMenu* page = menuBar()->addMenu("&Page");
    mnuFirst = page->addAction("&First", this, [this] { GoToPage(1); });
    mnuPrevious = page->addAction("&Previous", this, [this] { GoToPage(PreviewPage - 1); });
    mnuNext = page->addAction("&Next", this, [this] { GoToPage(PreviewPage + 1); });
    mnuLast = page->addAction("&Last", this, [this] { GoToPage(PreviewPageCount); });
}

void TfrmRYXPrev::PrintPreview(PlanControl& control, float& textWidth, float& textHeight, float& bottom,
                               float& top, float& right, float& left) {
    PreviewMargins = {textWidth, textHeight, left, right, top, bottom};
    PreviewControl = &control;
    // The control is switched to its printer settings before the first render, and ShowHidden is
    // put back to 1 after the loop.
    control.Set("PrinterDC", 1);
    control.Set("ShowHidden", 0);
    PreviewPage = 1;
    printRequested_ = false;
    FormShow();
    QEventLoop loop;
    loop_ = &loop;
    // Blocks until closeEvent quits the loop; loop_ is set only while it runs.
    loop.exec();
    loop_ = nullptr;
    control.Set("ShowHidden", 1);
    // Copied back however the window closed, including any values accepted by Ok in page setup.
    textWidth = PreviewMargins.textWidth;
    textHeight = PreviewMargins.textHeight;
    left = PreviewMargins.left;
    right = PreviewMargins.right;
    top = PreviewMargins.top;
    bottom = PreviewMargins.bottom;
}

void TfrmRYXPrev::SizePrintImage() {
    double width = kStandInPageWidth;
    double height = kStandInPageHeight;
    // Also reset after a failed query, so nothing the query left in width and height is used.
    if (!PrinterPresent || !win::PrinterPageInches(width, height)) {
        width = kStandInPageWidth;
        height = kStandInPageHeight;
    }
    PaperWidthIn = width;
    PaperHeightIn = height;
    const int dpi = ScreenPixelsPerInch();
    // At 96 dpi an 8.5 x 11 inch page gives an 816 x 1056 image, and aspect_ is about 0.773.
    imgPrint = QImage(Nearest(dpi * PaperWidthIn), Nearest(dpi * PaperHeightIn), QImage::Format_RGB32);
    imgPrint.fill(Qt::white);
    aspect_ = PaperWidthIn / PaperHeightIn;
}

void TfrmRYXPrev::FormShow() {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // The window's frame, not only its inside, goes to the corner, so its title bar stays on the screen.
    resize(screen.width() - 30, screen.height() - 30);
    move(screen.topLeft());
    setWindowState(Qt::WindowNoState);
    forms::ShowAbove(*this);
    // First and Previous are off and Next and Last on until RenderPreviewPage sets them from the
    // page count; without a printer nothing is rendered and the image stays white.
    for (QAction* paging : {cmdFirst, cmdPrevious, mnuFirst, mnuPrevious}) paging->setEnabled(false);
    for (QAction* paging : {cmdNext, cmdLast, mnuNext, mnuLast}) paging->setEnabled(true);
    SizePrintImage();
    cmdZoom100->setChecked(true);
    Zoom100();
    if (PrinterPresent) RenderPreviewPage();
}

void TfrmRYXPrev::LayoutPreviewPage() {
    SizePrintImage();
    // The text area is the paper less its margins: 8.5 inches wide with margins 1 and 1.25 gives
    // 6.25 inches, sent as 9000 twips.
    PreviewMargins.textWidth = static_cast<float>(PaperWidthIn) - PreviewMargins.left - PreviewMargins.right;
    PreviewMargins.textHeight =
        static_cast<float>(PaperHeightIn) - PreviewMargins.top - PreviewMargins.bottom;
    PreviewControl->Set("DocWidth", Twips(PreviewMargins.textWidth));
    PreviewControl->Set("PageHeight", Twips(PreviewMargins.textHeight));
    // 90% of the scroll area's height, with the width from aspect_; PageSetupClick's ApplyZoom
    // then sets the label's geometry again.
    imgPreview->resize(Nearest(Nearest(ScrollBox1->height() * 0.9) * aspect_),
                       Nearest(ScrollBox1->height() * 0.9));
}

void TfrmRYXPrev::RenderPreviewPage() {
    const PrintFunctions functions;
    // Nothing is rendered without a control or bound print functions; the paging actions then keep
    // the state they had.
    if (PreviewControl == nullptr || !functions.Bound()) return;
    std::int16_t status = 0;
    {
        BusyLock busy(*this);
        imgPrint.fill(Qt::white);
        win::HDC canvas = win::CreateSurfaceDC(&imgPrint, nullptr);
        // Printing starts at the top margin; print takes y by pointer.
        std::int32_t y = Twips(PreviewMargins.top);
        status = functions.start(nullptr, canvas, 1, 1);
        // A positive status shows an error, but the steps go on, so finish and the surface release
        // still run.
        if (status > 0)
            ShowDialog("Printing failed to start with the error code: " + std::to_string(status),
                       DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
        status = functions.print(PreviewControl->Handle(), &y, Twips(PreviewMargins.top),
                                 Twips(PreviewMargins.textHeight), Twips(PreviewMargins.left),
                                 Twips(PreviewMargins.textWidth), 0, -1, 0);
        if (status > 0)
            ShowDialog("Printing failed to print with the error code: " + std::to_string(status),
                       DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
        functions.finish();
        win::DeleteSurfaceDC(canvas);
        // Still inside BusyLock, so window updates resume with the new page, label and buttons
        // already in place.
        imgPreview->setPixmap(QPixmap::fromImage(imgPrint));
        pnlPage->setText(QString("Page %1 of %2").arg(PreviewPage).arg(PreviewPageCount));
        UpdatePageButtons();
    }
}

void TfrmRYXPrev::UpdatePageButtons() {
    QAction* const all[] = {cmdFirst, cmdPrevious, cmdNext, cmdLast, mnuFirst, mnuPrevious, mnuNext, mnuLast};
    // With 3 pages on page 3, all are enabled and then Next and Last are turned off; with one
    // page, all stay off.
    for (QAction* paging : all) paging->setEnabled(PreviewPageCount > 1);
    if (PreviewPageCount <= 1) return;
    if (PreviewPage == PreviewPageCount)
        for (QAction* paging : {cmdNext, cmdLast, mnuNext, mnuLast}) paging->setEnabled(false);
    if (PreviewPage == 1)
        for (QAction* paging : {cmdFirst, cmdPrevious, mnuFirst, mnuPrevious}) paging->setEnabled(false);
}

void TfrmRYXPrev::GoToPage(int page) {
    // All paging goes off first; UpdatePageButtons turns the right ones back on only if
    // RenderPreviewPage gets that far.
    for (QAction* paging : {cmdFirst, cmdPrevious, cmdNext, cmdLast, mnuFirst, mnuPrevious, mnuNext, mnuLast})
        paging->setEnabled(false);
    PreviewPage = page;
    RenderPreviewPage();
}

void TfrmRYXPrev::ShowZoom(QAction* button, QAction* item) {
    button->setChecked(true);
    // Resets the pixmap from imgPrint; the menu item matching the zoom is the only one left
    // checked.
    imgPreview->setPixmap(QPixmap::fromImage(imgPrint));
    for (QAction* zoomItem : {mnuZoomFit, mnuZoom100, mnuZoomWidth}) zoomItem->setChecked(zoomItem == item);
}

void TfrmRYXPrev::ZoomToFit() {
    forms::WindowUpdatesLock lock(*this);
    const QSize client = ScrollBox1->viewport()->size();
    // Viewport 1000 x 700 with aspect 0.773 gives height 686 and width 530, centred at (235, 7); a
    // page too wide instead takes 98% of the scroll area's width.
    int height = Nearest(client.height() * 0.98);
    int width = Nearest(height * aspect_);
    if (width > client.width() * 0.98) {
        width = Nearest(ScrollBox1->width() * 0.98);
        height = Nearest(width / aspect_);
    }
    // The inner widget takes the viewport's size.
    pnlInner->resize(client);
    imgPreview->setGeometry((client.width() - width) / 2, (client.height() - height) / 2, width, height);
    ShowZoom(cmdZoomFit, mnuZoomFit);
}

void TfrmRYXPrev::Zoom100() {
    forms::WindowUpdatesLock lock(*this);
    const QSize client = ScrollBox1->viewport()->size();
    // Full image size, that is the paper at screen resolution, inside a 10-pixel border.
    const int height = imgPrint.height();
    const int width = Nearest(height * aspect_);
    pnlInner->resize(width + 20, height + 20);
    int left = 10;
    if (width < client.width() - 20) {
        // A narrower page is centred: 816 wide in a 1000-pixel viewport gives left = (999 - 816) /
        // 2 = 91.
        left = (client.width() - 1 - width) / 2;
        pnlInner->resize(client.width() - 1, height + 20);
    }
    imgPreview->setGeometry(left, 10, width, height);
    ShowZoom(cmdZoom100, mnuZoom100);
}

void TfrmRYXPrev::ZoomPageWidth() {
    forms::WindowUpdatesLock lock(*this);
    const QSize client = ScrollBox1->viewport()->size();
    // Never beyond the page's full size.
    const int width = std::min(Nearest(client.width() * 0.92), imgPrint.width());
    // Viewport 1000, image 816: width 816, height 1056, inner height 1162, with the page 53 pixels
    // down.
    const int height = Nearest(width / aspect_);
    pnlInner->resize(client.width() - 1, Nearest(height * 1.1));
    imgPreview->setGeometry((client.width() - 1 - width) / 2, Nearest(height * 0.05), width, height);
    ShowZoom(cmdZoomWidth, mnuZoomWidth);
}

void TfrmRYXPrev::ApplyZoom() {
    // Zoom 100% is used when neither other zoom is checked.
    if (cmdZoomFit->isChecked())
        ZoomToFit();
    else if (cmdZoomWidth->isChecked())
        ZoomPageWidth();
    else
        Zoom100();
}

void TfrmRYXPrev::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Resizes before the window is shown are ignored; FormShow picks the zoom itself.
    if (isVisible()) ApplyZoom();
}

void TfrmRYXPrev::PageSetupClick() {
    // Cancel in page setup changes nothing here.
    if (!frmRYXPS().PageSetup(PreviewMargins.left, PreviewMargins.right, PreviewMargins.top,
                              PreviewMargins.bottom))
        return;
    // On Ok: a new text size, back to page 1, zoom and render again, and the plan is marked
    // modified.
    LayoutPreviewPage();
    PreviewPage = 1;
    ApplyZoom();
    RenderPreviewPage();
    PlanModified = true;
}

void TfrmRYXPrev::PrintClick() {
    // The caller reads PrintRequested after PrintPreview returns.
    printRequested_ = true;
    close();
}

void TfrmRYXPrev::closeEvent(QCloseEvent* event) {
    // Undoes the control settings PrintPreview made and ends its loop; the close is always
    // accepted.
    if (PreviewControl != nullptr) {
        PreviewControl->Set("PrinterDC", 0);
        PreviewControl->Set("ShowHidden", 1);
    }
    event->accept();
    QMainWindow::closeEvent(event);
    if (loop_ != nullptr) loop_->quit();
}

TfrmRYXPrev& frmRYXPrev() {
    // Made on first call with no parent and never deleted.
    static TfrmRYXPrev* form = new TfrmRYXPrev();
    return *form;
}

}  // namespace writer
