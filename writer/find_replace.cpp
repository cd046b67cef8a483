#include "writer/find_replace.h"

#include "platform/win/qt_text.h"
#include "writer/kelvordl.h"

namespace writer {
namespace {

// Repainting is held off while the search moves the selection about.
constexpr long kNoRepaint = 2;

// Puts the write protection back however the command ends.
class NoRepaint {
  public:
    explicit NoRepaint(PlanControl& plan) : plan_(plan) { plan_.Set("WriteProtect", kNoRepaint); }
    ~NoRepaint() { plan_.Set("WriteProtect", 0); }
    NoRepaint(const NoRepaint&) = delete;
    NoRepaint& operator=(const NoRepaint&) = delete;

  private:
    PlanControl& plan_;
};

// Every replacement of one command is undone at once, however the command ends.
class OneUndoStep {
  public:
    explicit OneUndoStep(PlanControl& plan) : plan_(plan) { plan_.UndoGroup(true); }
    ~OneUndoStep() { plan_.UndoGroup(false); }
    OneUndoStep(const OneUndoStep&) = delete;
    OneUndoStep& operator=(const OneUndoStep&) = delete;

  private:
    PlanControl& plan_;
};

void ShowNoMore(const char* text) {
    ShowDialog(text, DialogKind::Information, DialogButtons::OK, 0, DialogButtons::OK);
}

}  // namespace

PlanSearch::PlanSearch(QWidget* owner, PlanControl& plan, QWidget* planWidget)
    : dlgFind(new forms::TFindDialog(owner, false)),
      dlgReplace(new forms::TFindDialog(owner, true)),
      plan_(plan),
      planWidget_(planWidget) {
    // Downwards only, with the match-case choice.
    for (forms::TFindDialog* dialog : {dlgFind, dlgReplace})
        dialog->SetOptions(forms::frDown | forms::frHideUpDown | forms::frHideWholeWord);
    dlgFind->OnFind = [this] { dlgFindFind(); };
    dlgReplace->OnFind = [this] { dlgReplaceFind(); };
    dlgReplace->OnReplace = [this] { dlgReplaceReplace(); };
}

void PlanSearch::cmdFindClick() {
    dlgFind->Execute();
}

void PlanSearch::mnuReplaceClick() {
    dlgReplace->Execute();
}

std::int32_t PlanSearch::SearchFrom(forms::TFindDialog& dialog, long from) {
    plan_.Set("SelLength", 0);
    plan_.Set("SelStart", from);
    const unsigned options = dialog.Options();
    return plan_.FindPhrase(win::ToAnsi(dialog.FindText()), (options & forms::frDown) != 0,
                            (options & forms::frMatchCase) != 0);
}

bool PlanSearch::FindAndSelect(forms::TFindDialog& dialog) {
    const std::int32_t found = SearchFrom(dialog, plan_.Get("SelStart") + 1);
    if (found == kPhraseNotFound) return false;
    plan_.Set("SelStart", found);
    plan_.Set("SelLength", static_cast<long>(win::ToAnsi(dialog.FindText()).size()));
    return true;
}

void PlanSearch::EndSearch(forms::TFindDialog& dialog, long start) {
    plan_.Set("SelStart", start);
    dialog.CloseDialog();
    plan_.Set("WriteProtect", 0);
    planWidget_->setFocus();
}

void PlanSearch::FindNext(forms::TFindDialog& dialog) {
    NoRepaint guard(plan_);
    const long start = plan_.Get("SelStart");
    if (dialog.FindText().isEmpty()) return;
    if (!FindAndSelect(dialog)) {
        ShowNoMore("No more matches");
        EndSearch(dialog, start);
        return;
    }
    dialog.activateWindow();
}

void PlanSearch::dlgReplaceReplace() {
    NoRepaint guard(plan_);
    if ((dlgReplace->Options() & forms::frReplaceAll) != 0)
        ReplaceAll();
    else
        Replace();
}

void PlanSearch::Replace() {
    const long start = plan_.Get("SelStart");
    const QString selected = win::FromAnsi(plan_.GetText("SelText"));
    // The selection is replaced when it matches in any case, whatever the match-case choice.
    if (selected.compare(dlgReplace->FindText(), Qt::CaseInsensitive) == 0)
        plan_.SetText("SelText", win::ToAnsi(dlgReplace->ReplaceText()));
    if (!FindAndSelect(*dlgReplace)) {
        plan_.Set("SelLength", 0);
        ShowNoMore("No more matches");
        EndSearch(*dlgReplace, start);
        return;
    }
    dlgReplace->activateWindow();
}

void PlanSearch::ReplaceAll() {
    const long start = plan_.Get("SelStart");
    const long length = static_cast<long>(win::ToAnsi(dlgReplace->FindText()).size());
    const std::string replacement = win::ToAnsi(dlgReplace->ReplaceText());
    // Each search starts right after the text put in last, so a match at the very start of the plan
    // is replaced too, and a replacement that holds the search text is never searched again.
    std::int32_t found = SearchFrom(*dlgReplace, 0);
    if (found == kPhraseNotFound) ShowNoMore("No matches found");
    OneUndoStep step(plan_);
    while (found != kPhraseNotFound) {
        plan_.Set("SelStart", found);
        plan_.Set("SelLength", length);
        plan_.SetText("SelText", replacement);
        found = SearchFrom(*dlgReplace, found + static_cast<long>(replacement.size()));
    }
    EndSearch(*dlgReplace, start);
}

}  // namespace writer
