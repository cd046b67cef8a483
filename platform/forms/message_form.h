// TfrmDialog: the form of the programs' message dialogs. One class serves both programs: the writer's
// form has plain push buttons, whose letters answer as in the system's message boxes (OK and Cancel
// have Enter and Esc), and a centred label; the spreadsheet's has picture buttons with accelerators,
// a plain left-aligned label, and answers Enter with its default result. The programs'
// ShowDialog routines lay it out; the form keeps the state of the running dialog.
#pragma once

#include <QDialog>
#include <array>
#include <string_view>

#include "platform/forms/dialog_label.h"
#include "platform/forms/dialog_types.h"

class QPushButton;
class QToolButton;

namespace forms {

enum class DialogVariant { Writer, Spreadsheet };

class TfrmDialog : public QDialog {
    Q_OBJECT

  public:
    // The window frame around the client area: the form's width and height count it, as the
    // original window's did, while Qt sizes the client area alone.
    static constexpr int kFrameWidth = 4;
    static constexpr int kCaptionHeight = 19;
    static constexpr int kDesignClientWidth = 267;
    static constexpr int kDesignClientHeight = 71;

    explicit TfrmDialog(DialogVariant variant);
    // The program's single form of a variant, made on first use and deleted when the application
    // ends (not owned by the caller).
    static TfrmDialog& Shared(DialogVariant variant);

    // The laying out that both programs share: the form is 275 pixels wide for fewer than three
    // buttons, else 100 pixels a button and 8; the client area is 71 high for one line of text,
    // else the label's height and 58.
    static int FormWidthFor(int buttonCount);
    static int ClientHeightFor(int labelHeight);

    int FormWidth() const { return width() + 2 * kFrameWidth; }
    void SetFormWidth(int formWidth);
    int FormHeight() const { return height() + kCaptionHeight + 2 * kFrameWidth; }
    int ClientHeight() const { return height(); }
    void SetClientHeight(int clientHeight);

    // The push button of one button bit (Help included), null for a bit without one; owned by the form.
    QPushButton* Button(DialogButtons button) const;
    // The buttons in the order in which they are placed: OK, Yes, No, Retry, Abort, All, Cancel, Help.
    static const std::array<DialogButtons, 8>& PlacingOrder();
    // The buttons that can be default, in the order in which the programs look at them: OK, Yes,
    // Cancel, No, Abort, Retry, All.
    static const std::array<DialogButtons, 7>& DefaultOrder();
    // The result that pressing a button gives (None for Help, which does not close).
    static DialogResult ResultOf(DialogButtons button);
    static int CountButtons(DialogButtons buttons);
    // Places and shows the buttons of the set in the placing order: the k-th at left k x step - 45,
    // step being the form's width / (n + 1) rounded half to even.
    void PlaceButtons(DialogButtons buttons, int top);
    // Text is Windows-1252.
    void SetLabelText(std::string_view text);

    void HideButtonsAndIcons();
    // Shows the icon and caption of kind; an unknown kind shows no icon and keeps the caption.
    void ShowKind(DialogKind kind);
    // Centres the form on the screen, runs it modally and answers the result.
    DialogResult Execute();

    // The components, children owned by the form.
    DialogLabel* dlgLabel;
    QToolButton* expInfo;
    QToolButton* expConf;
    QToolButton* expError;
    QToolButton* expWarn;
    QPushButton* cmdYes;
    QPushButton* cmdNo;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdAbort;
    QPushButton* cmdRetry;
    QPushButton* cmdAll;
    QPushButton* cmdHelp;

    // State of the running dialog.
    DialogResult result = DialogResult::None;
    bool closedByButton = false;
    int helpContext = 0;
    // The spreadsheet's answer to Enter.
    DialogResult defaultResult = DialogResult::None;

  signals:
    // Sent from the modal loop once the dialog is up; tests answer the dialog from here.
    void Opened();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPushButton* MakeButton(DialogButtons button, const char* name);
    QToolButton* MakeIcon(int standardPixmap);
    void CloseWith(DialogResult buttonResult);
    void cmdHelpClick();
    bool FormKeyPress(int key);
    bool PressAccelerator(const QKeyEvent& event);

    DialogVariant variant_;
};

}  // namespace forms
