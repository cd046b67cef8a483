/*
 * Tests character formatting: setters applied to a selection, or held as a pending format at a
 * bare caret until text is typed, and then read back. The usual round is Load, Select, a
 * CurFontSet call, GetSelFormat to re-read the selection, and ExportCurFormat to copy the result
 * into the engine block whose fields are checked. Other tests cover compacting the font table
 * (with the runs and undo records it renumbers), folding hidden text, the table's put and get
 * calls, the font dialog through a hook, and picking a screen font. The CharFormatTest helpers
 * read a character's font record through its paragraph's font runs.
 */
#include "engine/char_format.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine_block.h"
#include "engine/font_compact.h"
#include "engine/font_table.h"
#include "engine/font_table_api.h"
#include "engine/fragment_object.h"
#include "engine/par_objects.h"
#include "engine/tests/edit_fixture.h"
#include "engine/undo.h"
#include "platform/ole/bstr.h"
#include "platform/win/choose_font.h"

namespace {

// Points as the FontSize property reads them back.
int Points(int height) {
    // The sign of the height is dropped, so -16 and 16 read the same; adding 0.5 before the cast
    // rounds to the nearest point.
    return static_cast<int>(std::abs(height) * FontPointsPerPixel() + 0.5f);
}

class CharFormatTest : public EditTest {
  protected:
    // The run value at the offset is an index into the document's font table, which FontAt turns
    // into the record.
    const FontRecord& FontOf(int par, int offset) {
        return FontAt(Doc()->fonts, RunsValueAt(&Par(par)->fontRuns, offset));
    }
    EngineBlock& Block() { return control->Block(); }
    // Spans from offset 0 of the first paragraph to the end of the last one.
    void SelectAll() { Select(0, 0, Doc()->parCount - 1, Par(Doc()->parCount - 1)->length); }
    std::string CurrentFace() {
        ole::BSTR face = CurFontNameBstr(&ctx);
        // SysStringByteLen gives the length in bytes, which is the character count only because
        // the face is read as single-byte text.
        std::string text(reinterpret_cast<const char*>(face), ole::SysStringByteLen(face));
        ole::SysFreeString(face);
        return text;
    }
};

// Each case starts from a fresh "hello" and picks its block field through a member pointer. The
// expected values show how inputs are normalised: bold 5 and italic -1 both read 1, underline -1
// reads 1024, anything below -1 reads 0, and shadow and raise values pass through unchanged.
TEST_F(CharFormatTest, SettersChangeTheSelectionAndReadBack) {
    struct Case {
        const char* name;
        void (*set)(CallContext*, std::int32_t);
        std::int32_t value;
        std::int32_t EngineBlock::*field;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"bold", CurFontSetBold, 5, &EngineBlock::fontBold, 1},
        {"italic", CurFontSetItalic, -1, &EngineBlock::fontItalic, 1},
        {"strike", CurFontSetStrike, 1, &EngineBlock::fontStrike, 1},
        {"underline -1", CurFontSetUnder, -1, &EngineBlock::fontUnderline, 1024},
        {"underline below -1", CurFontSetUnder, -7, &EngineBlock::fontUnderline, 0},
        {"shadow", CurFontSetShadow, 0x2200, &EngineBlock::fontShadow, 0x2200},
        {"raise", CurFontSetSubSup, 6, &EngineBlock::FontSubSup, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Load({"hello"});
        SelectAll();
        c.set(&ctx, c.value);
        EXPECT_EQ(ParTexts(), std::vector<std::string>{"hello"});
        // GetSelFormat re-reads the format of the selection; without it the block would show only
        // what the setter just stored.
        GetSelFormat(Doc());
        ExportCurFormat(&ctx);
        EXPECT_EQ(Block().*c.field, c.expected);
    }
}

// With a bare caret, the setters change only the pending format. Family -3 exports as 0 and
// character set -2 as 1, while family 3 is kept as 0x30 in the pending record.
TEST_F(CharFormatTest, PendingFamilyAndCharSetAreNormalised) {
    Load({"ab"});
    Caret(0, 1);
    CurFontSetFamily(&ctx, -3);
    CurFontSetCharSet(&ctx, -2);
    ExportCurFormat(&ctx);
    EXPECT_EQ(Block().fontFamily, 0);
    EXPECT_EQ(Block().fontCharSet, 1);
    CurFontSetFamily(&ctx, 3);
    EXPECT_EQ(Doc()->fonts.pending.family, 0x30);
    // Family and character set are no part of a format's identity: typing finds the same record.
    const int records = Doc()->fonts.count;
    Type("x");
    EXPECT_EQ(Doc()->fonts.count, records);
}

// The first call, made at a bare caret at the paragraph's end, marks no existing character. The
// second marks only [1, 3): 'a' and 'd' stay unmarked, and the cursor rests at the selection's
// end.
TEST_F(CharFormatTest, HiddenTextIsMarkedOverTheSelection) {
    Load({"abcd"});
    Caret(0, 4);
    CurFontSetHidden(&ctx, kHiddenText);
    EXPECT_EQ(FontOf(0, 3).hidden, 0);
    Select(0, 1, 0, 3);
    CurFontSetHidden(&ctx, kHiddenText);
    EXPECT_EQ(FontOf(0, 0).hidden, 0);
    EXPECT_EQ(FontOf(0, 1).hidden, kHiddenText);
    EXPECT_EQ(FontOf(0, 2).hidden, kHiddenText);
    EXPECT_EQ(FontOf(0, 3).hidden, 0);
    EXPECT_EQ(Doc()->cursor.offset, 3);
    EXPECT_EQ(ParTexts(), std::vector<std::string>{"abcd"});
}

TEST_F(CharFormatTest, SizesAreKeptBetweenTwoAndTwoThousandPoints) {
    // 1 and 3000 lie outside the range, so they come back as 2 and 2000; 12 passes through.
    for (int points : {12, 1, 3000}) {
        Reset();
        Load({"hello"});
        SelectAll();
        CurFontSetSize(&ctx, FontPointsToHeight(points));
        ExportCurFormat(&ctx);
        EXPECT_EQ(Points(Block().fontSize), std::clamp(points, 2, 2000)) << points;
        EXPECT_EQ(Points(FontOf(0, 4).height), std::clamp(points, 2, 2000)) << points;
    }
}

TEST_F(CharFormatTest, ASelectionPastTheDocumentIsReadWithinIt) {
    Load({"ab", "cd"});
    // The end (9, 99) lies past the two-paragraph document, so the italic run covers (0, 1) up to
    // the last character and leaves (0, 0) plain.
    Select(0, 1, 9, 99);
    CurFontSetItalic(&ctx, 1);
    GetSelFormat(Doc());
    ExportCurFormat(&ctx);
    EXPECT_EQ(Block().fontItalic, 1);
    EXPECT_EQ(FontOf(0, 0).italic, 0);
    EXPECT_EQ(FontOf(1, 1).italic, 1);
}

TEST_F(CharFormatTest, FaceNamesAreUpperCasedAndCut) {
    Load({"hello"});
    SelectAll();
    // The face is stored upper-cased; a 40-character name is cut to 31 characters.
    CurFontSetName(&ctx, "times new roman");
    EXPECT_EQ(CurrentFace(), "TIMES NEW ROMAN");
    EXPECT_STREQ(FontOf(0, 0).face, "TIMES NEW ROMAN");
    const std::string forty(40, 'f');
    CurFontSetName(&ctx, forty.c_str());
    EXPECT_EQ(CurrentFace(), std::string(31, 'F'));
}

// At a bare caret, setting bold adds no record and changes neither neighbour. Only the typed "X"
// gets a new bold record, and the 'b' after it keeps its old one.
TEST_F(CharFormatTest, AFormatSetOnAnEmptySelectionWaitsForTypedText) {
    Load({"ab"});
    Caret(0, 1);
    const int records = Doc()->fonts.count;
    CurFontSetBold(&ctx, 1);
    EXPECT_EQ(Doc()->fonts.count, records);
    EXPECT_EQ(FontOf(0, 0).bold, 0);
    EXPECT_EQ(FontOf(0, 1).bold, 0);
    Type("X");
    EXPECT_EQ(ParTexts(), std::vector<std::string>{"aXb"});
    EXPECT_EQ(Doc()->fonts.count, records + 1);
    EXPECT_EQ(FontOf(0, 1).bold, 1);
    EXPECT_EQ(FontOf(0, 2).bold, 0);
}

TEST_F(CharFormatTest, MixedSelectionsReadMixed) {
    Load({"ab"});
    // Only 'a' is made bold, and 'c' is typed with colour 3, so the whole selection reads mixed
    // for bold and colour. Italic and size are the same over all three characters, so they do not
    // read mixed.
    Select(0, 0, 0, 1);
    CurFontSetBold(&ctx, 1);
    Caret(0, 2);
    Doc()->curColor = 3;
    Type("c");
    SelectAll();
    GetSelFormat(Doc());
    ExportCurFormat(&ctx);
    EXPECT_EQ(Block().fontBold, VALUE_MIXED);
    EXPECT_EQ(Block().fontItalic, 0);
    EXPECT_NE(Block().fontSize, VALUE_MIXED);
    EXPECT_EQ(Doc()->curColor, VALUE_MIXED);
    // Typing over the mixed selection stores no mixed value.
    Type("Z");
    EXPECT_EQ(ParTexts(), std::vector<std::string>{"Z"});
    EXPECT_NE(FontOf(0, 0).bold, VALUE_MIXED);
    EXPECT_NE(RunsValueAt(&Par(0)->colorRuns, 0), VALUE_MIXED);
}

// The selection crosses two paragraphs with different faces; bolding it must change only the bold
// value of each character's record and not copy one face over the other.
TEST_F(CharFormatTest, AFormatOverSeveralParagraphsKeepsEachCharactersFace) {
    Load({"ab", "cd"});
    Select(0, 0, 0, 2);
    CurFontSetName(&ctx, "Arial");
    Select(1, 0, 1, 2);
    CurFontSetName(&ctx, "Courier New");
    Select(0, 1, 1, 1);
    GetSelFormat(Doc());  // as a selection change does
    CurFontSetBold(&ctx, 1);
    struct Expect {
        int par, offset;
        const char* face;
        int bold;
    };
    for (Expect e : {Expect{0, 0, "ARIAL", 0}, Expect{0, 1, "ARIAL", 1}, Expect{1, 0, "COURIER NEW", 1},
                     Expect{1, 1, "COURIER NEW", 0}}) {
        EXPECT_STREQ(FontOf(e.par, e.offset).face, e.face) << e.par << "," << e.offset;
        EXPECT_EQ(FontOf(e.par, e.offset).bold, e.bold) << e.par << "," << e.offset;
    }
}

TEST_F(CharFormatTest, CompactionKeepsOnlyUsedFormatsAndRenumbersRuns) {
    Load({"abc"});
    // Nine Arial records of 9 to 17 points are added after record 0, which makes the ten asserted
    // below.
    for (int i = 1; i < 10; ++i) {
        FontRecord key;
        SetFontFace(key, "Arial", 5);
        key.height = FontPointsToHeight(8 + i);
        FindOrAddFont(Doc(), key, -1, -1);
    }
    ASSERT_EQ(Doc()->fonts.count, 10);
    const FontRecord five = Doc()->fonts.records[5];
    Select(0, 1, 0, 2);
    // Only 'b' uses record 5. Record 0 is made current, the record that 'a' and 'c' keep using.
    CurFontSetIndex(&ctx, 5);
    Doc()->fonts.current = 0;
    CompactFontTable(Doc(), false);
    // After compaction, 'b' has a new index that still holds record 5's face and height, 'a' and
    // 'c' keep index 0, and every run value falls within the shrunken table.
    EXPECT_LE(Doc()->fonts.count, 3);
    const FontRecord& b = FontOf(0, 1);
    EXPECT_STREQ(b.face, five.face);
    EXPECT_EQ(b.height, five.height);
    EXPECT_EQ(RunsValueAt(&Par(0)->fontRuns, 0), 0);
    EXPECT_EQ(RunsValueAt(&Par(0)->fontRuns, 2), 0);
    for (const ::Run& run : Runs(Par(0)->fontRuns)) EXPECT_LT(run.value, Doc()->fonts.count);
    // The table still finds every kept format.
    FontRecord key;
    CopyFontKey(key, five);
    // Looking up the same key returns the index 'b' already uses, so no duplicate was added.
    EXPECT_EQ(FindOrAddFont(Doc(), key, -1, -1), RunsValueAt(&Par(0)->fontRuns, 1));
}

TEST_F(CharFormatTest, CompactionRenumbersTheTextUndoKeeps) {
    Load({"abc"});
    for (int i = 1; i < 6; ++i) {
        FontRecord key;
        SetFontFace(key, "Courier New", 11);
        key.height = FontPointsToHeight(8 + i);
        FindOrAddFont(Doc(), key, -1, -1);
    }
    // 'b' gets a new Arial 20-point record and is then deleted, so only the undo record still
    // refers to that record when the table is compacted.
    Select(0, 1, 0, 2);
    GetSelFormat(Doc());
    CurFontSetName(&ctx, "Arial");
    CurFontSetSize(&ctx, FontPointsToHeight(20));
    const std::string face = FontOf(0, 1).face;
    const int height = FontOf(0, 1).height;
    InsertText(&ctx, nullptr, kReplaceAll, kDeleteForward, nullptr);
    ASSERT_EQ(ParTexts(), std::vector<std::string>{"ac"});
    CompactFontTable(Doc(), false);
    EXPECT_LT(Doc()->fonts.count, 8);
    // Undo restores 'b' with the same face and height, which holds only if compaction also
    // renumbered the font indexes stored in undo.
    ASSERT_EQ(UndoPerform(&ctx), 1);
    ASSERT_EQ(ParTexts(), std::vector<std::string>{"abc"});
    EXPECT_EQ(FontOf(0, 1).face, face);
    EXPECT_EQ(FontOf(0, 1).height, height);
}

TEST_F(CharFormatTest, HiddenTextIsFoldedAwayWhileNotShown) {
    Load({"abcd"});
    // With hidden text not shown, marking "bc" hidden replaces it with one object at offset 1 that
    // reads as "\n" in the paragraph text; the folded characters live in the fragment's own
    // paragraph.
    Block().ShowHidden = 0;
    Select(0, 1, 0, 3);
    CurFontSetHidden(&ctx, kHiddenText);
    ASSERT_EQ(ParTexts(), std::vector<std::string>{"a\nd"});
    FragmentObject* folded = AsFragment(ParObjectAt(Par(0), 1));
    ASSERT_NE(folded, nullptr);
    ASSERT_NE(folded->paragraph, nullptr);
    EXPECT_EQ(std::string(folded->paragraph->text, folded->paragraph->length), "bc");
}

// Thirty characters, each typed at a new size from 6 to 35 points. The count of added records
// stays at or below the compaction threshold, yet every character keeps its own size.
TEST_F(CharFormatTest, TypingManyFormatsCompactsWithoutLosingAny) {
    for (int i = 0; i < 30; ++i) {
        CurFontSetSize(&ctx, FontPointsToHeight(6 + i));
        Type("x");
    }
    EXPECT_LE(Doc()->fonts.added, kFontCompactThreshold);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Points(FontOf(0, i).height), 6 + i) << i;
}

