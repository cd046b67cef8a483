// The property dispatchers through the engine entry: values set and read back, mixed values over a
// selection, refusals reaching the host, the busy rule and the selection codes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/char_format.h"
#include "engine/colors.h"
#include "engine/engine_block.h"
#include "engine/paragraph.h"
#include "engine/prop_request.h"
#include "engine/tags.h"
#include "engine/tests/prop_doc.h"
#include "engine/units.h"
#include "platform/win/dropped_files.h"
#include "platform/win/metrics.h"

namespace {

// Chooses whether a round trip reads its code back through Short or Long.
enum class Width { Short, Long };

// One set value and the value expected back, which differs from it where the dispatcher normalises
// or clamps what it keeps.
struct RoundTrip {
    PropCode code;
    std::int32_t set;
    Width width;
    std::int32_t read;
};

TEST(Props, SettingsReadBackAsTheyAreKept) {
    PropDoc t({"Alpha beta", "gamma"});
    // The selection spans both paragraphs, so paragraph properties reach paragraph 0 and paragraph
    // 1.
    t.Select(0, 0, 1, 2);
    // Where read differs from set the value was normalised: a nonzero flag such as TabEnabled 7 or
    // FontItalic 5 reads -1, MouseHPointer -3 reads 0, and FontSubSup 3 and -3 read 2 and -2.
    const RoundTrip cases[] = {
        {PropCode::CaretWidth, 5, Width::Short, 5},
        {PropCode::OleCode, 100, Width::Short, 100},
        {PropCode::TabEnabled, 7, Width::Short, -1},
        {PropCode::Overtype, 3, Width::Short, -1},
        {PropCode::DirectScreenOut, 0, Width::Short, 0},
        {PropCode::MouseHPointer, -3, Width::Short, 0},
        {PropCode::ScrollBarV, 2, Width::Short, 2},
        {PropCode::F2ON, 0, Width::Short, 0},
        {PropCode::TagReadSelect, 0, Width::Short, 0},
        {PropCode::BackPictureX, 300, Width::Long, 300},
        {PropCode::WriteProtect, 2, Width::Short, 2},
        {PropCode::BackStyle, 0, Width::Short, 0},
        {PropCode::ExtDataType, 2, Width::Short, 2},
        {PropCode::Alignment, 2, Width::Short, 2},
        {PropCode::LeftIndent, 0, Width::Long, 0},
        {PropCode::TopIndent, PxToTwipsY(10), Width::Long, PxToTwipsY(10)},
        {PropCode::FirstLineIndent, -PxToTwipsX(20), Width::Short, -PxToTwipsX(20)},
        // A step below 16 pixels means no default stops and reads as 16 pixels.
        {PropCode::TabStep, 100, Width::Short, PxToTwipsX(16)},
        {PropCode::Border, 0x7FFFFFFF, Width::Long, 0x7FFFFF0F},
        {PropCode::FontBold, 1, Width::Short, -1},
        {PropCode::FontItalic, 5, Width::Short, -1},
        {PropCode::FontSize, 12, Width::Short, 12},
        {PropCode::FontSubSup, 3, Width::Short, 2},
        {PropCode::FontSubSup, -3, Width::Short, -2},
        {PropCode::PTag, 42, Width::Long, 42},
        {PropCode::HTagL, 9, Width::Long, 9},
        {PropCode::TableStatus, 0, Width::Short, 0},
        {PropCode::TableStatus, 1, Width::Short, 1},
    };
    // Each row is set and read before the next, so later rows run against the settings of earlier
    // ones on the same document.
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(t.Set(c.code, c.set), 0);
        EXPECT_EQ(c.width == Width::Short ? t.Short(c.code) : t.Long(c.code), c.read);
    }
    EXPECT_EQ(t.Par(0)->left, kMinLeftIndent);  // a left indent of 0 keeps the gutter
    // 100 twips is under the 16-pixel step, so the paragraph keeps 0 even though the read above
    // answered 16 pixels.
    EXPECT_EQ(t.Par(1)->tabStep, 0);
    // PTag reached paragraph 1 because the selection ends in it at offset 2.
    EXPECT_EQ(t.Par(1)->pTag, 42);
}

