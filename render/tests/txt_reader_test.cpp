// The plain-text reader: a paragraph per line, whatever the line end, also across the file
// stream's blocks.
#include <string>

#include "render/tests/reader_fixture.h"

namespace readertest {
namespace {

using TxtReader = ReaderTest;

struct LineEndCase {
    const char* name;
    const char* text;
};

// ResetDocument gives each line end a fresh document, and each kind must split the text into
// exactly two paragraphs.
TEST_F(TxtReader, EachLineEndGivesOneParagraphBreak) {
    const LineEndCase cases[] = {{"CR LF", "one\r\ntwo"}, {"CR", "one\rtwo"}, {"LF", "one\ntwo"}};
    for (const LineEndCase& c : cases) {
        ResetDocument();
        ASSERT_EQ(ReadTxt(c.text), 1) << c.name;
        ASSERT_EQ(Count(), 2) << c.name;
        EXPECT_EQ(Text(0), "one") << c.name;
        EXPECT_EQ(Text(1), "two") << c.name;
    }
}

TEST_F(TxtReader, TabsAndFormFeedsStayInTheText) {
    // Two LFs give three paragraphs, the last of them empty.
    ASSERT_EQ(ReadTxt("a\tb\fc\n\n"), 1);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Text(0), "a\tb\fc");
    EXPECT_EQ(Text(1), "");
}

// The CR is the last byte of the first block and the LF is the first byte of the next, yet the
// pair still makes only one break.
TEST_F(TxtReader, ACrLfOnABlockBoundaryIsOneLineEnd) {
    std::string text(kFileBlock - 1, 'x');
    text += "\r\nsecond\r\n";
    const std::string path = TempPath("boundary.txt");
    WriteFile(path, text);
    ASSERT_EQ(ReadFile(path, false), 1);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Par(0)->length, static_cast<std::int32_t>(kFileBlock - 1));
    EXPECT_EQ(Text(1), "second");
    EXPECT_EQ(Text(2), "");
}

TEST_F(TxtReader, EmptyTextLeavesTheDocumentAndTextGoesIntoTheParagraphAtThePosition) {
    ASSERT_EQ(ReadTxt("abc"), 1);
    // Reading empty text adds nothing, so the one paragraph stays.
    ASSERT_EQ(ReadTxt(""), 1);
    ASSERT_EQ(Count(), 1);
    TextPos middle{0, 1, 0};
    REAL1_RYXSTREAM stream(Doc(), nullptr, "12\n34");
    // Inserting at offset 1 splits "abc": "a" takes the first line, and the last line comes before
    // "bc".
    ASSERT_EQ(GetTXT(control.get(), nullptr, Doc(), &middle, &stream), 1);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Text(0), "a12");
    EXPECT_EQ(Text(1), "34bc");
}

TEST_F(TxtReader, AMissingFileFailsTheRead) {
    EXPECT_EQ(ReadFile(TempPath("absent.txt"), false), 0);
    // A failed read must still clear busy.
    EXPECT_EQ(Doc()->busy, 0);
}

}  // namespace
}  // namespace readertest
