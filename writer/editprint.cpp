// The editor's find and replace, spelling, printing, preview, printer set-up and page set-up
// commands, bound to their menu items, tool-bar buttons and keys.
#include <QAction>

#include "platform/win/printer_setup.h"
#include "writer/editfrm.h"
#include "writer/kelvordl.h"
#include "writer/ryxpage.h"
#include "writer/ryxprev.h"

namespace writer {

// Binds every QAction child carrying each name to its handler, so a menu item and a tool-bar
// button with different names run one command. A name with no action binds nothing, and each
// further call adds another connection to the same actions.
void TfrmEdit::ConnectPrintAndSearch() {
    const auto bind = [this](const char* name, void (TfrmEdit::*handler)()) {
        for (QAction* action : findChildren<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    bind("mnuFind", &TfrmEdit::cmdFindClick);
    bind("cmdFind", &TfrmEdit::cmdFindClick);
    bind("mnuReplace", &TfrmEdit::mnuReplaceClick);
    bind("SpellCheck1", &TfrmEdit::cmdSpellClick);
    bind("cmdSpell", &TfrmEdit::cmdSpellClick);
    bind("PrintPlan1", &TfrmEdit::cmdPrintClick);
    bind("cmdPrintAll", &TfrmEdit::cmdPrintClick);
    bind("cmdPrint", &TfrmEdit::cmdPrintClick);
    bind("Preview1", &TfrmEdit::Preview1Click);
    bind("cmdprev", &TfrmEdit::Preview1Click);
    bind("PrinterSetup1", &TfrmEdit::PrinterSetup1Click);
    bind("mnuPageSetup", &TfrmEdit::mnuPageSetupClick);
    // findChild returns a single action, so only one action of each name gets the shortcut.
    if (QAction* find = findChild<QAction*>("mnuFind")) find->setShortcut(QKeySequence("Ctrl+F"));
    if (QAction* spell = findChild<QAction*>("SpellCheck1")) spell->setShortcut(Qt::Key_F9);
}

void TfrmEdit::cmdFindClick() {
    search_->cmdFindClick();
}

void TfrmEdit::mnuReplaceClick() {
    search_->mnuReplaceClick();
}

void TfrmEdit::cmdSpellClick() {
    spelling_->cmdSpellClick(*plan_);
}

void TfrmEdit::cmdPrintClick() {
    // Printing, and the preview below, do nothing while PrinterPresent is false.
    if (PrinterPresent) printing_->cmdPrintClick();
}

void TfrmEdit::Preview1Click() {
    if (!PrinterPresent) return;
    PrintingToPaper = false;
    // A failing preview only shows the error: the page is still laid out again and the preview's
    // print request is still checked afterwards.
    try {
        frmRYXPrev().PrintPreview(*plan_, TextWidthIn, TextHeightIn, MarginB, MarginT, MarginR, MarginL);
    } catch (const std::exception&) {
        ShowErrorDialog("An error occurred when print previewing.");
    }
    LayoutPage();
    // A print asked for from the preview goes through cmdPrintClick, so it is refused the same way
    // when no printer is present.
    if (frmRYXPrev().PrintRequested()) cmdPrintClick();
}

void TfrmEdit::PrinterSetup1Click() {
    win::ShowPrinterDialog(this);
    // The page is laid out again after the dialog, whether or not the printer or margins changed.
    LayoutPage();
}

void TfrmEdit::mnuPageSetupClick() {
    frmRYXPS().PageSetup(MarginL, MarginR, MarginT, MarginB);
    LayoutPage();
}

}  // namespace writer
