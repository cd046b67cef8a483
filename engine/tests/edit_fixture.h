// A control with its offscreen window and a call context on its document, for the editing tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/call_context.h"
#include "engine/document.h"
#include "engine/edit_text.h"
#include "engine/engine_errors.h"
#include "engine/par_replace.h"
#include "engine/par_split.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"

class EditTest : public testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        ContextRelease(&ctx);
        EngineErrorIndex = 0;
    }
    // A fresh control and document, for each case of a table.
    void Reset() {
        ContextRelease(&ctx);
        control.Remake();
        EngineErrorIndex = 0;
        ContextFromCtrl(&ctx, control.get());
    }

    RYXTEXT* Doc() { return ctx.document; }
    ParRecord* Par(int index) { return DocPar(Doc(), index); }

    void Caret(int par, int offset) { Select(par, offset, par, offset); }
    void Select(int p1, int o1, int p2, int o2) {
        Doc()->selStart = Doc()->selAnchor = TextPos{p1, o1, 0};
        Doc()->selEnd = Doc()->cursor = TextPos{p2, o2, 0};
    }
    void Type(const char* text) { InsertText(&ctx, text, kReplaceAll, kInsert, nullptr); }

    // Fills the document with these paragraphs, typed in and split as a user would.
    void Load(const std::vector<std::string>& pars) {
        for (size_t i = 0; i < pars.size(); ++i) {
            const int index = static_cast<int>(i);
            if (i > 0) {
                ASSERT_EQ(SplitPar(&ctx, index - 1, POS_END), 0);
                Caret(index, 0);
            }
            Type(pars[i].c_str());
        }
    }
    std::vector<std::string> ParTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < Doc()->parCount; ++i) texts.emplace_back(Par(i)->text, Par(i)->length);
        return texts;
    }
    std::vector<::Run> Runs(const RunList& list) {
        std::vector<::Run> runs;
        for (std::uint32_t i = 0; i < list.count; ++i) runs.push_back(*DAAt<::Run>(&list, i));
        return runs;
    }

    std::vector<std::string> log;  // of test objects, which the document may destroy last
    CallContext ctx;
    SitedControl control;
};

inline bool operator==(const ::Run& a, const ::Run& b) {
    return a.value == b.value && a.end == b.end;
}
