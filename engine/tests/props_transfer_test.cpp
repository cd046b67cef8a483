// Text and files read into the document through the property codes, and the header and footer texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/engine_block.h"
#include "engine/tests/prop_doc.h"
#include "engine/tests/test_document.h"

namespace {

std::string TempFile(const char* name, const std::string& content) {
    const std::string path = std::string(std::getenv("KELVOR_TEST_TMP")) + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

struct Load {
    const char* name;
    std::int32_t dataType;
    std::int32_t extDataType;
    std::string content;
    std::string text;  // the document afterwards, each paragraph followed by "|"
};

TEST(FileLoadProp, ReadsTheFileByDataTypeIntoTheSelection) {
    const Load cases[] = {
        {"plain", 0, 0, "first line\r\nsecond", "first line|second|"},
        {"rtf", 2, 0, "{\\rtf1\\ansi Hello \\b bold\\b0\\par}", "Hello bold||"},
        {"ext plain", 4, 0, "{\\rtf1 x}", "{\\rtf1 x}|"},
        {"ext rtf", 4, 63, "{\\rtf1 x\\par}", "x||"},
    };
    for (const Load& c : cases) {
        SCOPED_TRACE(c.name);
        PropDoc t({""});
        const std::string path = TempFile("load.txt", c.content);
        ASSERT_EQ(t.SetText(PropCode::FileName, path.c_str()), 0);
        ASSERT_EQ(t.Set(PropCode::DataType, c.dataType), 0);
        ASSERT_EQ(t.Set(PropCode::ExtDataType, c.extDataType), 0);
        EXPECT_EQ(t.Set(PropCode::FileLoad, 1), 0);
        EXPECT_EQ(t.Short(PropCode::FileLoad), 0);
        EXPECT_EQ(DocText(t.doc), c.text);
        EXPECT_EQ(t.Text(PropCode::FileName), path);
    }
}

TEST(FileLoadProp, FailuresAndRefusals) {
    PropDoc t({"kept"});
    ASSERT_EQ(t.SetText(PropCode::FileName, TempFile("plan.rtf", "{\\rtf1 x}").c_str()), 0);
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::FileLoad, 4)));
    EXPECT_EQ(t.Set(PropCode::FileLoad, 0), 0);  // nothing to do
    // An unknown data type reads nothing: the load fails without an error.
    ASSERT_EQ(t.Set(PropCode::DataType, 7), 0);
    EXPECT_EQ(t.Set(PropCode::FileLoad, 1), 0);
    EXPECT_EQ(t.Short(PropCode::FileLoad), -1);
    EXPECT_EQ(t.Short(PropCode::FileLoad), 0);  // reading the result clears it
    // A file that cannot be opened.
    ASSERT_EQ(t.Set(PropCode::DataType, 1), 0);
    ASSERT_EQ(t.SetText(PropCode::FileName, "/nonexistent/plan.rtf"), 0);
    EXPECT_EQ(t.Set(PropCode::FileLoad, 1), 0);
    EXPECT_EQ(t.Short(PropCode::FileLoad), -1);
    EXPECT_EQ(DocText(t.doc), "kept|");
    // Nothing is loaded in design mode.
    t.control.Site().SetUserMode(false);
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::FileLoad, 1)));
    EXPECT_EQ(t.Short(PropCode::FileLoad), -1);
    EXPECT_EQ(DocText(t.doc), "kept|");
}

TEST(FileLoadProp, UndoIsRefusedWhileALoadIsReading) {
    PropDoc t({"kept"});
    ASSERT_EQ(t.SetText(PropCode::FileName, TempFile("words.rtf", "{\\rtf1 a\\unknownword b\\par}").c_str()),
              0);
    ASSERT_EQ(t.Set(PropCode::DataType, 2), 0);
    t.Select(0, 0, 0, 4);
    std::vector<win::LONG> undone;
    // The reader reports the unknown word while it reads: the host tries an undo from there.
    t.events.answer = [&](ole::EventArgs&) { undone.push_back(t.Set(PropCode::UnDoAction, 1)); };
    EXPECT_EQ(t.Set(PropCode::FileLoad, 1), 0);
    t.events.answer = nullptr;
    ASSERT_FALSE(undone.empty());
    for (const win::LONG result : undone) EXPECT_EQ(result, kRefusedScode);
    EXPECT_EQ(DocText(t.doc), "ab||");  // the unknown word takes its space
}

