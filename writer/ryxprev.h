// "Print Preview": one page of the plan at a time, rendered by the control's print functions into
// an image of the paper's size, with paging, three zooms, page setup and printing. Qt-side header.
#pragma once

#include <QActionGroup>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>

#include "writer/globals.h"
#include "writer/plan_control.h"
#include "writer/plan_printing.h"

class QAction;
class QEventLoop;

namespace writer {

class TfrmRYXPrev : public QMainWindow {
  public:
    TfrmRYXPrev();
    ~TfrmRYXPrev() override;

    // Runs the preview modally on control; text width, text height and the four margins are in
    // inches and get the values the preview's page setup left.
    void PrintPreview(PlanControl& control, float& textWidth, float& textHeight, float& bottom, float& top,
                      float& right, float& left);

    void FormShow();
    void LayoutPreviewPage();
    void RenderPreviewPage();
    void UpdatePageButtons();
    void ZoomToFit();
    void Zoom100();
    void ZoomPageWidth();
    void GoToPage(int page);
    void PageSetupClick();
    void PrintClick();

    // Whether the preview was closed by its Print command: the caller prints the plan next.
    bool PrintRequested() const { return printRequested_; }

    QAction* cmdPrint;
    QAction* cmdPageSetup;
    QAction* cmdZoomFit;
    QAction* cmdZoom100;
    QAction* cmdZoomWidth;
    QAction* cmdFirst;
    QAction* cmdPrevious;
    QAction* cmdNext;
    QAction* cmdLast;
    QAction* cmdClose;
    QAction* mnuZoomFit;
    QAction* mnuZoom100;
    QAction* mnuZoomWidth;
    QAction* mnuFirst;
    QAction* mnuPrevious;
    QAction* mnuNext;
    QAction* mnuLast;
    QLabel* pnlPage;
    QScrollArea* ScrollBox1;
    QWidget* pnlInner;
    QLabel* imgPreview;
    QImage imgPrint;  // the full-size page

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildTools();
    void BuildMenus();
    void ShowZoom(QAction* button, QAction* item);
    void ApplyZoom();
    void SizePrintImage();

    PlanControl* PreviewControl = nullptr;
    struct {
        float textWidth = 0;
        float textHeight = 0;
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;
    } PreviewMargins;
    double PaperWidthIn = 7.79;
    double PaperHeightIn = 11.24;
    double aspect_ = 7.79 / 11.24;
    QActionGroup* zoomGroup_;
    QEventLoop* loop_ = nullptr;
    bool printRequested_ = false;
};

// The single preview window, made on first use and kept for the life of the program (not owned).
TfrmRYXPrev& frmRYXPrev();

}  // namespace writer
