/*
 * Lays out and runs the writer's one shared message form. Each call resets its buttons and icons,
 * sizes it to the text and the buttons, sets the default buttons and returns the form's result.
 */
#include "writer/kelvordl.h"

#include <QPushButton>

#include "platform/forms/message_form.h"

namespace writer {
namespace {

using forms::TfrmDialog;

constexpr int kLabelMargin = 122;  // the label's left 52 and 70 to the form's right edge

void SetDefaults(TfrmDialog& form, DialogButtons defaults) {
    // Clearing every button first keeps defaults from an earlier call from lingering. When several
    // buttons are asked for, the last one in DefaultOrder ends with the focus.
    for (DialogButtons button : TfrmDialog::PlacingOrder()) form.Button(button)->setDefault(false);
    for (DialogButtons button : TfrmDialog::DefaultOrder()) {
        if (!Has(defaults, button)) continue;
        form.Button(button)->setDefault(true);
        form.Button(button)->setFocus();
    }
}

}  // namespace

TfrmDialog& frmDialog() {
    return TfrmDialog::Shared(forms::DialogVariant::Writer);
}

DialogResult ShowDialog(std::string_view text, DialogKind kind, DialogButtons buttons, int helpContext,
                        DialogButtons defaults) {
    TfrmDialog& form = frmDialog();
    form.closedByButton = false;
    form.HideButtonsAndIcons();
    form.SetFormWidth(TfrmDialog::FormWidthFor(0));
    // The label is shrunk to width 1 so that AutoSize sizes it from the new text alone, not from
    // the width of the previous message.
    form.dlgLabel->resize(1, form.dlgLabel->height());
    form.helpContext = helpContext;

    form.ShowKind(kind);
    form.SetLabelText(text);
    form.dlgLabel->AutoSize();

    form.SetFormWidth(TfrmDialog::FormWidthFor(TfrmDialog::CountButtons(buttons)));
    const int labelHeight = form.dlgLabel->height();
    form.SetClientHeight(TfrmDialog::ClientHeightFor(labelHeight));
    // The form grows past the width its buttons need only when the label plus its 122 of margin is
    // wider.
    if (form.FormWidth() < form.dlgLabel->width() + kLabelMargin)
        form.SetFormWidth(form.dlgLabel->width() + kLabelMargin);
    // The text is centred in what the label is given.
    form.dlgLabel->resize(form.FormWidth() - kLabelMargin, labelHeight);

    form.PlaceButtons(buttons, form.ClientHeight() - 28);
    // Only the low byte of defaults is passed on.
    SetDefaults(form, static_cast<DialogButtons>(static_cast<std::uint16_t>(defaults) & 0xFF));
    return form.Execute();
}

void ShowInfoDialog(std::string_view text) {
    // Only an OK button, which is also the default, and help context 0, the contents.
    ShowDialog(text, DialogKind::Information, DialogButtons::OK, 0, DialogButtons::OK);
}

void ShowErrorDialog(std::string_view text) {
    ShowDialog(text, DialogKind::Error, DialogButtons::OK, 0, DialogButtons::OK);
}

}  // namespace writer