TEST(Props, UnknownCodesDoNothing) {
    PropDoc t({"text"});
    // Codes 3 and 200 answer 0, the same as an accepted set, so an unknown code cannot be told
    // from a taken one by its result.
    EXPECT_EQ(t.Set(static_cast<PropCode>(3), 1), 0);
    EXPECT_EQ(t.Set(static_cast<PropCode>(200), 1), 0);
}

TEST(Props, RefusedValuesChangeNothingAndReachTheHost) {
    PropDoc t({"Alpha beta", "gamma"});
    t.Select(0, 0, 1, 2);
    const struct {
        PropCode code;
        std::int32_t value;
    } cases[] = {
        {PropCode::CaretWidth, 101},   {PropCode::CaretWidth, -1},      {PropCode::OleCode, 255},
        {PropCode::Alignment, 4},      {PropCode::Select, 2},           {PropCode::TabCount, 1},
        {PropCode::FontTableSize, 5},  {PropCode::UnDoAction, 2},       {PropCode::FontSubSup, 501},
        {PropCode::FontSubSup, -501},  {PropCode::FontSubSup, -4096},   {PropCode::HTag, TAG_MIXED},
        {PropCode::NTag, TAG_MIXED},   {PropCode::PTag, TAG_MIXED},     {PropCode::TopIndent, -15},
        {PropCode::LeftIndent, -15},   {PropCode::LeftIndent, 1000000}, {PropCode::dpAlignment, 4},
        {PropCode::DPLeftIndent, -15}, {PropCode::dpTabCount, 2},       {PropCode::TableStatus, -1},
    };
    // Four readings taken before and after the refusals; equal arrays show no refused value
    // changed a kept one.
    const std::int32_t before[] = {t.Short(PropCode::CaretWidth), t.Short(PropCode::Alignment),
                                   t.Short(PropCode::FontSubSup), t.Long(PropCode::LeftIndent)};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_TRUE(t.RefusedAsUserError(t.Set(c.code, c.value)));
    }
    const std::int32_t after[] = {t.Short(PropCode::CaretWidth), t.Short(PropCode::Alignment),
                                  t.Short(PropCode::FontSubSup), t.Long(PropCode::LeftIndent)};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    // Codes that can only be set refuse a GET.
    std::int32_t value = 0;
    // These codes only add or remove a stop by location, so a GET has nothing to answer.
    for (PropCode code : {PropCode::TabAdd, PropCode::TabDel, PropCode::dpTabAdd, PropCode::dpTabDel}) {
        EXPECT_TRUE(t.RefusedAsUserError(t.Call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&value))));
    }
}

TEST(Props, BusyDocumentRefusesChangesButKeepsSettings) {
    PropDoc t({"Alpha beta"});
    t.Select(0, 0, 0, 5);
    // Busy is set on the document directly, with no property call.
    t.doc->busy = 1;
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::FontBold, 1)));
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::CurPar, 0)));
    ole::BSTR none = nullptr;
    EXPECT_TRUE(
        t.RefusedAsUserError(t.Call(MSG_GET_PROP, PropCode::ClearAll, reinterpret_cast<win::LPARAM>(&none))));
    // CaretWidth is a control setting, not document content, so it is still accepted while busy.
    EXPECT_EQ(t.Set(PropCode::CaretWidth, 3), 0);
    EXPECT_EQ(t.Short(PropCode::CaretWidth), 3);
    t.doc->busy = 0;
    // With busy cleared the text still reads not bold, which shows the refused FontBold set left
    // no trace.
    EXPECT_EQ(t.Short(PropCode::FontBold), 0);
}

