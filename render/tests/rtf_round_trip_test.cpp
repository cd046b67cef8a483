// Writer and reader agree: a document written, read into a fresh control and written again gives
// the same bytes.
#include <memory>
#include <string>
#include <vector>

#include "control/tests/host/sited_control.h"
#include "engine/border.h"
#include "engine/call_context.h"
#include "engine/edit_text.h"
#include "engine/font_table_api.h"
#include "engine/header_footer.h"
#include "engine/par_format.h"
#include "engine/sel_format.h"
#include "engine/table_record.h"
#include "engine/tags.h"
#include "render/rtf_reader.h"
#include "render/string_stream.h"
#include "render/tests/group_object.h"
#include "render/tests/reader_fixture.h"
#include "render/tests/rtf_writer_fixture.h"

namespace {

// Extends the writer fixture with a second control that reads what the first one wrote;
// ReadAndWrite swaps the two controls so the fixture's own Write and WriteAll serve both
// documents.
class RtfRoundTrip : public RtfWriterTest {
  protected:
    // Reads the text into a fresh control set up as this one and writes all of it with the mask.
    std::string ReadAndWrite(const std::string& rtf, int mask) {
        // The copy lives only for this call, so its document is gone once the second write's bytes
        // are taken.
        SitedControl copy;
        // Cleared first so readErrors holds only this read's reports, which
        // TableRowsAndCellsSurvive compares.
        readErrors = readertest::ErrorSink{};
        copy.SetEventSink(&readErrors);
        CallContext context;
        ContextFromCtrl(&context, copy.get());
        // The same record ArialAsFontZero puts into the fixture's control, so both documents start
        // with one font 0 and write the same font table.
        FontTablePutRecord(&context, 0, 2, 0, "Arial", 5, -13, 0, 0, 0, 0, 0, 0, 0);
        RYXTEXT* document = context.document;
        // LimitFontColors decides whether and how the writer emits a colour table, as the writer
        // tests show, so the copy must match or the second write differs.
        document->LimitFontColors = Doc()->LimitFontColors;
        int read = 0;
        {
            // The stream reads from the C string, and the inner block ends it before the result is
            // checked and the context released.
            REAL1_RYXSTREAM stream(document, nullptr, rtf.c_str());
            TextPos at{0, 0, 0};
            // Reading starts at paragraph 0, character 0, and the test expects 1, the value a
            // successful write also returns.
            read = GetRTF(copy.get(), nullptr, document, &at, &stream, 1);
        }
        EXPECT_EQ(read, 1);
        ContextRelease(&context);
        // The reader's document is written the way this fixture writes its own.
        control.swap(copy);
        // ctx is released and rebuilt around each swap, so the write and every later step act on
        // whichever control is in place at the time.
        ContextFromCtrl(&ctx, control.get());
        const std::string again = WriteAll(mask);
        ContextRelease(&ctx);
        // Swapped back before returning, so the rest of the test and TearDown work on the
        // fixture's own control again.
        control.swap(copy);
        ContextFromCtrl(&ctx, control.get());
        copy.SetEventSink(nullptr);
        return again;
    }
    readertest::ErrorSink readErrors;  // what the last read reported
    // Write, read into a fresh control, write again: both outputs must match byte for byte, and
    // the mask is printed on failure.
    void ExpectRoundTrip(int mask) {
        const std::string first = WriteAll(mask);
        EXPECT_EQ(ReadAndWrite(first, mask), first) << "mask " << mask;
    }
};

// Four paragraphs get bold, a second face, underline, hidden and sub/superscript runs, a full
// paragraph format, both tag kinds, a paragraph value and two colours. Each of the four limit and
// mask pairs must then survive a round trip.
TEST_F(RtfRoundTrip, FormatsColoursAndTagsSurvive) {
    ArialAsFontZero();
    Load({"plain bold", "centred\ttabbed", "hidden shown", "last \x92quoted\x92 caf\xe9"});
    Select(0, 6, 0, 10);
    CurFontSetBold(&ctx, 1);
    CurFontSetName(&ctx, "Courier New");
    CurFontSetUnder(&ctx, -1);
    Select(1, 0, 1, 0);
    FormatSelectedParagraphs();
    Select(2, 0, 2, 6);
    CurFontSetHidden(&ctx, kHiddenText);
    CurFontSetSubSup(&ctx, 4);
    SetHTagRange(Doc(), 3, 0, 4, 7);
    SetNTagRange(Doc(), 3, 2, 8, 9);
    SetParRangeValue(Doc(), 5, 3, 3);
    SetColorRange(Doc(), 3, 5, 9, win::RGB(18, 52, 86));
    SetColorRange(Doc(), 0, 0, 5, win::RGB(255, 0, 0));
    // LimitFontColors 1 and 0 give different colour tables, so both settings are tried under each
    // mask.
    for (const int limit : {1, 0}) {
        Doc()->LimitFontColors = limit;
        for (const int mask : {45, 63}) ExpectRoundTrip(mask);
    }
}

TEST_F(RtfRoundTrip, HeadersFootersAndCommentSurvive) {
    ArialAsFontZero();
    Load({"body"});
    const std::string longText(31000, 'h');  // more than the stream's buffer passes on at once
    ASSERT_NE(Doc()->headerFooter, nullptr);  // every document has one, empty at first
    // Header slots 0 and 2 and footer slot 3 come out as \header, \headerr and \footerf groups, in
    // that order, as the expected text below shows.
    Doc()->headerFooter->SetHeader(0, "{\\b Page} header\\par");
    Doc()->headerFooter->SetHeader(2, longText.c_str());
    Doc()->headerFooter->SetFooter(3, " First footer {\\i nested}\\par");
    // The comment field holds malloc'd memory, so the old block is freed and an 8-byte copy of
    // "Written" with its terminator takes its place.
    std::free(Doc()->comment);
    Doc()->comment = static_cast<char*>(std::malloc(8));
    std::memcpy(Doc()->comment, "Written", 8);
    const std::string written = WriteAll(63);
    // The footer text begins with its own space, yet only one space follows \footerf in the
    // written group.
    const std::string groups = "{\\header {\\b Page} header\\par}{\\headerr " + longText +
                               "}{\\footerf First footer {\\i nested}\\par}{\\*\\RYXcomment Written}";
    EXPECT_NE(written.find(groups), std::string::npos);
    // Comparing inside EXPECT_TRUE means a failure prints no strings, so two outputs of more than
    // 31000 characters are not dumped.
    EXPECT_TRUE(ReadAndWrite(written, 63) == written);
    // Without the header bit the groups stay out.
    EXPECT_EQ(WriteAll(13).find("\\header"), std::string::npos);
}

TEST_F(RtfRoundTrip, ObjectsReadAndWriteTheirOwnGroups) {
    // Being static, the destination is registered once per process however often the test runs;
    // the reader gets NewGroupObject for the \*\RYXgrp groups that GroupObject writes.
    static const int added = RtfAddDestination("\\*\\RYXgrp", groupobject::NewGroupObject);
    ASSERT_EQ(added, 0);
    readertest::TestModuleScope modules;
    ArialAsFontZero();
    Load({"ab", "cd"});
    Caret(0, 1);
    // Each object goes in as a "\r" that carries it; the numbers 7 and 12 appear in what each
    // object writes.
    InsertText(&ctx, "\r", kReplaceAll, kInsert, new GroupObject(7));
    Caret(1, 2);
    InsertText(&ctx, "\r", kReplaceAll, kInsert, new GroupObject(12));
    for (const int mask : {45, 63}) ExpectRoundTrip(mask);
}

TEST_F(RtfRoundTrip, TableRowsAndCellsSurvive) {
    ArialAsFontZero();
    LoadTable();
    // The left edge of 0 is what produces \trleft0 in the expected row text below.
    ASSERT_EQ(TableRowLeft(Doc(), 0), 0);
    for (const int mask : {45, 63}) {
        const std::string first = WriteAll(mask);
        const std::string second = ReadAndWrite(first, mask);
        // The reader does not know \\trgaph: once a row.
        EXPECT_EQ(readErrors.codes, (std::vector<int>{15301, 15301}));
        EXPECT_NE(second.find("\\trowd\\trgaph120\\trleft0\\cellx3000\\cellx6000\\intbl cell0\\cell\r\n"
                              "\\intbl cell1\\cell\\row\\pard\r\n"),
                  std::string::npos)
            << second;
        // Although the reader reports \trgaph as unknown, the second write still matches the first
        // byte for byte.
        EXPECT_EQ(second, first);
    }
}

}  // namespace
