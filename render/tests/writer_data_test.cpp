// The plan writer's shipped documents are read by the control as the writer expects them: the
// template's sections and tagged fields, and every advice and start document without an error.
#include <QDir>
#include <map>

#include "render/tests/reader_fixture.h"

namespace readertest {
namespace {

std::string WriterData(const std::string& name) {
    return std::string(KELVOR_TEST_DATA) + "/../../../data/writer/" + name;
}

class WriterDataTest : public ReaderTest {
  protected:
    // Every HTag value of the document with the number of runs that carry it.
    std::map<int, int> HTagRuns() {
        std::map<int, int> runs;
        for (int i = 0; i < Count(); ++i) {
            int previous = 0;
            for (int offset = 0; offset < Par(i)->length; ++offset) {
                const int tag = ValueAt(Par(i)->hTagRuns, offset);
                if (tag != previous && tag != 0) ++runs[tag];
                previous = tag;
            }
        }
        return runs;
    }
};

TEST_F(WriterDataTest, TheTemplateHoldsEverySectionAndEachPlanDetailOnce) {
    ASSERT_GE(ReadFile(WriterData("template.kv3"), true), 0);
    EXPECT_TRUE(errors.codes.empty());
    std::vector<int> sections;
    for (int i = 0; i < Count(); ++i)
        if (Par(i)->pTag != 0) sections.push_back(Par(i)->pTag);
    // Section k starts with tag k - 1 (99 for the first); the spreadsheet item, 58, has no text.
    std::vector<int> expected = {99};
    for (int tag = 1; tag <= 68; ++tag)
        if (tag != 57) expected.push_back(tag);
    EXPECT_EQ(sections, expected);

    const std::map<int, int> runs = HTagRuns();
    EXPECT_GE(runs.count(1001), 1U);
    for (int tag = 2001; tag <= 2010; ++tag) EXPECT_EQ(runs.count(tag) ? runs.at(tag) : 0, 1) << tag;
    EXPECT_GT(runs.count(999), 0U);
    EXPECT_GT(runs.count(1), 0U);
    // Guidance notes are hidden, and no text carries the margin header's tag.
    EXPECT_EQ(runs.count(1000), 0U);
    for (int i = 0; i < Count(); ++i) {
        for (int offset = 0; offset < Par(i)->length; ++offset) {
            if (ValueAt(Par(i)->hTagRuns, offset) == 999) {
                EXPECT_NE(FontAtOffset(i, offset).hidden, 0);
            }
        }
    }
}

TEST_F(WriterDataTest, AdviceAndStartDocumentsReadWithoutErrors) {
    std::vector<std::string> names = {"startup.kvt", "startup.rtf"};
    for (const QString& advice : QDir(QString::fromStdString(WriterData(""))).entryList({"*.adv"}))
        names.push_back(advice.toStdString());
    EXPECT_GT(names.size(), 30U);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ResetDocument();
        ASSERT_GE(ReadFile(WriterData(name), true), 0);
        EXPECT_TRUE(errors.codes.empty());
        EXPECT_FALSE(Text(0).empty());
    }
}

}  // namespace
}  // namespace readertest