TEST(Props, ValuesThatDifferOverTheSelectionReadMixed) {
    PropDoc t({"Alpha", "beta"});
    // The values are applied to paragraph 1 only, characters 0 to 4, leaving paragraph 0 at its
    // defaults.
    t.Select(1, 0, 1, 4);
    ASSERT_EQ(t.Set(PropCode::LeftIndent, PxToTwipsX(30)), 0);
    ASSERT_EQ(t.Set(PropCode::Border, 0x5), 0);
    ASSERT_EQ(t.Set(PropCode::PTag, 7), 0);
    ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
    ASSERT_EQ(t.Set(PropCode::FontColor, 0x0000FF), 0);
    // The new selection covers text with and without those values, so each reads its mixed marker:
    // -32000 for an indent, 0x7FFFF000 for the border, TAG_MIXED for a tag and -4096 for a font
    // value.
    t.Select(0, 0, 1, 4);
    EXPECT_EQ(t.Long(PropCode::LeftIndent), -32000);
    EXPECT_EQ(t.Long(PropCode::Border), 0x7FFFF000);
    EXPECT_EQ(t.Long(PropCode::PTag), TAG_MIXED);
    EXPECT_EQ(t.Short(PropCode::FontBold), -4096);
    EXPECT_EQ(t.Long(PropCode::FontColor), -4096);
    // Inside paragraph 1 alone every value is uniform again and reads back as set, bold as -1.
    t.Select(1, 1, 1, 3);
    EXPECT_EQ(t.Long(PropCode::LeftIndent), PxToTwipsX(30));
    EXPECT_EQ(t.Short(PropCode::FontBold), -1);
    // The colour was kept as an index of the default table and reads as that table's colour.
    EXPECT_EQ(t.Long(PropCode::FontColor), static_cast<std::int32_t>(t.doc->colors[ColorToIndex(0x0000FF)]));
}

TEST(Props, SelectionMovesKeepStartBeforeEnd) {
    PropDoc t({"Alpha beta", "gamma delta", "epsilon"});
    t.Select(0, 5, 2, 3);
    // Only paragraphs 0 to 2 exist, so paragraph 3 is refused.
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::CurPar, 3)));
    // Moving the start to paragraph 1 keeps its character 5 and leaves the end at paragraph 2,
    // character 3.
    EXPECT_EQ(t.Set(PropCode::CurPar, 1), 0);
    EXPECT_EQ(t.Long(PropCode::CurPar), 1);
    EXPECT_EQ(t.Short(PropCode::CurChar), 5);
    EXPECT_EQ(t.Long(PropCode::SelToPar), 2);
    EXPECT_EQ(t.Short(PropCode::SelToChar), 3);
    // Select reads -1 while the start and end differ.
    EXPECT_EQ(t.Short(PropCode::Select), -1);

    t.Select(0, 5, 0, 8);
    // Character 3 would put the end before the start at 5, and paragraph -1 does not exist, so
    // both are refused.
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::SelToChar, 3)));
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::SelToPar, -1)));
    EXPECT_EQ(t.Set(PropCode::Select, 1), 0);  // collapses to the end
    EXPECT_EQ(t.Short(PropCode::Select), 0);
    EXPECT_EQ(t.Short(PropCode::CurChar), 8);

    // Linear offsets count a paragraph break as two.
    EXPECT_EQ(t.Long(PropCode::TextLength), 10 + 2 + 11 + 2 + 7);
    // Offset 14 is past paragraph 0's 10 characters and its 2-offset break, so it lands on
    // paragraph 1, character 2.
    EXPECT_EQ(t.Set(PropCode::SelStart, 14), 0);
    EXPECT_EQ(t.Long(PropCode::CurPar), 1);
    EXPECT_EQ(t.Short(PropCode::CurChar), 2);
    // The end is 14 + 12 = 26; paragraph 1 spans 12 to 23, its break takes 23 and 24, and
    // paragraph 2 starts at 25, so 26 is character 1 of paragraph 2.
    EXPECT_EQ(t.Set(PropCode::SelLength, 12), 0);
    EXPECT_EQ(t.Long(PropCode::SelToPar), 2);
    EXPECT_EQ(t.Short(PropCode::SelToChar), 1);
    EXPECT_EQ(t.Long(PropCode::SelLength), 12);
    EXPECT_EQ(t.Long(PropCode::SelStart), 14);
    EXPECT_EQ(t.Set(PropCode::SelLength, -1), 0);  // ignored
    EXPECT_EQ(t.Long(PropCode::SelLength), 12);
}

