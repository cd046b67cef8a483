/*
 * Checks how paths given in Windows form are mapped onto the case-sensitive file system under a
 * temporary root, how 8-bit names convert to and from UTF-8, the small join and split helpers, the
 * program's folder, and how the Windows folder is picked from the environment. The fixture builds
 * one small tree per test. ScopedEnv changes a variable for one scope, so WindowsDir can be called
 * again under each setting.
 */
#include "platform/win/paths.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/win/windows_dir.h"

namespace win {
namespace {

class Paths : public testing::Test {
  protected:
    // a.txt and A.TXT differ only in case, so the cases below can show which spelling a lookup
    // picks when both exist.
    void SetUp() override {
        root_ = std::string(getenv("KELVOR_TEST_TMP")) + "/root";
        std::filesystem::create_directories(root_ + "/Data/Sub");
        std::ofstream(root_ + "/Data/Kv3.INI") << "x";
        std::ofstream(root_ + "/Data/a.txt") << "lower";
        std::ofstream(root_ + "/Data/A.TXT") << "upper";
    }
    std::string root_;
};

TEST_F(Paths, ComponentsMatchWithoutRegardToCase) {
    struct Case {
        const char* given;
        const char* resolved;
    };
    const Case cases[] = {
        {"\\data\\KV3.ini", "/Data/Kv3.INI"},    // backslashes, every component matched
        {"/DATA/sub/", "/Data/Sub/"},            // a closing separator is kept
        {"\\Data\\\\Kv3.INI", "/Data/Kv3.INI"},  // doubled separators collapse
        {"\\data\\a.txt", "/Data/a.txt"},        // the spelling that exists wins
        {"\\data\\A.TXT", "/Data/A.TXT"},
        {"\\data\\A.txt", "/Data/A.TXT"},                 // several match: the first in name order
        {"\\DATA\\New Plan.kv3", "/Data/New Plan.kv3"},   // a new file keeps its name in the found folder
        {"\\Missing\\Sub\\x.ini", "/Missing/Sub/x.ini"},  // after a missing folder, all as given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The same answer must come from the root already joined on and from the root passed
        // apart.
        EXPECT_EQ(ResolvePath(root_ + c.given), root_ + c.resolved);
        EXPECT_EQ(ResolvePathIn(root_, c.given), root_ + c.resolved);
    }
}

TEST_F(Paths, RelativePathsStayRelativeToTheWorkingFolder) {
    const std::string oldFolder = std::filesystem::current_path().string();
    // The working folder is process-wide, so it is put back before any check runs; later tests
    // then see the old folder.
    ASSERT_EQ(chdir(root_.c_str()), 0);
    const std::string relative = ResolvePath("DATA\\kv3.ini");
    const std::string bare = ResolvePath("data");
    ASSERT_EQ(chdir(oldFolder.c_str()), 0);
    EXPECT_EQ(relative, "Data/Kv3.INI");
    EXPECT_EQ(bare, "Data");
}

TEST_F(Paths, EightBitNamesMeetUtf8Files) {
    std::filesystem::create_directory(root_ + "/Caf\xC3\xA9");
    // The system's 8-bit "Café" and "CAFé" both reach the UTF-8 folder.
    EXPECT_EQ(ResolvePath(root_ + "\\Caf\xE9\\x"), root_ + "/Caf\xC3\xA9/x");
    EXPECT_EQ(ResolvePath(root_ + "\\CAF\xE9"), root_ + "/Caf\xC3\xA9");
    EXPECT_EQ(AnsiToNativePath("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");
    EXPECT_EQ(NativeToAnsiPath("\xE2\x82\xAC \xC3\xA9"), "\x80 \xE9");
    // Characters Windows-1252 lacks become '?'; bytes that are not UTF-8 stand for themselves.
    EXPECT_EQ(NativeToAnsiPath("\xE4\xB8\xAD.txt"), "?.txt");
    EXPECT_EQ(NativeToAnsiPath("bad\xE9\xFF"), "bad\xE9\xFF");
    EXPECT_EQ(NativeToAnsiPath("cut\xC3"), "cut\xC3");
}

TEST(PathHelpers, JoinAndSplit) {
    EXPECT_EQ(JoinPath("/a/", "\\b"), "/a/b");
    EXPECT_EQ(JoinPath("C:\\plans\\", "x.kv3"), "C:\\plans\\x.kv3");
    EXPECT_EQ(JoinPath("", "x"), "x");
    // The folder keeps its closing separator, whichever kind it is, so a name can be appended
    // directly.
    EXPECT_EQ(FolderOf("/a/b\\c.ini"), "/a/b\\");
    EXPECT_EQ(FolderOf("c.ini"), "");
    EXPECT_TRUE(IsBareFileName("Kelvor.INI"));
    EXPECT_FALSE(IsBareFileName("Data\\kv3.ini"));
}

TEST(PathHelpers, AppDirIsTheProgramsFolder) {
    const std::string dir = AppDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // AppDir ends in '/', which is cut off so the path compares equal to the canonical folder of
    // the running program.
    EXPECT_EQ(std::filesystem::path(dir.substr(0, dir.size() - 1)),
              std::filesystem::canonical("/proc/self/exe").parent_path());
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // A null value unsets the variable rather than setting it empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    // Left empty when the variable was unset at construction, so the destructor unsets it again.
    std::optional<std::string> old_;
};

TEST(WindowsDirectory, ChosenFromTheEnvironmentAtEveryCall) {
    const std::string tmp = getenv("KELVOR_TEST_TMP");
    const std::string own = getenv("KELVOR_WINDOWS_DIR");
    // The folder must not exist yet; the check after WindowsDir shows that the call creates it.
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_EQ(WindowsDir(), own);
    EXPECT_TRUE(std::filesystem::is_directory(own));

    // HOME and XDG_CONFIG_HOME point into the test's temporary folder, so the fallback folders are
    // created there.
    ScopedEnv home("HOME", (tmp + "/home").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (tmp + "/config").c_str());
    {
        ScopedEnv unset("KELVOR_WINDOWS_DIR", nullptr);
        EXPECT_EQ(WindowsDir(), tmp + "/config/kelvor");
        // Scopes end in reverse order: noConfig puts XDG_CONFIG_HOME back first, then unset
        // restores KELVOR_WINDOWS_DIR.
        ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(WindowsDir(), tmp + "/home/.config/kelvor");
        EXPECT_TRUE(std::filesystem::is_directory(tmp + "/home/.config/kelvor"));
    }
    // The earlier answer returns once the variable is back, so nothing from the fallback calls was
    // kept.
    EXPECT_EQ(WindowsDir(), own);
}

}  // namespace
}  // namespace win
