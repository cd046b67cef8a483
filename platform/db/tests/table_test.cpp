/*
 * Tests TTable against table files built from text fixtures: walking with Eof and Bof, reading
 * integers and text, name resolution and the names that are refused, quoting of a hostile name,
 * missing and damaged files, checks of open and closed state, empty tables, integer conversion and
 * the data-source notifications. Each fixture test rebuilds Advice.DB and Nav.DB in the Data
 * folder, and some add further files beside them.
 */
#include "platform/db/table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/database_error.h"
#include "platform/db/table_import.h"

namespace db {
namespace {

namespace fs = std::filesystem;

// A Data folder in the test's temporary folder, with the advice and navigator tables made from
// the fixtures the way data/ tables are made.
class TableTest : public testing::Test {
  protected:
    void SetUp() override {
        dataFolder_ = std::string(getenv("KELVOR_TEST_TMP")) + "/Data";
        fs::create_directories(dataFolder_);
        // advice.csv gives three records and navigator.tsv five, and the tests below depend on
        // those counts.
        CreateTableFromFile(std::string(KELVOR_TEST_DATA) + "/advice.csv", dataFolder_ + "/Advice.DB");
        CreateTableFromFile(std::string(KELVOR_TEST_DATA) + "/navigator.tsv", dataFolder_ + "/Nav.DB");
    }

    void OpenTable(TTable& table, const std::string& name) {
        table.SetDatabaseName(dataFolder_);
        table.SetTableName(name);
        table.Open();
    }