TEST(Props, DocWidthFitsTheWindowOrIgnoresAWidthOutOfRange) {
    PropDoc t({"text"});
    const std::int32_t before = t.Long(PropCode::DocWidth);
    // 30 pixels is outside the accepted widths, so the set answers 0 and the width is unchanged.
    EXPECT_EQ(t.Set(PropCode::DocWidth, PxToTwipsX(30)), 0);
    EXPECT_EQ(t.Long(PropCode::DocWidth), before);
    // The caret width is set first because fitting subtracts it.
    ASSERT_EQ(t.Set(PropCode::CaretWidth, 2), 0);
    EXPECT_EQ(t.Set(PropCode::DocWidth, 0), 0);
    const std::int32_t fitted =
        t.control->Block().clientWidth - win::GetSystemMetrics(win::SM_CXVSCROLL) - 1 - 2;
    EXPECT_EQ(t.doc->docWidth, fitted);
    EXPECT_EQ(t.Long(PropCode::DocWidth), PxToTwipsX(fitted));
    EXPECT_EQ(t.Long(PropCode::numParagraphs), 1);
}

TEST(Props, TabStopsOfTheSelection) {
    PropDoc t({"a\tb", "c\td"});
    t.Select(0, 0, 1, 1);
    // Index -1 sets the alignment of stops added afterwards; tab 0 then reads back 2.
    ASSERT_EQ(t.SetIndexed(PropCode::TabAlignment, -1, 2), 0);
    ASSERT_EQ(t.Set(PropCode::TabAdd, PxToTwipsX(100)), 0);
    ASSERT_EQ(t.Set(PropCode::TabAdd, PxToTwipsX(200)), 0);
    EXPECT_EQ(t.Short(PropCode::TabCount), 2);
    std::int32_t value = 0;
    EXPECT_EQ(t.GetIndexed(PropCode::TabLocations, 1, &value), 0);
    EXPECT_EQ(value, PxToTwipsX(200));
    EXPECT_EQ(t.GetIndexed(PropCode::TabAlignment, 0, &value), 0);
    EXPECT_EQ(value, 2);
    // An indexed set moves stop 0 to 50 pixels, which TabDel then finds by that location.
    EXPECT_EQ(t.SetIndexed(PropCode::TabLocations, 0, PxToTwipsX(50)), 0);
    EXPECT_EQ(t.GetIndexed(PropCode::TabLocations, 0, &value), 0);
    EXPECT_EQ(value, PxToTwipsX(50));
    ASSERT_EQ(t.Set(PropCode::TabDel, PxToTwipsX(50)), 0);
    EXPECT_EQ(t.Short(PropCode::TabCount), 1);
    ASSERT_EQ(t.Set(PropCode::TabCount, 0), 0);
    EXPECT_EQ(t.Short(PropCode::TabCount), 0);
    // With no stops the selection answers -32000 for tab 0, while the scratch paragraph refuses
    // the same index.
    EXPECT_EQ(t.GetIndexed(PropCode::TabLocations, 0, &value), 0);
    EXPECT_EQ(value, -32000);
}

TEST(Props, ShowingHiddenTextNeverMarksTheDocumentModified) {
    PropDoc t({"text"});
    EXPECT_EQ(t.Short(PropCode::ShowHidden), -1);
    // Any nonzero value means shown, and hidden text is already shown, so no undo step is
    // recorded.
    EXPECT_EQ(t.Set(PropCode::ShowHidden, 5), 0);  // already shown: nothing happens
    EXPECT_EQ(t.Short(PropCode::UnDoAction), 0);
    EXPECT_EQ(t.Set(PropCode::ShowHidden, 0), 0);
    EXPECT_EQ(t.Short(PropCode::ShowHidden), 0);
    // Hiding text records undo action 1 but leaves DataChanged at 0.
    EXPECT_EQ(t.control->Props().DataChanged, 0);
    EXPECT_EQ(t.Short(PropCode::UnDoAction), 1);
    // Setting UnDoAction 0 discards the recorded step.
    EXPECT_EQ(t.Set(PropCode::UnDoAction, 0), 0);
    EXPECT_EQ(t.Short(PropCode::UnDoAction), 0);
}

