// The plain-text writer, and writes whose stream fails.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/edit_text.h"
#include "platform/win/message_box.h"
#include "render/file_stream.h"
#include "render/tests/group_object.h"
#include "render/tests/rtf_writer_fixture.h"
#include "render/tests/stream_host.h"

namespace {

// Message boxes are answered with IDOK and their texts collected in boxes; the hook is cleared
// before the base fixture is torn down.
class TextWriterTest : public RtfWriterTest {
  protected:
    void SetUp() override {
        RtfWriterTest::SetUp();
        win::SetMessageBoxHook([this](std::string_view, std::string_view text, win::UINT) {
            boxes.emplace_back(text);
            return win::IDOK;
        });
    }
    void TearDown() override {
        win::SetMessageBoxHook({});
        RtfWriterTest::TearDown();
    }
    std::vector<std::string> boxes;
};

// Paragraphs are joined by CR LF and every byte of the text is written unchanged. An end past the
// document is clamped to the document's end, and an empty selection writes nothing yet still
// succeeds.
TEST_F(TextWriterTest, SelectionWithParagraphsSeparatedByCrLf) {
    Load({"abc", "d\x92\tf\v", "\x0cgh\xe9"});
    struct Case {
        int p1, o1, p2, o2;
        std::string expected;
    } cases[] = {
        {0, 1, 2, 2, "bc\r\nd\x92\tf\v\r\n\x0cg"},
        {0, 2, 0, 3, "c"},  // one character at the end of a paragraph
        {2, 3, 2, 4, "\xe9"},
        {0, 3, 1, 0, "\r\n"},
        {1, 1, 1, 1, ""},
        {0, 0, 7, 9, "abc\r\nd\x92\tf\v\r\n\x0cgh\xe9"},  // the end is brought inside the document
    };
    for (const Case& test : cases) {
        Select(test.p1, test.o1, test.p2, test.o2);
        int result = 0;
        EXPECT_EQ(WritePlain(&result), test.expected)
            << test.p1 << "," << test.o1 << "-" << test.p2 << "," << test.o2;
        EXPECT_EQ(result, 1);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextWriterTest, ObjectsBecomeTheOleCodeAndFoldedTextIsLeftOut) {
    Load({"abcd"});
    Caret(0, 1);
    InsertText(&ctx, "\r", kReplaceAll, kInsert, new GroupObject(3));
    control->Block().ShowHidden = 0;
    Select(0, 3, 0, 4);
    CurFontSetHidden(&ctx, kHiddenText);
    ASSERT_EQ(ParTexts(), std::vector<std::string>{"a\nb\nd"});
    // With OleCode 0 the object adds nothing to the text, and with '*' it is written as that
    // character; the hidden character is left out both times.
    for (const auto& [oleCode, expected] :
         std::vector<std::pair<int, std::string>>{{0, "abd"}, {'*', "a*bd"}}) {
        Doc()->OleCode = oleCode;
        Select(0, 0, 0, 5);
        EXPECT_EQ(WritePlain(), expected) << oleCode;
    }
}

// An end before the start writes nothing, returns 0 and shows a single box.
TEST_F(TextWriterTest, BackwardSelectionIsRefusedWithTheBox) {
    Load({"abcd"});
    Select(0, 3, 0, 1);
    int result = 1;
    EXPECT_EQ(WritePlain(&result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"\r\nSelected Text is Too Large"});
}

TEST_F(TextWriterTest, RefusedWriteFailsAndKeepsTheOldFile) {
    streamtest::StreamSink sink;
    control.SetEventSink(&sink);
    // The handler sets the flag of every stream event to 0, which the write takes as a refusal.
    sink.handler = [](streamtest::StreamEvent& event) { event.flag = 0; };
    Load({"abc", "def"});
    const std::string path = std::string(std::getenv("KELVOR_TEST_TMP")) + "/plan.kv3";
    std::ofstream(path, std::ios::binary) << "old";
    int result = 1;
    {
        REAL4_RYXSTREAM stream(Doc(), nullptr, control.get(), control->GetHwnd(), -2, path.c_str());
        TextPos from{0, 0, 0}, to{1, 3, 0};
        result = RYX2RTF(&stream, Doc(), &from, &to, RTFW_DOCUMENT);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Doc()->busy, 0);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // The sink is local and is destroyed when the test ends, so the control must stop pointing at
    // it first.
    control.SetEventSink(nullptr);
}

}  // namespace
