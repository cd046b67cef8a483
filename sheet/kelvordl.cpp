#include "sheet/kelvordl.h"

#include <QCoreApplication>
#include <QPushButton>

#include "platform/forms/message_form.h"
#include "sheet/help_key.h"

namespace sheet {
namespace {

using forms::TfrmDialog;

constexpr int kLabelMargin = 96;
constexpr int kButtonsAboveBottom = 55;  // from the bottom of the whole window, frame and caption included

// The form is laid out while other messages keep being served, so a repaint or timer due meanwhile
// is not held up by the dialog.
void LetPendingMessagesRun() {
    QCoreApplication::processEvents();
}

void ShowDefaults(TfrmDialog& form, DialogButtons defaults) {
    for (DialogButtons button : TfrmDialog::PlacingOrder()) {
        QPushButton* push = form.Button(button);
        push->setDown(false);
        QFont font = push->font();
        font.setBold(false);
        push->setFont(font);
    }
    for (DialogButtons button : TfrmDialog::DefaultOrder()) {
        if (!Has(defaults, button)) continue;
        QFont font = form.Button(button)->font();
        font.setBold(true);
        form.Button(button)->setFont(font);
    }
}

// Without a default, Enter answers None rather than whatever an earlier question's default was.
DialogResult DefaultResultOf(DialogButtons defaults) {
    DialogResult result = DialogResult::None;
    for (DialogButtons button : TfrmDialog::DefaultOrder())
        if (Has(defaults, button)) result = TfrmDialog::ResultOf(button);
    return result;
}

}  // namespace

TfrmDialog& frmDialog() {
    TfrmDialog& form = TfrmDialog::Shared(forms::DialogVariant::Spreadsheet);
    // F1 is the Help button's topic, as the question being asked set it.
    static const bool helpKeyBound = [&form] {
        BindHelpKey(form, [&form] { return form.helpContext; });
        return true;
    }();
    (void)helpKeyBound;
    return form;
}

DialogResult ShowDialog(std::string_view text, DialogKind kind, DialogButtons buttons, int helpContext,
                        DialogButtons defaults) {
    TfrmDialog& form = frmDialog();
    form.closedByButton = false;
    LetPendingMessagesRun();
    form.HideButtonsAndIcons();
    form.SetFormWidth(TfrmDialog::FormWidthFor(0));
    LetPendingMessagesRun();
    LetPendingMessagesRun();
    form.helpContext = helpContext;

    form.ShowKind(kind);
    form.dlgLabel->SetText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    LetPendingMessagesRun();
    form.dlgLabel->AutoSize();
    LetPendingMessagesRun();

    form.SetFormWidth(TfrmDialog::FormWidthFor(TfrmDialog::CountButtons(buttons)));
    LetPendingMessagesRun();
    form.SetClientHeight(TfrmDialog::ClientHeightFor(form.dlgLabel->height()));
    LetPendingMessagesRun();
    if (form.FormWidth() < form.dlgLabel->width() + kLabelMargin)
        form.SetFormWidth(form.dlgLabel->width() + kLabelMargin);
    LetPendingMessagesRun();

    form.PlaceButtons(buttons, form.FormHeight() - kButtonsAboveBottom);
    ShowDefaults(form, defaults);
    form.defaultResult = DefaultResultOf(defaults);
    return form.Execute();
}

}  // namespace sheet
