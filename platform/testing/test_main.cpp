// Test entry shared by every test program: a QApplication on the offscreen platform (real fonts,
// no display), and a fresh Windows directory and print folder for every test, so no test sees
// another's INI files, registry or printed jobs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {

class FreshWindowsDir : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        dir_ = std::make_unique<QTemporaryDir>();
        const QByteArray root = dir_->path().toLocal8Bit();
        setenv("KELVOR_WINDOWS_DIR", (root + "/windows").constData(), 1);
        setenv("KELVOR_PRINT_DIR", (root + "/prints").constData(), 1);
        setenv("KELVOR_TEST_TMP", root.constData(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override { dir_.reset(); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshWindowsDir);
    return RUN_ALL_TESTS();
}