TEST_F(CharFormatTest, TablePutKeepsEveryIndexAndGetReadsBack) {
    // The face is freed right after the put, so the later read of records[arial].face shows that
    // the table kept its own copy.
    auto* face = static_cast<char*>(std::malloc(6));
    std::memcpy(face, "Arial", 6);
    // The face is read up to its end, whatever length is claimed.
    const int arial = FontTablePutRecord(&ctx, -1, 2, 0, face, 100, -16, 0, 1, 0, -1, 0, 0, 0);
    std::free(face);
    const int courier = FontTablePutRecord(&ctx, -1, 3, 0, "Courier New", 11, -16, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(Doc()->fonts.count, 3);
    // A put with an existing index overwrites that record and returns the same index; the count
    // stays at 3.
    EXPECT_EQ(FontTablePutRecord(&ctx, courier, 2, 0, "Arial", 5, -16, 0, 1, 0, -1, 0, 0, 0), courier);
    EXPECT_EQ(Doc()->fonts.count, 3);
    FontTableValues values;
    // The get call returns -1 for a valid index and 0 for index 3 (equal to the count) and for -1.
    // It reports bold as -1 where the block reads 1.
    ASSERT_EQ(FontTableGetRecord(&ctx, courier, &values), -1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(values.face), ole::SysStringByteLen(values.face)),
              "ARIAL");
    ole::SysFreeString(values.face);
    EXPECT_EQ(values.family, 2);
    EXPECT_EQ(values.bold, -1);
    EXPECT_EQ(values.italic, 0);
    EXPECT_EQ(values.underline, 1024);
    EXPECT_EQ(values.height, -16);
    EXPECT_STREQ(Doc()->fonts.records[arial].face, "ARIAL");
    EXPECT_EQ(FontTableGetRecord(&ctx, 3, &values), 0);
    EXPECT_EQ(FontTableGetRecord(&ctx, -1, &values), 0);
}

