/*
 * Checks the plan-file helpers: which data type an export file name chooses, which margins a
 * loaded plan takes from its header or the defaults, and where the shipped documents and the quick
 * plan are found.
 */
#include "writer/plan_files.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/win/paths.h"
#include "writer/margin_header.h"

namespace writer {
namespace {

TEST(PlanFiles, ExportEndingChoosesTheDataType) {
    const std::pair<const char*, int> cases[] = {
        {"plan.rtf", kDataTypeRtfDocument},
        {"PLAN.RTF", kDataTypeRtfDocument},
        {"plan.TxT", kDataTypeText},
        {"plan.doc", kDataTypePlan},
        {"tx", kDataTypePlan},
        {"", kDataTypePlan},
    };
    // The ending is matched regardless of case. "tx" and "" match no ending and return the default
    // passed in.
    for (const auto& [name, type] : cases) EXPECT_EQ(ExportDataType(name, kDataTypePlan), type) << name;
}

TEST(PlanFiles, LoadedPlanMarginsComeFromItsHeaderOrTheDefaults) {
    // Defaults of 2 set apart the cases that fall back to DefaultMargins from the fixed 1 inch
    // used when there is no header.
    DefaultMargins = {2, 2, 2, 2};
    // No header: 1 inch all round, whatever the settings say.
    const Margins none = MarginsFromFoundHeader("");
    EXPECT_FLOAT_EQ(none.left, 1);
    EXPECT_FLOAT_EQ(none.bottom, 1);
    const Margins own = MarginsFromFoundHeader(FormMarginHeader({1.25F, 1, 0.5F, 0.75F}));
    EXPECT_FLOAT_EQ(own.left, 1.25F);
    EXPECT_FLOAT_EQ(own.top, 0.5F);
    // A header that does not parse takes DefaultMargins.
    const Margins broken =
        MarginsFromFoundHeader("0000000000010000000000000001000000000000000100000000000000x0");
    EXPECT_FLOAT_EQ(broken.left, 2);
    EXPECT_FLOAT_EQ(broken.bottom, 2);
    // Resets the global to zero so later tests start clean.
    DefaultMargins = {};
}

// The build lays the data out beside the programs as the writer names it.
TEST(PlanFiles, ShippedDocumentsAreFoundBesideThePrograms) {
    // Folders are set from the programs' folder, so each path below resolves beside the programs.
    SetFolders(win::AppDir());
    for (const std::string& path : {TemplatePath(), StartScreenPath(), StartAdvicePath(), NavigatorPath(),
                                    AdvicePath(1), AdvicePath(37), DataDir + "kv3.ini"}) {
        EXPECT_TRUE(QFile::exists(QString::fromStdString(win::ResolvePath(path)))) << path;
    }
    EXPECT_EQ(QuickPlanPath(), win::AppDir() + "UserData\\Kv.kvs");
}

}  // namespace
}  // namespace writer