TEST(TextProps, ReplaceTheDocumentOrTheSelection) {
    PropDoc t({"one", "two"});
    ASSERT_EQ(t.SetText(PropCode::Text, "alpha\r\nbeta"), 0);
    EXPECT_EQ(DocText(t.doc), "alpha|beta|");
    EXPECT_EQ(t.Long(PropCode::SelLength), 0);
    EXPECT_EQ(t.Long(PropCode::SelStart), 0);

    t.Select(0, 1, 0, 4);
    ASSERT_EQ(t.SetText(PropCode::SelText, "XY"), 0);
    EXPECT_EQ(DocText(t.doc), "aXYa|beta|");
    EXPECT_EQ(t.Long(PropCode::SelStart), 1);
    EXPECT_EQ(t.Long(PropCode::SelLength), 2);  // the inserted text ends selected

    t.Select(1, 0, 1, 4);
    ASSERT_EQ(t.SetText(PropCode::SelFText, "{\\rtf1 \\b gamma\\b0}"), 0);
    EXPECT_EQ(DocText(t.doc), "aXYa|gamma|");
    t.Select(1, 1, 1, 2);
    EXPECT_EQ(t.Short(PropCode::FontBold), -1);

    ASSERT_EQ(t.SetText(PropCode::FText, ""), 0);  // an empty text empties the document
    EXPECT_EQ(DocText(t.doc), "|");
    ASSERT_EQ(t.SetText(PropCode::FText, nullptr), 0);  // no text keeps it
    EXPECT_EQ(DocText(t.doc), "|");
}

TEST(TextProps, ScratchTextIsReadAsRtfIntoANewParagraph) {
    PropDoc t({"one", "two"});
    ASSERT_EQ(t.SetText(PropCode::dpText, "{\\rtf1 \\i middle\\i0}"), 0);
    ASSERT_EQ(t.Set(PropCode::dpAlignment, 2), 0);
    EXPECT_EQ(t.Set(PropCode::DPAdd, 1), 0);
    EXPECT_EQ(DocText(t.doc), "one|middle|two|");
    EXPECT_EQ(t.Par(1)->alignment & 7, 2);
    ASSERT_EQ(t.SetText(PropCode::dpText, "{\\rtf1 last}"), 0);
    EXPECT_EQ(t.Set(PropCode::DPtoParF, 2), 0);  // replaces paragraph 2
    EXPECT_EQ(DocText(t.doc), "one|middle|last|");
}

