// The spelling check of the plan: the selection (or the whole plan) handed to the spell-check
// control, each misspelt word selected in the plan and put to the user in the spelling dialog.
// Qt-side header.
#pragma once

#include "platform/spell/vsspell.h"
#include "writer/plan_control.h"

namespace writer {

class PlanSpelling {
  public:
    PlanSpelling() = default;
    PlanSpelling(const PlanSpelling&) = delete;
    PlanSpelling& operator=(const PlanSpelling&) = delete;

    // The dictionaries the writer checks with, set when the editor is first shown.
    void SetDictionaries();
    void cmdSpellClick(PlanControl& plan);

    spell::TVSSpell Spell;

  private:
    // Runs the check to its end, to Cancel or to an error code of the control.
    void Check(PlanControl& plan);
    // Puts the misspelt word to the user; false when the check is to end.
    bool AskAbout(PlanControl& plan, long base);
};

}  // namespace writer
