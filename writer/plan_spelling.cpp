#include "writer/plan_spelling.h"

#include <string>

#include "platform/win/qt_text.h"
#include "writer/dicfrm.h"
#include "writer/globals.h"
#include "writer/held_view.h"
#include "writer/kelvordl.h"

namespace writer {
namespace {

// The plan is read-only while the check starts.
constexpr long kReadOnly = 1;

}  // namespace

void PlanSpelling::SetDictionaries() {
    // Named in the data folder, where the installation keeps the words of its own texts.
    Spell.SetStandardDictionary(DataDir + "british.vtd");
    Spell.SetCustomDictionary("custom.dic");
}

void PlanSpelling::cmdSpellClick(PlanControl& plan) {
    try {
        Check(plan);
    } catch (const std::exception&) {
        ShowErrorDialog("An error occurred while checking the spelling.");
    }
    plan.Set("WriteProtect", 0);
}

void PlanSpelling::Check(PlanControl& plan) {
    plan.Set("WriteProtect", kReadOnly);
    long base = plan.Get("SelStart");
    const long start = base;
    const long length = plan.Get("SelLength");
    const long scroll = plan.Get("ScrollVert");
    std::string text;
    if (length == 0) {
        // The whole text is selected to be read, unseen: the view is not moved to its end and back.
        const HeldView held(plan);
        plan.Set("SelStart", 0);
        plan.Set("SelLength", plan.Get("TextLength"));
        text = plan.GetText("SelText");
        base = 0;
    } else {
        text = plan.GetText("SelText");
    }
    Spell.SetCheckText(text);
    win::SHORT result = Spell.ResultCode();
    for (;;) {
        if (result >= 0) {
            plan.Set("WriteProtect", 0);
            // The last word asked about may still be selected, and a start behind a selection is
            // refused: the selection is collapsed before the user's own is put back.
            plan.Set("SelLength", 0);
            plan.Set("SelStart", start);
            plan.Set("SelLength", length);
            plan.Set("ScrollVert", scroll);
            ShowDialog("The spelling check is complete", DialogKind::Information, DialogButtons::OK, 0,
                       DialogButtons::OK);
            return;
        }
        if (result == spell::kResultMisspelled) {
            if (!AskAbout(plan, base)) return;
        } else if (result != spell::kResultGoOn) {
            ShowInfoDialog("An error occurred when checking: " + std::to_string(result));
            return;
        }
        result = Spell.ResumeCheck();
    }
}

bool PlanSpelling::AskAbout(PlanControl& plan, long base) {
    plan.Set("WriteProtect", 0);
    plan.Set("SelLength", 0);
    plan.Set("SelStart", base + Spell.WordOffset());
    plan.Set("SelLength", static_cast<long>(Spell.MisspelledWord().size()));
    // The writer's notes are hidden text, guidance that is never printed: their words are not asked about.
    if (plan.Get("FontHidden") != 0) return true;

    TfrmDic& dialog = frmDic();
    dialog.txtWrong->setText(win::FromAnsi(Spell.MisspelledWord()));
    dialog.lstSuggestions->clear();
    dialog.txtRight->clear();
    const win::SHORT count = Spell.SuggestionCount();
    for (win::SHORT index = 1; index <= count; ++index)
        dialog.lstSuggestions->addItem(win::FromAnsi(Spell.Suggestion(index)));
    if (count > 0) dialog.txtRight->setText(win::FromAnsi(Spell.Suggestion(1)));

    switch (dialog.ShowModal()) {
        case kSpellChange:
            Spell.SetReplacementWord(win::ToAnsi(dialog.txtRight->text()));
            plan.SetText("SelText", Spell.ReplacementWord());
            plan.Set("FontColor", 0);
            plan.Set("HTag", 0);
            Spell.SetReplaceLastWord(1);
            break;
        case kSpellIgnoreAll:
            Spell.SetAddToCommonIRList(spell::kIgnoreForCheck);
            break;
        case kSpellAdd:
            Spell.SetMember95(spell::kCustomDictionaryIndex, spell::kAddLastWord);
            break;
        case kSpellCancel:
            return false;
        default:
            break;
    }
    return true;
}

}  // namespace writer
