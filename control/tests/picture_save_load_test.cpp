// Plans with pictures of the picture module, saved and loaded as the programs do (a real file, the
// whole document selected): pictures read from their groups and made from files, in paragraphs, in a
// table's cells and inside hidden text, shown or folded. The first load gives the record that every
// later load gives, and from the second save on the file does not change by a byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "control/ctrl_registry.h"
#include "control/ext_modules.h"
#include "control/ryx32_ctrl.h"
#include "control/tests/host/sited_control.h"
#include "engine/engine_entry.h"
#include "engine/private_messages.h"
#include "engine/prop_code.h"
#include "engine/tests/doc_records.h"

namespace {

// A group as the picture module writes one: a bitmap of two rows of sixteen pixels.
const std::string kPictureGroup =
    "{\\pict\\wbitmap0\\picw16\\pich2\\wbmbitspixel1\\wbmplanes1\\picwgoal180\\pichgoal105 ff00ff00}";

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The records with each picture told by its place: two loads make two sets of objects.
std::vector<std::string> Records(const RYXTEXT* document) {
    std::vector<std::string> records = DocRecords(document);
    static const std::regex address("0x[0-9a-f]+");
    for (std::string& record : records) record = std::regex_replace(record, address, "picture");
    return records;
}

class PictureSaveLoad : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(ExtModuleRegister(false, RYX32PIC_LIBRARY_PATH), 0); }
    void TearDown() override { ExtModulesClear(); }

    std::mt19937 random{1};
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    static win::LONG Set(CRyx32Ctrl* control, PropCode code, win::LPARAM value) {
        return MCTRCtlProc(control, control->GetHwnd(), MSG_SET_PROP, static_cast<win::WPARAM>(code), value);
    }
    static win::LONG SetText(CRyx32Ctrl* control, PropCode code, const std::string& text) {
        return Set(control, code, reinterpret_cast<win::LPARAM>(text.c_str()));
    }
    static std::int16_t GetShort(CRyx32Ctrl* control, PropCode code) {
        std::int16_t value = 0;
        MCTRCtlProc(control, control->GetHwnd(), MSG_GET_PROP, static_cast<win::WPARAM>(code),
                    reinterpret_cast<win::LPARAM>(&value));
        return value;
    }

    std::string Words() {
        std::string text;
        for (int i = Pick(1, 4); i > 0; --i)
            text += std::string(static_cast<std::size_t>(Pick(1, 7)), 'p') + ' ';
        return text;
    }

    // A plan of words and pictures: paragraphs with pictures among their words, a table of two rows
    // with a picture in some cells, and a passage of hidden text holding a picture.
    std::string RandomPlan() {
        const auto picture = [this] { return Pick(0, 2) == 0 ? std::string() : kPictureGroup; };
        std::string rtf = "{\\rtf1 ";
        for (int i = Pick(1, 4); i > 0; --i) rtf += Words() + picture() + Words() + "\\par ";
        rtf += "\\trowd\\trgaph120\\trleft0\\cellx2000\\cellx4000 ";
        for (int row = 0; row < 2; ++row) {
            for (int cell = 0; cell < 2; ++cell) rtf += "\\intbl " + Words() + picture() + "\\cell ";
            rtf += "\\row ";
        }
        rtf += "\\pard " + Words() + "{\\v hidden " + kPictureGroup + " passage}" + Words() + "\\par }";
        return rtf;
    }

    // A picture made from a file, at a random place.
    void PictureFromFile(CRyx32Ctrl* control) {
        static const char* const kFiles[] = {"halves.wmf", "plain.gif", "baseline.jpg", "rgb24.bmp"};
        const RYXTEXT* document = control->Block().document;
        const std::int32_t length = DocPar(document, 0)->length;
        ASSERT_EQ(Set(control, PropCode::SelStart, Pick(0, length)), 0);
        const std::string creation = std::string("RYXpic ") + RYX_PICTURE_DATA_DIR + "/" + kFiles[Pick(0, 3)];
        ASSERT_EQ(SetText(control, PropCode::OleObject, creation), 0);
    }

    static void Save(CRyx32Ctrl* control, const std::string& path) {
        RYXTEXT* document = control->Block().document;
        document->selStart = document->selAnchor = TextPos{};
        document->selEnd = document->cursor = TextPos{document->parCount - 1, POS_END, 0};
        ASSERT_EQ(SetText(control, PropCode::FileName, path), 0);
        ASSERT_EQ(Set(control, PropCode::DataType, 2), 0);
        ASSERT_EQ(Set(control, PropCode::FileSave, 1), 0);
        ASSERT_EQ(GetShort(control, PropCode::FileSave), 0);
    }

    static void Load(CRyx32Ctrl* control, const std::string& path) {
        ASSERT_EQ(Set(control, PropCode::ShowHidden, 1), 0);
        ASSERT_EQ(SetText(control, PropCode::FileName, path), 0);
        ASSERT_EQ(Set(control, PropCode::DataType, 2), 0);
        ASSERT_EQ(Set(control, PropCode::FileLoad, 1), 0);
        ASSERT_EQ(GetShort(control, PropCode::FileLoad), 0);
    }
};

// A control that the picture module's objects find: in run mode and in the live-control registry.
struct LiveControl {
    SitedControl site;
    LiveControl() { CtrlRegistryAdd(site.get()); }
    ~LiveControl() { CtrlRegistryRemove(site.get()); }
    LiveControl(const LiveControl&) = delete;
    LiveControl& operator=(const LiveControl&) = delete;
};

TEST_F(PictureSaveLoad, PlansWithPicturesReadBackAsTheSameRecord) {
    const std::string folder = std::getenv("KELVOR_TEST_TMP");
    const std::string paths[] = {folder + "/first.kv3", folder + "/second.kv3", folder + "/third.kv3"};
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        LiveControl plan;
        ASSERT_EQ(Set(plan.site.get(), PropCode::ShowHidden, 1), 0);
        ASSERT_EQ(SetText(plan.site.get(), PropCode::SelFText, RandomPlan()), 0);
        PictureFromFile(plan.site.get());
        if (seed % 2 == 0) {
            ASSERT_EQ(Set(plan.site.get(), PropCode::ShowHidden, 0), 0);
        }
        Save(plan.site.get(), paths[0]);
        ASSERT_NE(FileBytes(paths[0]).find("\\pict"), std::string::npos);

        LiveControl second;
        Load(second.site.get(), paths[0]);
        const std::vector<std::string> firstLoad = Records(second.site->Block().document);
        ASSERT_NE(firstLoad.front().find("picture"), std::string::npos) << firstLoad.front();
        Save(second.site.get(), paths[1]);
        LiveControl third;
        Load(third.site.get(), paths[1]);
        EXPECT_EQ(FirstDifference(Records(third.site->Block().document), firstLoad), "");
        Save(third.site.get(), paths[2]);
        EXPECT_EQ(FileBytes(paths[2]), FileBytes(paths[1]));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
