/*
 * Runs the page-setup dialog. PageSetup copies the caller's margins into WorkMargins and
 * passedMargins_, FormShow fills the edits and printer lists and draws the miniature, and then the
 * dialog runs. Each margin edit writes its own field of WorkMargins and redraws the miniature,
 * while paper, source and orientation choices go to the printer at once. Ok checks the margins
 * against the paper before accepting; otherwise RestorePrinter puts back the printer settings read
 * by the last FillPrinterLists.
 */
#include "writer/ryxpage.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "platform/forms/application_help.h"
#include "platform/forms/dialog_stacking.h"
#include "platform/win/printer_setup.h"
#include "platform/win/qt_text.h"
#include "writer/form_parts.h"
#include "writer/kelvordl.h"
#include "writer/margin_edit.h"

namespace writer {

namespace {

constexpr int kHelpContext = 33;
// Miniature panel size in pixels; the drawn paper's longer side is kPaperPixels, and its shadow
// sits kShadowOffset pixels down and right.
constexpr int kMiniatureWidth = 346;
constexpr int kMiniatureHeight = 160;
constexpr int kPaperPixels = 150;
constexpr int kShadowOffset = 5;
// Paper size in inches, short side then long side, used when no printer reports one; PaperInches
// swaps them for landscape.
constexpr double kNoPrinterShort = 7.79;
constexpr double kNoPrinterLong = 11.24;

// The dotted margin rectangle, filled with a sample text in a tiny font.
class MarginRect : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Shrunk by one pixel so the dotted line's right and bottom edges fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont font = painter.font();
        font.setPixelSize(3);
        painter.setFont(font);
        painter.setPen(Qt::darkGray);
        // A 3-pixel repeated sentence, wrapped and clipped to the rectangle, fills it as a grey
        // texture of text.
        painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::TextWordWrap,
                         QString("The plan text fills the page between its margins. ").repeated(40));
    }
};