// Dialog hook that answers Courier New, bold, with a red colour.
win::ChooseFontAnswer CourierBold(const win::CHOOSEFONT& start) {
    // The selection mixes 12 and 20 points, so the dialog opens with no height.
    EXPECT_EQ(start.lpLogFont->lfHeight, 0);  // the sizes differ
    win::ChooseFontAnswer answer;
    answer.face = "Courier New";
    answer.bold = 1;
    answer.setColor = true;
    answer.color = win::RGB(255, 0, 0);
    return answer;
}

// Dialog hook that cancels; its 40 points must not reach the document.
win::ChooseFontAnswer Cancel(const win::CHOOSEFONT&) {
    win::ChooseFontAnswer answer;
    answer.ok = false;
    answer.points = 40;
    return answer;
}

TEST_F(CharFormatTest, FontDialogLeavesUnchosenSizesAlone) {
    Load({"ab"});
    Select(0, 0, 0, 1);
    CurFontSetSize(&ctx, FontPointsToHeight(12));
    Select(0, 1, 0, 2);
    CurFontSetSize(&ctx, FontPointsToHeight(20));
    SelectAll();
    GetSelFormat(Doc());
    win::SetChooseFontHook(Cancel);
    // A cancelled dialog returns 0 and changes nothing; an accepted one returns 1.
    EXPECT_EQ(ChooseFontDialog(&ctx), 0);
    win::SetChooseFontHook(CourierBold);
    ASSERT_EQ(ChooseFontDialog(&ctx), 1);
    win::SetChooseFontHook(nullptr);
    // The answer gave no size, so the pending height stays mixed. Applying it then keeps 12 points
    // on 'a' and 20 on 'b' while both take the new face and bold.
    EXPECT_EQ(Doc()->fonts.pending.height, VALUE_MIXED);
    EXPECT_EQ(Doc()->curColor, 12);
    ApplyFormatToSel(&ctx);
    EXPECT_STREQ(FontOf(0, 0).face, "COURIER NEW");
    EXPECT_EQ(FontOf(0, 0).bold, 1);
    EXPECT_EQ(Points(FontOf(0, 0).height), 12);
    EXPECT_STREQ(FontOf(0, 1).face, "COURIER NEW");
    EXPECT_EQ(Points(FontOf(0, 1).height), 20);
}

TEST_F(CharFormatTest, ScreenFontOfAnIndexOutsideTheTableIsRecordZeros) {
    // Index 77 lies outside the table, so record 0's screen font is selected into the context's
    // DC. The object it replaced is kept in savedObjects[0], and measuring text with the selected
    // font gives a positive width.
    win::HGDIOBJ previous = SelectScreenFont(&ctx, 77);
    EXPECT_EQ(win::GetCurrentObject(ctx.dc, win::OBJ_FONT), Doc()->fonts.records[0].screenFont);
    EXPECT_EQ(ctx.savedObjects[0], previous);
    EXPECT_GT(TextExtent(ctx.dc, "abc", 3), 0);
}

}  // namespace
