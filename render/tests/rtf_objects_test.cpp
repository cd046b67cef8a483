// Embedded objects in RTF: groups of an extension module's word, object data groups, and paragraphs
// made from a text and a template.
#include <string>

#include "engine/call_context.h"
#include "engine/par_objects.h"
#include "render/tests/reader_fixture.h"
#include "render/tests/reading_object.h"

namespace readertest {
namespace {

// Reader tests in which the word "\*\RYXobj" is registered with NewReadingObject, so a group of
// that word becomes a ReadingObject that reads the group's text itself.
class RtfObjects : public ReaderTest {
  protected:
    void SetUp() override {
        ReaderTest::SetUp();
        // The registration is in a static, so it runs once per process and later SetUp calls reuse
        // its first result instead of adding the word again; 0 is the accepted result, as the
        // length test below shows.
        static const int added = RtfAddDestination("\\*\\RYXobj", NewReadingObject);
        ASSERT_EQ(added, 0);
    }
    // The module scope the tests run under; NewReadingObject makes no object while
    // TestModulesLive() is false.
    TestModuleScope modules;
    std::string DataOf(int par, int offset) {
        auto* object = static_cast<ReadingObject*>(ParObjectAt(Par(par), offset));
        return object != nullptr ? object->data : "<none>";
    }
};

TEST_F(RtfObjects, AModuleWordHandsItsGroupToTheModulesObject) {
    // Both the ignorable "\*" form and the plain word reach the module, and each object takes one
    // "\n" in the text, here at offsets 1 and 3.
    ASSERT_EQ(ReadRtf("{\\rtf1 a{\\*\\RYXobj one{two}}b{\\RYXobj three}c}"), 1);
    EXPECT_EQ(Text(0), "a\nb\nc");
    // Read gets everything after the word up to its group's closing brace: the delimiter space and
    // the nested braces too.
    EXPECT_EQ(DataOf(0, 1), " one{two}");
    EXPECT_EQ(DataOf(0, 3), " three");
    EXPECT_EQ(ParObjectAt(Par(0), 1)->x, kExtObjectUnplaced);
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(RtfObjects, AnObjectThatCannotReadItsGroupIsDroppedWithAWarning) {
    // Read returns 0 because the data holds "bad", so the object leaves no character behind and
    // "a" and "b" join.
    ASSERT_EQ(ReadRtf("{\\rtf1 a{\\*\\RYXobj bad}b\\par c}"), 1);
    EXPECT_EQ(Text(0), "ab");
    EXPECT_EQ(Text(1), "c");
    EXPECT_EQ(boxes, std::vector<std::string>{"\r\nErroneous OLE object"});
}

TEST_F(RtfObjects, ObjectDataIsReadByAnObjectOfTheModules) {
    // The hex text of the \objdata group is handed to the object unchanged, and the whole \object
    // group becomes one "\n".
    ASSERT_EQ(ReadRtf("{\\rtf1 a{\\object\\objemb\\objw100{\\*\\objdata 0102ab}}b}"), 1);
    EXPECT_EQ(Text(0), "a\nb");
    EXPECT_EQ(DataOf(0, 1), "0102ab");
}

TEST_F(RtfObjects, LinkedObjectsAreNotRead) {
    // A linked object yields neither an object nor the text of its \result group.
    ASSERT_EQ(ReadRtf("{\\rtf1 a{\\object\\objlink{\\*\\objdata 0102}{\\result r}}b}"), 1);
    EXPECT_EQ(Text(0), "ab");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RtfObjects, DestinationWordsLongerThanNineteenCharactersAreRefused) {
    // The backslash counts: a word of 19 characters is added (0), one of 20 is refused (1).
    EXPECT_EQ(RtfAddDestination("\\abcdefghijklmnopqr", NewReadingObject), 0);
    EXPECT_EQ(RtfAddDestination("\\abcdefghijklmnopqrs", NewReadingObject), 1);
}

using RtfNoModule = ReaderTest;

// This fixture registers no module, so creating the object fails and the whole \object group, its
// \result included, is dropped.
TEST_F(RtfNoModule, ObjectDataWithoutAModuleIsDroppedWithTheCreateError) {
    ASSERT_EQ(ReadRtf("{\\rtf1 a{\\object{\\*\\objdata 0102}{\\result r}}b}"), 1);
    EXPECT_EQ(Text(0), "ab");
    EXPECT_EQ(boxes, std::vector<std::string>{"\r\nNew Object Create ERROR"});
}

struct InsertCase {
    const char* name;
    int index;
    const char* text;
    std::vector<std::string> expected;
    int made;  // the paragraph that has the template's format
};

// Each case starts from "one" and "two" and inserts at index c.index; an index equal to the count
// appends, and empty text still makes an empty paragraph.
TEST_F(RtfNoModule, InsertStringAtMakesAParagraphFromTheTextAndTheTemplate) {
    const InsertCase cases[] = {
        {"RTF in front", 1, "{\\rtf1 mid}", {"one", "mid", "two"}, 1},
        {"empty text", 0, "", {"", "one", "two"}, 0},
        {"at the count", 2, "{\\rtf1 end}", {"one", "two", "end"}, 2},
    };
    for (const InsertCase& c : cases) {
        ResetDocument();
        ASSERT_EQ(ReadTxt("one\ntwo"), 1);
        CallContext context;
        ContextFromDoc(&context, Doc());
        ParRecord scratch;
        ASSERT_TRUE(ParInit(Doc(), &scratch));
        ParCopyFormat(Doc(), &scratch, nullptr);
        // A template aligned 2 lets the made paragraph be told from the ones the plain-text read
        // made.
        scratch.alignment = 2;
        EXPECT_EQ(InsertStringAt(&context, c.index, c.text, &scratch), 0) << c.name;
        ParFree(&scratch);
        ASSERT_EQ(Count(), static_cast<int>(c.expected.size())) << c.name;
        for (int i = 0; i < Count(); ++i)
            EXPECT_EQ(Text(i), c.expected[static_cast<std::size_t>(i)]) << c.name;
        // Only the low three bits of alignment hold the alignment.
        EXPECT_EQ(Par(c.made)->alignment & 7, 2) << c.name;
    }
}

}  // namespace
}  // namespace readertest