    std::string dataFolder_;
};

TEST_F(TableTest, WalksRecordsForwardAndBackWithEofAndBof) {
    TTable table;
    OpenTable(table, "Advice.DB");
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(table.FieldByName("DefinedName").AsString(), "SalesPrice");

    table.Next();
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_FALSE(table.Bof());
    EXPECT_EQ(table.FieldByName("text").AsString(),
              "{\\rtf1 Say what one unit costs.\n\\par Include \"delivery\".}");
    table.Next();
    EXPECT_FALSE(table.Eof());
    table.Next();  // past the last record: Eof, and the last record stays current
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(table.FieldByName("Text").AsString(), "{\\rtf1 Caf\xC3\xA9 rent}");  // as stored, UTF-8

    table.First();
    // From index 0, the target 5 clamps to index 2 and MoveBy answers 2; it fell short of 5, so
    // Eof is set.
    EXPECT_EQ(table.MoveBy(5), 2);
    EXPECT_TRUE(table.Eof());
    table.Prior();
    EXPECT_EQ(table.RecNo(), 2);
    // From index 1, the target -3 clamps to 0, a move of -1 that falls short of -4, so Bof is set.
    EXPECT_EQ(table.MoveBy(-4), -1);
    EXPECT_TRUE(table.Bof());
    table.Last();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.FieldByName("DefinedName").AsString(), "CafeRent");
}

TEST_F(TableTest, NavigatorFieldsReadAsIntegersAndText) {
    TTable table;
    OpenTable(table, "Nav.DB");
    std::vector<std::tuple<int, int, std::string>> lines;
    // Eof turns true only on the Next that finds no further record, so each of the five records is
    // read once.
    for (table.First(); !table.Eof(); table.Next()) {
        lines.emplace_back(table.FieldByName("RecordNumber").AsInteger(),
                           table.FieldByName("Shift").AsInteger(), table.FieldByName("Section").AsString());
    }
    const std::vector<std::tuple<int, int, std::string>> expected{
        {0, 0, "Sales"}, {1, 1, "Price"}, {2, 1, "Costs"}, {0, 0, "Premises"}, {3, 1, "Caf\xC3\xA9 rent"}};
    EXPECT_EQ(lines, expected);
    // The loop ended on the last record, so its Shift still reads; an INTEGER value converts to
    // decimal text.
    EXPECT_EQ(table.FieldByName("Shift").AsString(), "1");
}

TEST(BuiltTableTest, TheBuildMakesTablesFromText) {
    TTable table;
    // Unlike the fixture tests, this reads a table the build itself made, from the folder given by
    // DB_BUILT_TABLES; "nav" has no extension, so ".DB" is added.
    table.SetDatabaseName(DB_BUILT_TABLES);
    table.SetTableName("nav");
    table.Open();
    table.Last();
    EXPECT_EQ(table.FieldByName("Section").AsString(), "Caf\xC3\xA9 rent");
    EXPECT_EQ(table.RecordCount(), 5);
}

TEST_F(TableTest, TableNamesResolveAsTheProgramsSpellThem) {
    // Letter case does not matter, a missing extension means ".DB", and a name with a folder
    // ignores the database folder, as the navigator is opened with DataFolder + "\" + name.
    for (const std::string& name :
         std::vector<std::string>{"ADVICE.db", "advice", dataFolder_ + "\\advice.DB"}) {
        TTable table;
        // The name that carries a folder gets a database folder that does not exist, showing that
        // the database folder is not consulted.
        table.SetDatabaseName(name.find('\\') != std::string::npos ? "/nonexistent" : dataFolder_);
        table.SetTableName(name);
        table.Open();
        EXPECT_EQ(table.RecordCount(), 3) << name;
    }
}

TEST_F(TableTest, NamesThatLeaveTheFolderOrHideCharactersAreRefused) {
    fs::create_directories(dataFolder_ + "/Sub");
    CreateTableFromText("A\n1\n", ',', dataFolder_ + "/Secret.DB");
    for (const std::string& name :
         std::vector<std::string>{"..\\Data\\Secret.DB", "Sub/../Secret.DB", "./Secret.DB", "Secret\n.DB",
                                  std::string("Sec\0ret.DB", 10), "", "Sub\\"}) {
        TTable table;
        table.SetDatabaseName(dataFolder_ + "/Sub");
        table.SetTableName(name);
        try {
            table.Open();
            ADD_FAILURE() << "opened " << name;
        } catch (const EDatabaseError& error) {
            // The check runs inside Open before any path is built, and the message gives the name
            // exactly as it was set.
            EXPECT_STREQ(error.what(), ("Invalid table name: " + name).c_str());
        }
        EXPECT_FALSE(table.Active());
    }
}

TEST_F(TableTest, QuotesAndSqlInATableNameAreOnlyAName) {
    // The stem becomes a table name holding a quote and a semicolon; quoted as an identifier it
    // stays one name, and Advice keeps its three records.
    const std::string name = "x\"; DROP TABLE Advice; --.DB";
    CreateTableFromText("Shift\n4\n", ',', dataFolder_ + "/" + name);
    TTable table;
    OpenTable(table, name);
    EXPECT_EQ(table.FieldByName("Shift").AsInteger(), 4);

    TTable advice;
    OpenTable(advice, "Advice.DB");
    EXPECT_EQ(advice.RecordCount(), 3);
}

TEST_F(TableTest, MissingOrDamagedTablesRaiseAndStayClosed) {
    // Text that SQLite rejects as not a database; the error carries the path before SQLite's
    // reason.
    std::ofstream(dataFolder_ + "/Junk.DB") << "not a database at all, just some text that is long enough";
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dataFolder_ + "/Other.DB").c_str(), &other), SQLITE_OK);
        // The file exists and is a database, but it holds no table called Other, its stem.
        sqlite3_exec(other, "CREATE TABLE Elsewhere (A TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Absent.DB", "Table does not exist: " + dataFolder_ + "/Absent.DB"},
        {"Junk.DB", "Junk.DB: file is not a database"},
        {"Other.DB", "Table Other not found in " + dataFolder_ + "/Other.DB"},
    };
    for (const auto& [name, message] : cases) {
        TTable table;
        table.SetDatabaseName(dataFolder_);
        table.SetTableName(name);
        try {
            table.Open();
            ADD_FAILURE() << "opened " << name;
        } catch (const EDatabaseError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
        EXPECT_FALSE(table.Active());
        EXPECT_THROW(table.First(), EDatabaseError);
        EXPECT_THROW(table.FieldByName("A"), EDatabaseError);
    }
    // Opening is read-only and checks the file first, so nothing is created.
    EXPECT_FALSE(fs::exists(dataFolder_ + "/Absent.DB"));  // opening never creates a table
}

TEST_F(TableTest, ClosedAndOpenTablesRefuseWhatDoesNotFitTheirState) {
    TTable table;
    OpenTable(table, "Advice.DB");
    // Renaming an open table raises; after Close the same call is allowed, and Open then reads the
    // new table.
    EXPECT_THROW(table.SetTableName("Nav.DB"), EDatabaseError);
    try {
        table.FieldByName("Missing");
        ADD_FAILURE();
    } catch (const EDatabaseError& error) {
        EXPECT_STREQ(error.what(), "Field 'Missing' not found");
    }
    table.Close();
    try {
        table.Next();
        ADD_FAILURE();
    } catch (const EDatabaseError& error) {
        EXPECT_STREQ(error.what(), kClosedDataset);
    }
    table.SetTableName("Nav.DB");
    table.Open();
    EXPECT_EQ(table.RecordCount(), 5);
}

