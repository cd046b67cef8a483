// The shipped data files as the writer loads them into the real rich-text control: every one loads
// without an error event, and the template holds one section per navigator item, in order, with
// its section tag on all of its text and only the text tags that the writer's commands know.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/ryx32_ids.h"
#include "platform/ole/control_site.h"
#include "writer/plan_control.h"
#include "writer/plan_files.h"

namespace writer {
namespace {

constexpr ole::DISPID kRYXError = 2;
constexpr char kSpreadsheetItem[] = "Marketing Budget Spreadsheet";

std::string Shipped(const std::string& name) {
    return std::string(WRITER_SOURCE_DATA) + name;
}

// The navigator's item texts, in file order.
std::vector<std::string> NavigatorItems() {
    QFile file(QString::fromStdString(Shipped("kv3.nav")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::string> items;
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && line != "\x1a") items.push_back(line.toStdString());
    }
    return items;
}

class WriterData : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterRichTextControl(""));
        site_ = std::make_unique<ole::ControlSite>();
        site_->SetEventHandler(kRYXError, [this](ole::EventArgs& args) {
            errors_.push_back(std::to_string(args.Long(0)) + " " + args.Text(1));
        });
        ASSERT_EQ(site_->CreateControl(kRyx32ProgId), ole::S_OK);
        control_ = std::make_unique<PlanControl>(*site_);
    }

    // Loads a file the way the writer loads plans, advice and its start screens.
    void Load(const std::string& path) {
        errors_.clear();
        ASSERT_TRUE(control_->Call("ClearAll"));
        ASSERT_TRUE(control_->SetText("FileName", path));
        ASSERT_TRUE(control_->Set("DataType", kDataTypePlan));
        EXPECT_TRUE(control_->Set("FileLoad", 1)) << path << ": " << control_->LastError();
        EXPECT_TRUE(errors_.empty()) << path << ": " << errors_.front();
        EXPECT_GT(control_->Get("TextLength"), 0) << path;
    }

    std::unique_ptr<ole::ControlSite> site_;
    std::unique_ptr<PlanControl> control_;
    std::vector<std::string> errors_;
};

TEST_F(WriterData, EveryFileLoadsWithoutAnErrorEvent) {
    const std::size_t items = NavigatorItems().size();
    ASSERT_EQ(items, 69u);
    std::vector<std::string> files = {"template.kv3", "userdata/Kv.kvs", "startup.kvt", "startup.rtf"};
    for (std::size_t item = 1; item <= items; ++item) files.push_back(std::to_string(item) + ".adv");
    for (const std::string& file : files) Load(Shipped(file));
}

TEST_F(WriterData, TheTemplateHasOneTaggedSectionPerItemInOrder) {
    const std::vector<std::string> items = NavigatorItems();
    for (const char* file : {"template.kv3", "userdata/Kv.kvs"}) {
        SCOPED_TRACE(file);
        Load(Shipped(file));
        ASSERT_TRUE(control_->Set("ShowHidden", 1));
        const long length = control_->Get("TextLength");
        // Each section's heading, searched backwards from the end as the navigator does: found,
        // found only once, and below the heading of the section before.
        std::vector<long> headings;  // where each section starts in the text, in item order
        std::vector<long> tags;
        for (std::size_t item = 1; item <= items.size(); ++item) {
            if (items[item - 1] == kSpreadsheetItem) continue;
            const long tag = item == 1 ? 99 : static_cast<long>(item) - 1;
            control_->Set("SelLength", 0);
            control_->Set("SelStart", length);
            ASSERT_EQ(control_->TagSearch("FIND_PTAG", tag, -1), -1) << "item " << item;
            const long start = control_->Get("SelStart");
            EXPECT_EQ(control_->Get("PTag"), tag) << "item " << item;
            EXPECT_EQ(control_->TagSearch("FIND_PTAG", tag, -1), 0) << "a second heading for item " << item;
            if (!headings.empty()) {
                EXPECT_GT(start, headings.back()) << "item " << item;
            }
            headings.push_back(start);
            tags.push_back(tag);
        }
        // Every character carries the section tag of the heading above it and a known text tag
        // (a paragraph break reads as the paragraph after it, so breaks are left out).
        const std::string text = control_->GetText("Text");
        ASSERT_EQ(static_cast<long>(text.size()), length);
        const std::set<long> allowed = {0,    1,    999,  1001, 2001, 2002, 2003,
                                        2004, 2005, 2006, 2007, 2008, 2009, 2010};
        std::size_t section = 0;
        for (long offset = 0; offset < length; ++offset) {
            if (text[static_cast<std::size_t>(offset)] == '\r' ||
                text[static_cast<std::size_t>(offset)] == '\n')
                continue;
            control_->Set("SelLength", 0);
            control_->Set("SelStart", offset);
            control_->Set("SelLength", 1);
            while (section + 1 < headings.size() && offset >= headings[section + 1]) ++section;
            const long nTag = control_->Get("NTag");
            const long hTag = control_->Get("HTag");
            ASSERT_EQ(nTag, tags[section]) << "offset " << offset;
            ASSERT_TRUE(allowed.count(hTag)) << "text tag " << hTag << " at offset " << offset;
        }
    }
}

}  // namespace
}  // namespace writer
