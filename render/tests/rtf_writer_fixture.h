// Documents built through the engine's editing and format functions, written through a real memory
// stream and read back as text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/border.h"
#include "engine/char_format.h"
#include "engine/font_table_api.h"
#include "engine/par_format.h"
#include "engine/sel_format.h"
#include "engine/table_ops.h"
#include "engine/tests/edit_fixture.h"
#include "platform/win/global_memory.h"
#include "render/memory_stream.h"
#include "render/rtf_writer.h"
#include "render/text_writer.h"

class RtfWriterTest : public EditTest {
  protected:
    void TearDown() override {
        EditTest::TearDown();
        control.reset();  // objects log their release until the control is gone
    }
    // The range written through a memory stream: the text the block holds afterwards.
    std::string Write(int mask, TextPos from, TextPos to, int* result = nullptr) {
        win::HGLOBAL block = nullptr;
        int written = 0;
        {
            REAL2_RYXSTREAM stream(Doc(), nullptr, control.get(), control->GetHwnd(), nullptr, -1);
            stream.noLineBreaks = 1;  // the stream's own line breaks are its tests' business
            written = RYX2RTF(&stream, Doc(), &from, &to, mask);
            block = stream.block.handle;
        }
        if (result != nullptr) *result = written;
        return Take(block);
    }
    // The whole document, up to the end of its last paragraph's text.
    std::string WriteAll(int mask, int* result = nullptr) {
        const std::int32_t last = Doc()->parCount - 1;
        return Write(mask, {0, 0, 0}, {last, Par(last)->length, 0}, result);
    }
    // Font 0 as a document written elsewhere would have it.
    void ArialAsFontZero() {
        ASSERT_EQ(FontTablePutRecord(&ctx, 0, 2, 0, "Arial", 5, -13, 0, 0, 0, 0, 0, 0, 0), 0);
    }
    std::string WritePlain(int* result = nullptr) {
        win::HGLOBAL block = nullptr;
        int written = 0;
        {
            REAL2_RYXSTREAM stream(Doc(), nullptr, control.get(), control->GetHwnd(), nullptr, -1);
            stream.SetTxtFormat(1);
            written = WriteText(&stream, Doc());
            block = stream.block.handle;
        }
        if (result != nullptr) *result = written;
        return Take(block);
    }
    // Every paragraph value, two tab stops and a thick shadowed box for the selected paragraphs.
    void FormatSelectedParagraphs() {
        ParFormatValues values;
        values.alignment = 2;
        values.left = 24;
        values.right = 10;
        values.spaceBefore = 6;
        values.spaceAfter = 4;
        values.lineSpacing = 12;
        values.firstIndent = -8;
        values.tabStep = 40;
        SetSelParFormat(Doc(), values);
        AddSelTab(Doc(), 104, 1);
        AddSelTab(Doc(), 204, 2);
        SetSelBorder(Doc(), MakeBorderWord(kBorderSides, kBorderThick, 1));
    }
    // A table of two rows of two cells, "cell0" to "cell3", in front of the paragraph "after".
    void LoadTable() {
        Load({"after"});
        Caret(0, 0);
        ASSERT_EQ(TableInsert(&ctx, 2, 2), 0);
        for (int i = 0; i < 4; ++i) {
            Caret(i, 0);
            Type(("cell" + std::to_string(i)).c_str());
        }
    }
    static std::string Take(win::HGLOBAL block) {
        if (block == nullptr) return {};
        std::string text(static_cast<const char*>(win::GlobalLock(block)));
        win::GlobalUnlock(block);
        win::GlobalFree(block);
        return text;
    }
};
