/*
 * Tests the text import end to end: tables written by CreateTableFromText are read back through
 * TTable. Malformed text must raise its exact message while an existing table stays byte for byte
 * as it was, and a missing input file must raise without making a table.
 */
#include "platform/db/table_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/db/database_error.h"
#include "platform/db/table.h"

namespace db {
namespace {

namespace fs = std::filesystem;

// The folder comes from an environment variable the test runner sets, and every test writes its
// files there.
std::string Folder() {
    return std::string(getenv("KELVOR_TEST_TMP"));
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(TableImportTest, QuotedFieldsAndTypesComeBackAsWritten) {
    CreateTableFromText(
        "\xEF\xBB\xBFName\tCount\tNote\r\n\"a\tb\"\t-3\t\"line\nbreak \"\"q\"\"\"\r\n\r\nc\t\t12\r\n", '\t',
        Folder() + "/Mixed.DB");
    TTable table;
    table.SetTableName(Folder() + "/Mixed.DB");
    table.Open();
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.Fields(0).FieldName(), "Name");  // the byte-order mark is not part of the name
    EXPECT_EQ(table.FieldByName("Name").AsString(), "a\tb");
    EXPECT_EQ(table.FieldByName("Count").Value(), FieldValue{std::int64_t{-3}});
    EXPECT_EQ(table.FieldByName("Note").AsString(), "line\nbreak \"q\"");
    table.Next();
    EXPECT_TRUE(table.FieldByName("Count").IsNull());
    // A column with one value that is not a number is text throughout.
    EXPECT_EQ(table.FieldByName("Note").Value(), FieldValue{std::string("12")});
}

TEST(TableImportTest, MalformedTextIsReportedByLineAndKeepsTheOldTable) {
    const std::string target = Folder() + "/Keep.DB";
    CreateTableFromText("A,B\n1,2\n", ',', target);
    const std::string good = FileBytes(target);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"A,B\n1,2\n3\n", "Line 3: 1 fields where the first line names 2"},
        {"A,B\n1,\"open\n\n", "Line 2: a quoted field is not closed"},
        {"A,B\n\"x\"y,2\n", "Line 2: text after a closing quote"},
        {"A,a\n", "Line 1: the field a is named twice"},
        {"A,,B\n", "Line 1: a field has no name"},
        {"", "The text names no fields"},
    };
    // Each case fails while the text is parsed, so neither the target nor a temporary file is ever
    // touched.
    for (const auto& [text, message] : cases) {
        try {
            CreateTableFromText(text, ',', target);
            ADD_FAILURE() << text;
        } catch (const EDatabaseError& error) {
            EXPECT_STREQ(error.what(), message.c_str());
        }
        EXPECT_EQ(FileBytes(target), good);
    }
    for (const auto& entry : fs::directory_iterator(Folder())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("Keep.DB."));  // no temporary left
    }
}

TEST(TableImportTest, AMissingInputFileIsReported) {
    EXPECT_THROW(CreateTableFromFile(Folder() + "/absent.csv", Folder() + "/Out.DB"), EDatabaseError);
    EXPECT_FALSE(fs::exists(Folder() + "/Out.DB"));
}

}  // namespace
}  // namespace db