TEST(Props, TagsOfTheSelectionAndTheFreeOnes) {
    PropDoc t({"Alpha beta", "gamma"});
    t.Select(0, 2, 0, 5);
    ASSERT_EQ(t.Set(PropCode::HTag, 4), 0);
    ASSERT_EQ(t.Set(PropCode::NTag, 1), 0);
    // Offsets 2 to 5 carry HTag 4; offset 6 lies outside the selection and keeps 0.
    EXPECT_EQ(RunsValueAt(&t.Par(0)->hTagRuns, 3), 4);
    EXPECT_EQ(RunsValueAt(&t.Par(0)->hTagRuns, 6), 0);
    EXPECT_EQ(t.Long(PropCode::HTagL), 4);
    // NewHTag answers 1 and NewNTag 2, neither being a tag already set in the document.
    EXPECT_EQ(t.Long(PropCode::NewHTag), 1);
    EXPECT_EQ(t.Long(PropCode::NewNTag), 2);
    // Reading HTag with TagReadSelect on selects the caret's run from the selection start.
    t.Caret(0, 2);
    EXPECT_EQ(t.Long(PropCode::HTag), 4);
    // The read extended the selection end to 5, the end of the run that starts at the caret.
    EXPECT_EQ(t.doc->selEnd.offset, 5);
    // With TagReadSelect off, later reads of HTag leave the selection as it is.
    ASSERT_EQ(t.Set(PropCode::TagReadSelect, 0), 0);
    // The caret is moved through the engine, so its tags follow it.
    ASSERT_EQ(t.Set(PropCode::SelStart, 3), 0);
    ASSERT_EQ(t.Set(PropCode::SelLength, 0), 0);
    EXPECT_EQ(t.Long(PropCode::HTag), 4);
    // The end stays at the caret's offset 3, since the read no longer selects the run.
    EXPECT_EQ(t.doc->selEnd.offset, 3);
}

TEST(Props, ObjectParameterPathAndItsRefusals) {
    PropDoc t({"text"});
    // With no parameter path set, an object value has nowhere to go and is refused.
    EXPECT_TRUE(t.RefusedAsUserError(t.SetText(PropCode::ExtObjValue, "3")));
    EXPECT_EQ(t.Text(PropCode::ExtObjParam), "");
    EXPECT_EQ(t.SetText(PropCode::ExtObjParam, "Width"), 0);
    EXPECT_EQ(t.Text(PropCode::ExtObjParam), "Width");
    // A null text clears the path, which then reads as empty.
    EXPECT_EQ(t.SetText(PropCode::ExtObjParam, nullptr), 0);
    EXPECT_EQ(t.Text(PropCode::ExtObjParam), "");
}

TEST(Props, ClearAllLeavesOneEmptyParagraph) {
    PropDoc t({"one", "two", "three"});
    t.Select(0, 1, 2, 2);
    // A GET of ClearAll empties the document and answers -1.
    EXPECT_EQ(t.Short(PropCode::ClearAll), -1);
    EXPECT_EQ(t.Long(PropCode::numParagraphs), 1);
    EXPECT_EQ(t.Par(0)->length, 0);
    // The selection collapses, since the text it covered is gone.
    EXPECT_EQ(t.Long(PropCode::SelLength), 0);
}

}  // namespace

namespace {

TEST(Props, TextFormattedLaysOutWhatBackgroundFormattingHasNotReached) {
    PropDoc t({"one", "two", "three"});
    // Background formatting is turned off, so only TextFormatted lays paragraphs out here.
    t.doc->backgroundFormat = 0;
    EXPECT_EQ(t.Long(PropCode::TextFormatted), 0);
    EXPECT_EQ(t.Set(PropCode::TextFormatted, 1), 0);
    EXPECT_EQ(t.Long(PropCode::TextFormatted), 2);
    // Setting 1 laid out paragraph 1, as its valid-lines flag shows.
    EXPECT_NE(t.Par(1)->flags & kParLinesValid, 0u);
    // -1 lays out through the last paragraph, as the flag on paragraph 2 shows.
    EXPECT_EQ(t.Set(PropCode::TextFormatted, -1), 0);
    EXPECT_EQ(t.Long(PropCode::TextFormatted), -1);
    EXPECT_NE(t.Par(2)->flags & kParLinesValid, 0u);
    // Once lines exist the document has a height.
    EXPECT_GT(t.Long(PropCode::DocHeight), 0);
}

}  // namespace

namespace {

TEST(Props, MissingArgumentsAreRefusedNotFollowed) {
    PropDoc t({"text"});
    for (PropCode code :
         {PropCode::FontName, PropCode::TabLocations, PropCode::dpTabAlignment, PropCode::HeaderFText}) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_TRUE(t.RefusedAsUserError(t.Call(MSG_SET_PROP, code, 0)));
    }
    // Every GET writes its answer through lParam, so each refuses a null one.
    for (PropCode code : {PropCode::CaretWidth, PropCode::FontName, PropCode::TabLocations, PropCode::Text}) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_TRUE(t.RefusedAsUserError(t.Call(MSG_GET_PROP, code, 0)));
    }
}

}  // namespace