TEST(HeaderFooterProps, FourSlotsEach) {
    PropDoc t({"text"});
    for (PropCode code : {PropCode::HeaderFText, PropCode::FooterFText}) {
        IndexedPropArg arg{0, 0, 4, const_cast<char*>("x")};
        EXPECT_TRUE(t.RefusedAsUserError(t.Call(MSG_SET_PROP, code, reinterpret_cast<win::LPARAM>(&arg))));
        for (std::int32_t slot = 0; slot < 4; ++slot) {
            std::string text = "{slot " + std::to_string(slot) + "}";
            arg = IndexedPropArg{0, 0, slot, text.data()};
            ASSERT_EQ(t.Call(MSG_SET_PROP, code, reinterpret_cast<win::LPARAM>(&arg)), 0);
            arg = IndexedPropArg{0, 0, slot, nullptr};
            ASSERT_EQ(t.Call(MSG_GET_PROP, code, reinterpret_cast<win::LPARAM>(&arg)), 0);
            auto* answer = static_cast<ole::BSTR>(arg.text);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer), ole::SysStringByteLen(answer)),
                      text);
            ole::SysFreeString(answer);
        }
    }
}

}  // namespace

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextProps, ReadOutAsPlainTextOrRtf) {
    PropDoc t({""});
    ASSERT_EQ(t.SetText(PropCode::Text, "alpha\r\nbeta"), 0);
    EXPECT_EQ(t.Text(PropCode::Text), "alpha\r\nbeta");
    t.Select(0, 1, 1, 2);
    EXPECT_EQ(t.Text(PropCode::SelText), "lpha\r\nbe");
    // SelFType 4 writes formats and text without the document's frame.
    const std::string rtf = t.Text(PropCode::FText);
    EXPECT_EQ(rtf.rfind("\\plain", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("alpha\\par"), std::string::npos) << rtf;
    t.control->Props().SelFType = 0;
    EXPECT_EQ(t.Text(PropCode::SelFText), "lpha\r\nbe");
    // The selection is the same as before the reads.
    EXPECT_EQ(t.Long(PropCode::SelStart), 1);
}

TEST(TextProps, LongTextsAreReadOutWhole) {
    // Two paragraphs of 20,000 characters: well past 32,000 bytes as text and as RTF.
    const std::string a(20000, 'a');
    const std::string b(20000, 'b');
    PropDoc t({a.c_str(), b.c_str()});
    EXPECT_EQ(t.Text(PropCode::Text), a + "\r\n" + b);
    // RTF has the stream's line breaks among the letters: every one of them arrives.
    const std::string rtf = t.Text(PropCode::FText);
    EXPECT_GE(std::count(rtf.begin(), rtf.end(), 'b'), 20000);
    // The scratch paragraph's copy is whole too.
    ASSERT_EQ(t.Set(PropCode::ParToDPF, 1), 0);
    const ole::BSTR scratch = t.control->Block().dpText;
    ASSERT_NE(scratch, nullptr);
    const std::string copy(reinterpret_cast<const char*>(scratch), ole::SysStringByteLen(scratch));
    EXPECT_GE(std::count(copy.begin(), copy.end(), 'b'), 20000);
}

TEST(FileSaveProp, WritesTheSelectionByDataTypeAndLoadsBack) {
    const std::string dir = std::getenv("KELVOR_TEST_TMP");
    PropDoc t({"first", "second"});
    t.Select(0, 0, 1, 6);
    ASSERT_EQ(t.SetText(PropCode::FileName, (dir + "/plan.txt").c_str()), 0);
    ASSERT_EQ(t.Set(PropCode::DataType, 0), 0);
    EXPECT_EQ(t.Set(PropCode::FileSave, 1), 0);
    EXPECT_EQ(t.Short(PropCode::FileSave), 0);
    EXPECT_EQ(FileText(dir + "/plan.txt"), "first\r\nsecond");

    ASSERT_EQ(t.SetText(PropCode::FileName, (dir + "/plan.rtf").c_str()), 0);
    ASSERT_EQ(t.Set(PropCode::DataType, 2), 0);
    EXPECT_EQ(t.Set(PropCode::FileSave, 1), 0);
    PropDoc back({""});
    ASSERT_EQ(back.SetText(PropCode::FileName, (dir + "/plan.rtf").c_str()), 0);
    ASSERT_EQ(back.Set(PropCode::DataType, 2), 0);
    ASSERT_EQ(back.Set(PropCode::FileLoad, 1), 0);
    EXPECT_EQ(back.Text(PropCode::Text).rfind("first\r\nsecond", 0), 0u);

    // A document with text is saved only as far as it is selected.
    t.Caret(0, 2);
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::FileSave, 1)));
    EXPECT_EQ(t.Short(PropCode::FileSave), -1);
    t.Select(0, 0, 1, 6);
    t.control.Site().SetUserMode(false);
    EXPECT_TRUE(t.RefusedAsUserError(t.Set(PropCode::FileSave, 1)));
}

TEST(TextProps, ParagraphCopiedThroughTheScratchParagraph) {
    PropDoc t({"one", "two"});
    t.Select(1, 0, 1, 3);
    ASSERT_EQ(t.Set(PropCode::FontBold, 1), 0);
    ASSERT_EQ(t.Set(PropCode::Alignment, 2), 0);
    ASSERT_EQ(t.Set(PropCode::ParToDPF, 1), 0);
    ASSERT_EQ(t.Set(PropCode::DPAdd, 0), 0);
    EXPECT_EQ(DocText(t.doc), "two|one|two|");
    EXPECT_EQ(t.Par(0)->alignment & 7, 2);
    // The plain text of a paragraph, which DPAdd reads as it stands.
    ASSERT_EQ(t.Set(PropCode::ParToDP, 1), 0);
    ASSERT_EQ(t.Set(PropCode::DPAdd, 3), 0);
    EXPECT_EQ(DocText(t.doc), "two|one|two|one|");
}

}  // namespace