QLineEdit* MarginEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit("1", parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

TfrmRYXPS::TfrmRYXPS()
    : cbSize(new QComboBox(this)),
      cbSource(new QComboBox(this)),
      rdoPortrait(new QRadioButton("P&ortrait", this)),
      rdoLandscape(new QRadioButton("L&andscape", this)),
      txtLeftMargin(MarginEdit(this, "txtLeftMargin")),
      txtTopMargin(MarginEdit(this, "txtTopMargin")),
      txtRightMargin(MarginEdit(this, "txtRightMargin")),
      txtBottomMargin(MarginEdit(this, "txtBottomMargin")),
      cmdOk(new QPushButton("Ok", this)),
      cmdCancel(new QPushButton("Cancel", this)),
      cmdPrinter(new QPushButton("&Printer", this)),
      pnlMiniature(new QWidget(this)),
      pnlShadow(new QFrame(pnlMiniature)),
      pnlMargins(nullptr) {
    setWindowTitle("Page Setup");
    pnlMiniature->setFixedSize(kMiniatureWidth, kMiniatureHeight);
    pnlShadow->setAutoFillBackground(true);
    pnlShadow->setPalette(QPalette(Qt::gray));
    // Made after pnlShadow, so as the later sibling it paints over the shadow.
    pnlPaper = new QFrame(pnlMiniature);
    pnlPaper->setAutoFillBackground(true);
    pnlPaper->setPalette(QPalette(Qt::white));
    pnlPaper->setFrameShape(QFrame::Box);
    pnlMargins = new MarginRect(pnlPaper);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlMiniature);
    auto* paper = new QGroupBox("Paper", this);
    auto* paperForm = new QFormLayout(paper);
    paperForm->addRow("Si&ze:", cbSize);
    paperForm->addRow("&Source:", cbSource);
    auto* orientation = new QGroupBox("Orientation", this);
    auto* orientationLayout = new QVBoxLayout(orientation);
    orientationLayout->addWidget(rdoPortrait);
    orientationLayout->addWidget(rdoLandscape);
    rdoPortrait->setChecked(true);
    QGroupBox* margins =
        MarginGroup(this, "Margins (Inches)", txtLeftMargin, txtTopMargin, txtRightMargin, txtBottomMargin);
    auto* groups = new QHBoxLayout;
    groups->addWidget(paper);
    groups->addWidget(orientation);
    groups->addWidget(margins);
    layout->addLayout(groups);
    AddButtonRow(*layout, {cmdOk, cmdCancel, cmdPrinter});

    // FormCreate: the printer button needs a printer.
    cmdPrinter->setEnabled(PrinterPresent);
    setProperty("helpContext", kHelpContext);

    // field is a pointer to a Margins member, so one lambda serves all four edits: each value
    // SetUpMarginEdit reports lands in that field of WorkMargins and redraws the miniature.
    const auto follow = [this](QLineEdit* edit, float Margins::*field) {
        SetUpMarginEdit(*edit, [this, field](float value) {
            WorkMargins.*field = value;
            DrawMiniature();
        });
    };
    follow(txtLeftMargin, &Margins::left);
    follow(txtRightMargin, &Margins::right);
    follow(txtTopMargin, &Margins::top);
    follow(txtBottomMargin, &Margins::bottom);
    // activated and clicked fire only on user action, so the setCurrentIndex and setChecked calls
    // in FillPrinterLists send nothing to the printer.
    connect(cbSize, &QComboBox::activated, this, [this] { cbSizeChange(); });
    connect(cbSource, &QComboBox::activated, this, [this] { cbSourceChange(); });
    connect(rdoPortrait, &QRadioButton::clicked, this, [this] { OrientationClick(); });
    connect(rdoLandscape, &QRadioButton::clicked, this, [this] { OrientationClick(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    // Cancel only rejects, leaving PageSetupAccepted false so PageSetup restores the printer.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrinter, &QPushButton::clicked, this, [this] { cmdPrinterClick(); });
}

bool TfrmRYXPS::PageSetup(float& left, float& right, float& top, float& bottom) {
    // Reset so that closing the window without Ok counts as a cancel.
    PageSetupAccepted = false;
    WorkMargins = passedMargins_ = Margins{left, right, top, bottom};
    FormShow();
    forms::ExecAbove(*this);
    // On Ok the caller's four floats take the edited values; otherwise they are left as passed.
    if (PageSetupAccepted) {
        left = WorkMargins.left;
        right = WorkMargins.right;
        top = WorkMargins.top;
        bottom = WorkMargins.bottom;
        return true;
    }
    RestorePrinter();
    WorkMargins = passedMargins_;
    return false;
}

// SavedPrinterSettings is reread by every FillPrinterLists, so after the Printer button a cancel
// restores the settings read after that dialog, not those from the start.
void TfrmRYXPS::RestorePrinter() {
    if (!PrinterPresent) return;
    // Each step only when the one before it worked; the orientation's failure is of no consequence.
    if (!win::SetPrinterPaper(SavedPrinterSettings.paper)) return;
    if (!win::SetPrinterSource(SavedPrinterSettings.source)) return;
    win::SetPrinterOrientation(SavedPrinterSettings.orientation);
}

void TfrmRYXPS::FormShow() {
    const auto show = [](QLineEdit* edit, float value) {
        // %1.3g keeps three significant digits: 1 shows as 1, 0.3333 as 0.333 and 1.25 as 1.25.
        edit->setText(QString::asprintf("%1.3g", static_cast<double>(value)));
    };
    show(txtLeftMargin, WorkMargins.left);
    show(txtRightMargin, WorkMargins.right);
    show(txtTopMargin, WorkMargins.top);
    show(txtBottomMargin, WorkMargins.bottom);
    FillPrinterLists();
    DrawMiniature();
}

void TfrmRYXPS::FillPrinterLists() {
    cbSize->clear();
    cbSource->clear();
    const std::vector<std::string> papers =
        PrinterPresent ? win::PrinterPaperNames() : std::vector<std::string>();
    const std::vector<std::string> sources =
        PrinterPresent ? win::PrinterSourceNames() : std::vector<std::string>();
    // When there is no printer or either list is empty, each list gets one fallback entry, so
    // index 0 selected below exists; the saved settings become paper 0, source 0, portrait.
    if (papers.empty() || sources.empty()) {
        cbSize->addItem("A4 210x297mm");
        cbSource->addItem("Default");
        SavedPrinterSettings = {0, 0, win::kOrientationPortrait};
    } else {
        for (const std::string& name : papers) cbSize->addItem(win::FromAnsi(name));
        for (const std::string& name : sources) cbSource->addItem(win::FromAnsi(name));
        // The printer's current indexes, which select the matching names below and are what
        // RestorePrinter puts back.
        SavedPrinterSettings = {win::PrinterPaperIndex(), win::PrinterSourceIndex(),
                                win::PrinterOrientation()};
    }
    cbSize->setCurrentIndex(SavedPrinterSettings.paper);
    cbSource->setCurrentIndex(SavedPrinterSettings.source);
    (SavedPrinterSettings.orientation == win::kOrientationLandscape ? rdoLandscape : rdoPortrait)
        ->setChecked(true);
}

QSizeF TfrmRYXPS::PaperInches() const {
    double width = 0;
    double height = 0;
    // The printer's own size wins when it answers; otherwise the fallback size is used, oriented
    // by the radio buttons.
    if (PrinterPresent && win::PrinterPageInches(width, height)) return {width, height};
    if (rdoLandscape->isChecked()) return {kNoPrinterLong, kNoPrinterShort};
    return {kNoPrinterShort, kNoPrinterLong};
}

void TfrmRYXPS::cbSizeChange() {
    // Orientation is sent again only when the printer took the new paper.
    if (PrinterPresent && win::SetPrinterPaper(cbSize->currentIndex())) {
        win::SetPrinterOrientation(rdoLandscape->isChecked() ? win::kOrientationLandscape
                                                             : win::kOrientationPortrait);
    }
    DrawMiniature();
}

void TfrmRYXPS::cbSourceChange() {
    // Unlike paper and orientation, a source change does not redraw the miniature.
    if (PrinterPresent) win::SetPrinterSource(cbSource->currentIndex());
}

void TfrmRYXPS::OrientationClick() {
    if (PrinterPresent) {
        win::SetPrinterOrientation(rdoLandscape->isChecked() ? win::kOrientationLandscape
                                                             : win::kOrientationPortrait);
    }
    DrawMiniature();
}

void TfrmRYXPS::DrawMiniature() {
    const QSizeF paper = PaperInches();
    const bool portraitShape = paper.height() > paper.width();
    QRect panel;
    if (portraitShape) {
        // Portrait 8.5 x 11: width = Nearest(8.5 / 11 x 150) = 116, centred at x = (346 - 116) / 2
        // = 115, y = 5, giving 116 x 150.
        const int width = Nearest(paper.width() / paper.height() * kPaperPixels);
        panel = QRect((kMiniatureWidth - width) / 2, 5, width, kPaperPixels);
    } else {
        // Landscape 11 x 8.5: height 116, x = Nearest(173 - 75) = 98 so the 150-pixel width is
        // centred, and y = (160 - 116) / 2 = 22.
        const int height = Nearest(paper.height() / paper.width() * kPaperPixels);
        panel =
            QRect(Nearest(kMiniatureWidth * 0.5 - 75), (kMiniatureHeight - height) / 2, kPaperPixels, height);
    }
    pnlPaper->setGeometry(panel);
    pnlShadow->setGeometry(panel.translated(kShadowOffset, kShadowOffset));
    // Pixels per inch along each side: 116 x 150 over 8.5 x 11 gives about 13.65 and 13.64, so
    // 1-inch margins give an 89 x 123 rectangle at (14, 14).
    const double across = panel.width() / paper.width();
    const double down = panel.height() / paper.height();
    int width = Nearest(across * (paper.width() - WorkMargins.left - WorkMargins.right));
    int height = Nearest(down * (paper.height() - WorkMargins.top - WorkMargins.bottom));
    // In portrait, a margin area under 2 pixels, negatives included, is drawn 4 pixels wide; in
    // landscape, std::max below turns negatives into 0.
    if (portraitShape && width < 2) width = 4;
    if (portraitShape && height < 2) height = 4;
    pnlMargins->setGeometry(Nearest(WorkMargins.left * across), Nearest(WorkMargins.top * down),
                            std::max(width, 0), std::max(height, 0));
    pnlMargins->update();
}

void TfrmRYXPS::cmdPrinterClick() {
    win::ShowPrinterDialog(this);
    // Reread the lists and saved settings, as the Printer dialog may have changed the printer.
    FillPrinterLists();
    DrawMiniature();
}

void TfrmRYXPS::cmdOkClick() {
    const QSizeF paper = PaperInches();
    // At least 0.1 inch must stay between opposite margins: on 8.5-inch paper, left 4.2 and right
    // 4.25 give 8.55 > 8.5 and are refused.
    if (WorkMargins.left + WorkMargins.right + 0.1 > paper.width() ||
        WorkMargins.top + WorkMargins.bottom + 0.1 > paper.height()) {
        ShowDialog("The margins overlap or they are off the paper.\nEnter a different margin size.",
                   DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
        // The dialog stays open with focus on the left margin.
        txtLeftMargin->setFocus();
        return;
    }
    PageSetupAccepted = true;
    accept();
}

TfrmRYXPS& frmRYXPS() {
    // Made on first call with no parent and never deleted.
    static TfrmRYXPS* form = new TfrmRYXPS;
    return *form;
}

}  // namespace writer