TEST_F(TableTest, AnEmptyTableHasNoCurrentRecord) {
    // A text with only a header line makes a table that has fields and no records.
    CreateTableFromText("DefinedName,Text\n", ',', dataFolder_ + "/Empty.DB");
    TTable table;
    OpenTable(table, "Empty.DB");
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_TRUE(table.Bof() && table.Eof());
    // Neither call moves or raises on an empty table, and both flags stay set.
    table.Next();
    table.Last();
    EXPECT_TRUE(table.Bof() && table.Eof());
    EXPECT_EQ(table.FieldByName("Text").AsString(), "");
    // CurrentValue hands back the empty value, which reads as nothing and as the empty string.
    EXPECT_TRUE(table.FieldByName("Text").IsNull());
}

TEST(FieldValueTest, ConvertsToIntegerOrRaises) {
    // The expected values send halves to the even neighbour, 2.5 to 2 and 3.5 to 4; text may carry
    // spaces around it and one sign.
    const std::vector<std::pair<FieldValue, int>> good{{FieldValue{}, 0},
                                                       {FieldValue{std::int64_t{-12}}, -12},
                                                       {FieldValue{2.5}, 2},
                                                       {FieldValue{3.5}, 4},
                                                       {FieldValue{std::string(" 7 ")}, 7},
                                                       {FieldValue{std::string("+8")}, 8},
                                                       {FieldValue{std::string("-9")}, -9}};
    for (const auto& [value, expected] : good) EXPECT_EQ(ValueAsInteger(value), expected);
    for (const FieldValue& bad :
         {FieldValue{std::string("abc")}, FieldValue{std::string("")}, FieldValue{std::string("1x")},
          FieldValue{std::string("+-1")}, FieldValue{std::int64_t{1} << 40}, FieldValue{1e20}}) {
        EXPECT_THROW(ValueAsInteger(bad), EConvertError) << ValueAsString(bad);
    }
    try {
        ValueAsInteger(FieldValue{std::string("abc")});
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
    }
}

TEST_F(TableTest, DataSourceFollowsTheCurrentRecordAndTheTableState) {
    TTable table;
    table.SetDatabaseName(dataFolder_);
    table.SetTableName("Advice.DB");
    TDataSource source(&table);
    std::vector<std::string> seen;
    int stateChanges = 0;
    source.OnDataChange = [&](TDataSource& sender, TField*) {
        EXPECT_EQ(&sender, &source);
        seen.push_back(table.FieldByName("DefinedName").AsString());
    };
    source.OnStateChange = [&](TDataSource&) { ++stateChanges; };

    table.Open();
    table.Next();
    table.Next();
    table.Next();  // already on the last record: nothing changes
    table.First();
    // Open notifies once for record 1, each real move notifies once more, and the Next that stays
    // put adds nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"SalesPrice", "UnitCost", "CafeRent", "SalesPrice"}));
    // Only Open and Close change state; moves do not.
    EXPECT_EQ(stateChanges, 1);
    EXPECT_TRUE(source.Active());
    table.Close();
    EXPECT_EQ(stateChanges, 2);
    EXPECT_FALSE(source.Active());
}

TEST_F(TableTest, HandlersMayCloseTheTableAndLinksOutliveEitherSide) {
    auto table = std::make_unique<TTable>();
    table->SetDatabaseName(dataFolder_);
    table->SetTableName("Advice.DB");
    TDataSource closer(table.get());
    auto watcher = std::make_unique<TDataSource>(table.get());
    int watcherCalls = 0;
    closer.OnDataChange = [&](TDataSource&, TField*) {
        // The closer is linked first, so it runs before the watcher on every notification.
        if (table->RecNo() == 2) table->Close();
    };
    watcher->OnDataChange = [&](TDataSource&, TField*) { ++watcherCalls; };
    table->Open();
    EXPECT_EQ(watcherCalls, 1);
    table->Next();  // the closer closes the table before the watcher hears of record 2
    EXPECT_FALSE(table->Active());
    // Close inside the handler makes NotifyDataChange stop its loop, so the watcher's count stays
    // at 1.
    EXPECT_EQ(watcherCalls, 1);

    watcher.reset();  // a source that goes first unlinks itself
    table->Open();
    table.reset();  // a table that goes first leaves its sources unlinked
    // The table's destructor called DataSetDestroyed on the closer, and the test expects that to
    // leave it inactive.
    EXPECT_FALSE(closer.Active());
}

}  // namespace
}  // namespace db
