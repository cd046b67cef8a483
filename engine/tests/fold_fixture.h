// The editing fixture with hidden text and objects that log their release.
#pragma once

#include <string>
#include <vector>

#include "engine/char_format.h"
#include "engine/font_record.h"
#include "engine/tests/edit_fixture.h"

class FoldTest : public EditTest {
  protected:
    // The objects log into `log` until the control is gone, so the control goes first.
    void TearDown() override {
        EditTest::TearDown();
        control.reset();
    }
    // Makes the characters from (p1, o1) to (p2, o2) hidden; what is typed afterwards is visible.
    void Hide(int p1, int o1, int p2, int o2) {
        Select(p1, o1, p2, o2);
        CurFontSetHidden(&ctx, kHiddenText);
        Caret(0, 0);
        CurFontSetHidden(&ctx, 0);
    }

    std::vector<std::string> log;
};