namespace {

TEST(Props, DropFileModeSwitchesDroppedFilesInRunModeOnly) {
    PropDoc t({"text"});
    EXPECT_EQ(t.Set(PropCode::DropFileMode, 1), 0);
    EXPECT_TRUE(win::AcceptsDroppedFiles(t.window));
    // A value other than 0 or 1 is kept by the control without changing the window.
    EXPECT_EQ(t.Set(PropCode::DropFileMode, 7), 0);  // kept by the control, nothing further
    EXPECT_TRUE(win::AcceptsDroppedFiles(t.window));
    // In design mode, turning DropFileMode off leaves the window accepting dropped files.
    t.control.Site().SetUserMode(false);
    EXPECT_EQ(t.Set(PropCode::DropFileMode, 0), 0);
    EXPECT_TRUE(win::AcceptsDroppedFiles(t.window));
    t.control.Site().SetUserMode(true);
    // Only in user mode does 0 stop the window accepting dropped files.
    EXPECT_EQ(t.Set(PropCode::DropFileMode, 0), 0);
    EXPECT_FALSE(win::AcceptsDroppedFiles(t.window));
}

}  // namespace

namespace {

// The codes whose GET hands out a new OLE string.
constexpr std::int32_t kTextGets[] = {29, 30, 34, 72, 75, 104, 112, 128, 130, 132};

}  // namespace

// Every code that either dispatcher serves reaches its handler: with a plain value of 0 none is
// refused but those the table refuses for that input.
TEST(Props, EveryCodeReachesItsHandler) {
    // Each code from 2 to 160 is set to 0 and then read, against one document that accumulates
    // every change.
    PropDoc t({"Alpha beta", "gamma"});
    // Refused with 0: an indexed code or face name without its argument, an object that cannot be
    // made from no text, the object parameters without a path, and clipboard action 0.
    const std::vector<std::int32_t> refusedSets = {34, 89, 93, 94, 98, 104, 129, 130, 135, 137, 138};
    // Tab 0 of a scratch paragraph without tabs, the write-only codes, and the object parameters
    // without a path.
    const std::vector<std::int32_t> refusedGets = {89, 91, 92, 93, 96, 97, 129, 130};
    // Codes whose set or get answered nonzero, compared in full at the end so that any new refusal
    // or newly accepted code fails the test.
    std::vector<std::int32_t> setRefusals;
    std::vector<std::int32_t> getRefusals;
    for (std::int32_t code = 2; code <= 160; ++code) {
        if (code == 57 || code == 19) continue;  // deleting a paragraph and emptying the document come last
        if (t.Set(static_cast<PropCode>(code), 0) != 0) setRefusals.push_back(code);
        if (code == 137 || code == 138) continue;  // indexed texts have their own test
        // The zeroed argument gives indexed GETs index 0 and a null text, and is large enough to
        // receive any answer, including a string pointer.
        IndexedPropArg result{0, 0, 0, nullptr};
        if (t.Call(MSG_GET_PROP, static_cast<PropCode>(code), reinterpret_cast<win::LPARAM>(&result)) != 0) {
            getRefusals.push_back(code);
        } else if (Listed(kTextGets, code)) {
            ole::BSTR text = nullptr;
            // A text GET leaves a new OLE string pointer in the first bytes of result; it is
            // copied out and freed so the loop does not leak.
            std::memcpy(&text, &result, sizeof text);
            ole::SysFreeString(text);
        }
    }
    EXPECT_EQ(setRefusals, refusedSets);
    EXPECT_EQ(getRefusals, refusedGets);
    // Deleting paragraph 0 runs after the loop, so it does not shrink the document the other codes
    // see.
    EXPECT_EQ(t.Set(PropCode::delPar, 0), 0);
    std::int16_t cleared = 0;
    // ClearAll runs last and writes its short answer, -1 once the document is emptied, into
    // cleared.
    EXPECT_EQ(t.Call(MSG_GET_PROP, PropCode::ClearAll, reinterpret_cast<win::LPARAM>(&cleared)), 0);
    EXPECT_EQ(cleared, -1);
}
