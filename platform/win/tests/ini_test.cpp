/*
 * Tests for INI files read and written through IniFile and the GetProfileString family, against
 * files in the folder WindowsDir returns. Helpers build paths there, write and read whole files
 * byte for byte, and list the folder. The edit cases each remove the file, write a starting text,
 * run edits and compare the exact bytes after, so line ends, comments and order are checked along
 * with values. Other tests cover reading rules, NUL-separated name lists, typed values, long
 * lines, arbitrary bytes, name resolution, whole-file replacement and failing writes.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/ini_file.h"
#include "platform/win/profile.h"
#include "platform/win/windows_dir.h"

namespace win {
namespace {

std::string InWindowsDir(const std::string& name) {
    return WindowsDir() + "/" + name;
}

void WriteFile(const std::string& path, const std::string& content) {
    // Binary mode keeps \r\n as written, so the tests see line ends exactly.
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The directory iterator gives no set order, so the result is only compared when a single file is
// expected.
std::vector<std::string> FilesInWindowsDir() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(WindowsDir()))
        names.push_back(entry.path().filename().string());
    return names;
}

// The "none" default tells a missing key apart from an empty value.
std::string ProfileString(const char* section, const char* key, const char* fileName = "Kelvor.INI") {
    return IniFile(fileName).ReadString(section, key, "none");
}

// Each case starts from a file (or none), makes its changes and shows the whole file after them.
struct EditCase {
    const char* name;
    const char* before;  // null: no file
    // Runs the case's changes; any EXPECT inside it counts as part of the case.
    std::function<void()> edit;
    const char* after;  // null: still no file
};

TEST(IniFiles, EditsKeepOrderCommentsAndLineEnds) {
    // Added lines take the file's own line end: a file using bare \n gets \n lines, as the
    // new-section case shows.
    const std::vector<EditCase> cases = {
        {"keys and sections compare without regard to case", "[Kv3]\r\nWidth=10\r\n",
         [] { IniFile("Kelvor.INI").WriteString("KV3", "WIDTH", "20"); }, "[Kv3]\r\nWidth=20\r\n"},
        {"a new key follows the section's last entry, comments stay",
         "; settings\r\n[A]\r\nx=1\r\n; note\r\ny = 2\r\n\r\n; about B\r\n[B]\r\nz=3\r\n",
         [] {
             // The new key goes right after y, ahead of the blank line and comment that lead into
             // [B], so those stay with B.
             IniFile("Kelvor.INI").WriteString("a", "new", "4");
             IniFile("Kelvor.INI").WriteString("B", "z", "5");
         },
         "; settings\r\n[A]\r\nx=1\r\n; note\r\ny = 2\r\nnew=4\r\n\r\n; about B\r\n[B]\r\nz=5\r\n"},
        {"a new section goes at the end; a last line without its end gets one", "[A]\nx=1",
         [] { IniFile("Kelvor.INI").WriteString("C", "k", "v"); }, "[A]\nx=1\n[C]\nk=v\n"},
        {"a null value deletes a key", "[A]\r\nx=1\r\ny=2\r\n",
         [] { IniFile("Kelvor.INI").DeleteKey("A", "X"); }, "[A]\r\ny=2\r\n"},
        {"a null key deletes the section with its comments", "[A]\r\nx=1\r\n; a's note\r\n[B]\r\ny=2\r\n",
         [] { IniFile("Kelvor.INI").EraseSection("a"); }, "[B]\r\ny=2\r\n"},
        {"IniFile erases sections and deletes keys", "[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n",
         [] {
             // Both calls return TRUE when they succeed.
             IniFile ini("Kelvor.INI");
             EXPECT_TRUE(ini.EraseSection("b"));
             EXPECT_TRUE(ini.DeleteKey("A", "x"));
         },
         "[A]\r\n"},
        {"erasing a section removes every section of its name",
         "[T]\r\na=a\r\n[B]\r\nb=1\r\n[t]\r\n[T]\r\nc=c\r\n",
         [] { EXPECT_TRUE(IniFile("Kelvor.INI").EraseSection("t")); }, "[B]\r\nb=1\r\n"},
        {"erase and write: sections go, then the entries are written as one write each would",
         "[T]\r\nold=old\r\n[Plan]\r\nx=1\r\n[t]\r\n[B]\r\nk=1\r\n",
         [] {
             // Trace: erasing t and plan removes [T], [Plan] and [t], leaving only [B]. A new [T]
             // is then added at the end. b=b and then B=B set one key, which keeps the spelling b
             // and ends with the value B.
             EXPECT_TRUE(
                 IniFile("Kelvor.INI")
                     .EraseAndWrite({"t", "plan"}, "T", {{"A", "A"}, {"b", "b"}, {"B", "B"}, {"c", "c"}}));
             // An empty erase list only writes. K updates k in place, keeping the file's spelling,
             // and new is appended.
             EXPECT_TRUE(IniFile("Kelvor.INI").EraseAndWrite({}, "b", {{"K", "2"}, {"new", "3"}}));
             // A key holding = is refused, and the erase of B does not happen either.
             EXPECT_FALSE(IniFile("Kelvor.INI").EraseAndWrite({"B"}, "T", {{"bad=key", "1"}}));
         },
         "[B]\r\nk=2\r\nnew=3\r\n[T]\r\nA=A\r\nb=B\r\nc=c\r\n"},
        {"writing to a missing file creates it", nullptr,
         [] { EXPECT_TRUE(IniFile("Kelvor.INI").WriteString("S", "k", "v")); }, "[S]\r\nk=v\r\n"},
        {"deleting from a missing file creates nothing", nullptr,
         [] {
             // Deleting from an absent file counts as success and does not create the file.
             EXPECT_TRUE(IniFile("Kelvor.INI").DeleteKey("S", "k"));
             EXPECT_TRUE(IniFile("Kelvor.INI").EraseSection("S"));
         },
         nullptr},
        {"a line break in a name or value is refused and changes nothing", "[A]\r\nx=1\r\n",
         [] {
             // Refused in turn: a value with a line break, a section with a line break, a section
             // with ], and a key with =.
             EXPECT_FALSE(IniFile("Kelvor.INI").WriteString("A", "x", "1\r\n[Evil]"));
             EXPECT_FALSE(IniFile("Kelvor.INI").WriteString("A\n", "x", "2"));
             EXPECT_FALSE(IniFile("Kelvor.INI").WriteString("A]", "x", "2"));
             EXPECT_FALSE(IniFile("Kelvor.INI").WriteString("A", "y=z", "2"));
         },
         "[A]\r\nx=1\r\n"},
    };
    const std::string path = InWindowsDir("Kelvor.INI");
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first makes each case start only from its own before text.
        std::filesystem::remove(path);
        if (c.before) WriteFile(path, c.before);
        c.edit();
        // Existence is checked on its own, so the cases that expect no file are covered too.
        EXPECT_EQ(std::filesystem::exists(path), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(ReadFile(path), c.after);
        }
    }
}

TEST(IniFiles, ReadsTrimQuotesAndFallBackToDefaults) {
    // The text holds a key before any section, quotes and blanks around a value, an empty value, a
    // duplicate key and a second [Kv3] section.
    WriteFile(InWindowsDir("Kelvor.INI"),
              "top=ignored\r\n[Kv3]\r\n  Name =  \"Acme Ltd\"  \r\nEmpty=\r\nDup=first\r\nDup=second\r\n"
              "[Kv3]\r\nLate=1\r\n");
    EXPECT_EQ(ProfileString("kv3", "name"), "Acme Ltd");
    EXPECT_EQ(ProfileString("Kv3", "Empty"), "");
    EXPECT_EQ(ProfileString("Kv3", "Dup"), "first");
    EXPECT_EQ(ProfileString("Kv3", "Late"), "none");  // only the first section of a name counts
    EXPECT_EQ(ProfileString("Kv3", "top"), "none");
    EXPECT_EQ(ProfileString("Kv3", "missing", "Missing.ini"), "none");

    // The system profile reads by the same rules, and cuts what does not fit.
    WriteFile(InWindowsDir("WIN.INI"), "[Kv3]\r\n  Name =  \"Acme Ltd\"  \r\n");
    char buffer[16];
    // The default is trimmed too: "deflt  " comes back as 5 characters.
    EXPECT_EQ(GetProfileString("Kv3", "Missing", "deflt  ", buffer, 16), 5u);
    EXPECT_STREQ(buffer, "deflt");
    // With 5 bytes, "Acme Ltd" is cut to 4 characters plus the NUL, and 4 is returned.
    EXPECT_EQ(GetProfileString("Kv3", "Name", "", buffer, 5), 4u);
    EXPECT_STREQ(buffer, "Acme");
}

TEST(IniFiles, NullSectionOrKeyListsNames) {
    WriteFile(InWindowsDir("WIN.INI"), "[One]\r\na=1\r\n; c=3\r\nbb=2\r\n[Two]\r\n[one]\r\nz=9\r\n");
    char buffer[64];
    // Each section name ends in a NUL and one more NUL closes the list. The count excludes the
    // last NUL, so "One\0Two\0" gives 8. The later [one] is not listed again.
    ASSERT_EQ(GetProfileString(nullptr, nullptr, "", buffer, 64), 8u);
    EXPECT_EQ(std::string(buffer, 9), std::string("One\0Two\0\0", 9));
    // Only the keys of the first One section are listed; the commented c and the z of [one] are
    // not.
    ASSERT_EQ(GetProfileString("ONE", nullptr, "", buffer, 64), 5u);
    EXPECT_EQ(std::string(buffer, 6), std::string("a\0bb\0\0", 6));
    // Cut short: the last name is cut and two NULs close the list.
    ASSERT_EQ(GetProfileString(nullptr, nullptr, "", buffer, 6), 4u);
    EXPECT_EQ(std::string(buffer, 6), std::string("One\0\0\0", 6));
    // An unknown section returns 0 and fills the buffer with an empty list of two NULs.
    ASSERT_EQ(GetProfileString("Nowhere", nullptr, "", buffer, 64), 0u);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
}

TEST(IniFiles, IniFileReadsTypedValues) {
    IniFile ini("Kelvor.INI");
    // Values are stored as text in the order written, with true stored as 1.
    ASSERT_TRUE(ini.WriteInteger("Kv3", "Left", -120));
    ASSERT_TRUE(ini.WriteBool("Kv3", "Toolbar", true));
    ASSERT_TRUE(ini.WriteString("Kv3", "Company", "Acme"));
    EXPECT_EQ(ini.ReadInteger("kv3", "left", 0), -120);
    EXPECT_TRUE(ini.ReadBool("Kv3", "Toolbar", false));
    EXPECT_EQ(ReadFile(InWindowsDir("Kelvor.INI")), "[Kv3]\r\nLeft=-120\r\nToolbar=1\r\nCompany=Acme\r\n");

    // Accepted: leading blanks, a sign, $ hex and 0x hex. Trailing junk, empty text, a bare sign
    // or a decimal past 2147483647 give the default 99. 0xFFFFFFFF wraps to -1.
    const std::vector<std::pair<const char*, int>> integers = {
        {"17", 17},  {" 17", 17},   {"-5", -5}, {"$1F", 31},        {"0x10", 16}, {"2147483647", 2147483647},
        {"abc", 99}, {"12abc", 99}, {"", 99},   {"2147483648", 99}, {"-", 99},    {"0xFFFFFFFF", -1},
    };
    for (const auto& [text, expected] : integers) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(ini.WriteString("Numbers", "n", text));
        EXPECT_EQ(ini.ReadInteger("Numbers", "n", 99), expected);
    }
    // "yes" is not read as a bool, so the default comes back either way.
    ASSERT_TRUE(ini.WriteString("Numbers", "b", "yes"));
    EXPECT_TRUE(ini.ReadBool("Numbers", "b", true));
    EXPECT_FALSE(ini.ReadBool("Numbers", "b", false));
    EXPECT_TRUE(ini.ReadBool("Numbers", "missing", true));
    EXPECT_EQ(ini.ReadString("Numbers", "missing", "dflt"), "dflt");
}

TEST(IniFiles, IniFileListsSectionsKeysAndValues) {
    // The line ";c=0" is a comment, not a key; the quoted value reads back unquoted; and a section
    // with no keys still exists.
    WriteFile(InWindowsDir("Kelvor.INI"), "[A]\r\nx=1\r\n;c=0\r\ny=\"two\"\r\n[Empty]\r\n[B]\r\nz=3\r\n");
    IniFile ini("kelvor.ini");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "Empty", "B"}));
    EXPECT_EQ(ini.ReadSection("a"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(ini.ReadString("A", "y", ""), "two");
    EXPECT_TRUE(ini.SectionExists("empty"));
    EXPECT_FALSE(ini.SectionExists("C"));
    EXPECT_TRUE(ini.ValueExists("B", "Z"));
    EXPECT_FALSE(ini.ValueExists("B", "c"));
    EXPECT_TRUE(ini.ReadSection("C").empty());
}

TEST(IniFiles, LongLinesAndEveryByteSurvive) {
    // Holds every byte from 1 to 255 except CR and LF, between < and >, to show that a value
    // passes through unchanged.
    std::string bytes = "<";
    for (int c = 1; c < 256; ++c) {
        if (c != '\r' && c != '\n') bytes += static_cast<char>(c);
    }
    bytes += ">";
    const std::string longValue(100000, 'v');
    const std::string longComment = ";" + std::string(100000, 'c');
    // A 100000-character comment ahead of the section checks that long lines survive a rewrite
    // whole.
    WriteFile(InWindowsDir("Kelvor.INI"), longComment + "\r\n[S]\r\n");

    IniFile ini("Kelvor.INI");
    ASSERT_TRUE(ini.WriteString("S", "long", longValue));
    // The section and key names hold bytes above 127. Later lookups change the case of ASCII
    // letters only.
    ASSERT_TRUE(
        ini.WriteString("\xDC"
                        "bersicht",
                        "cl\xE9", bytes));
    EXPECT_EQ(ini.ReadString("S", "long", ""), longValue);
    EXPECT_EQ(ProfileString("S", "long"), longValue);
    EXPECT_EQ(ini.ReadString("\xDC"
                             "bersicht",
                             "CL\xE9", ""),
              bytes);
    EXPECT_EQ(ProfileString("\xDC"
                            "BERSICHT",
                            "cl\xE9"),
              bytes);
    // The long comment must still open the file, unchanged and with its line end.
    EXPECT_EQ(ReadFile(InWindowsDir("Kelvor.INI")).substr(0, longComment.size() + 2), longComment + "\r\n");
}

TEST(IniFiles, BareNamesOfAnyCaseReachOneFileInTheWindowsDir) {
    // Names that differ only in case reach one file, and only one file is ever made.
    ASSERT_TRUE(IniFile("Kelvor.INI").WriteString("LastSavedFile", "File1", "plan.vts"));
    EXPECT_EQ(IniFile("kelvor.ini").ReadString("lastsavedfile", "file1", ""), "plan.vts");
    EXPECT_EQ(ProfileString("LastSavedFile", "File1", "KELVOR.ini"), "plan.vts");
    ASSERT_TRUE(IniFile("kelvor.INI").WriteString("LastSavedFile", "File2", "b.vts"));
    EXPECT_EQ(FilesInWindowsDir(), std::vector<std::string>{"Kelvor.INI"});
    EXPECT_EQ(IniFile("Kelvor.INI").ReadSection("LastSavedFile"),
              (std::vector<std::string>{"File1", "File2"}));

    // A path with a folder is taken as it is, resolved the same way.
    const std::string folder = std::string(getenv("KELVOR_TEST_TMP")) + "/Data";
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/kv3.ini", "[counter]\r\ncount=3\r\n");
    // The same folder and file, spelled in upper case with backslashes, must reach the lower-case
    // file on disk.
    const std::string spelled = std::string(getenv("KELVOR_TEST_TMP")) + "\\DATA\\KV3.INI";
    EXPECT_EQ(IniFile(spelled).ReadInteger("Counter", "Count", 0), 3);
}

TEST(IniFiles, SystemProfileIsWinIniInTheWindowsDir) {
    // WIN.INI in the Windows folder serves as the system profile.
    WriteFile(InWindowsDir("WIN.INI"), "[embedding]\r\nPackage=Package Object\r\nPaint=Paint Picture\r\n");
    char buffer[4400];
    // "Package\0Paint\0" is 14 bytes.
    EXPECT_EQ(GetProfileString("embedding", nullptr, "", buffer, sizeof buffer), 14u);
    EXPECT_EQ(std::string(buffer, 15), std::string("Package\0Paint\0\0", 15));
    EXPECT_EQ(GetProfileString("Embedding", "PAINT", "", buffer, sizeof buffer), 13u);
    EXPECT_STREQ(buffer, "Paint Picture");
    // A missing key gives nullopt, not an empty string.
    EXPECT_EQ(ProfileEntry("windows", "Missing"), std::nullopt);
}

TEST(IniFiles, WriteReplacesTheFileWholeOrNotAtAll) {
    const std::string path = InWindowsDir("Kelvor.INI");
    WriteFile(path, "[A]\r\nx=1\r\n");
    ::chmod(path.c_str(), 0640);
    // A link made before the write still shows the old file: the new one was written apart and
    // renamed over it, never rewritten in place.
    const std::string before = path + ".before";
    std::filesystem::create_hard_link(path, before);
    ASSERT_TRUE(IniFile("Kelvor.INI").WriteString("A", "x", "2"));
    EXPECT_EQ(ReadFile(before), "[A]\r\nx=1\r\n");
    EXPECT_EQ(ReadFile(path), "[A]\r\nx=2\r\n");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    std::filesystem::remove(before);

    // A write that fails half-way (here: past the file size limit) leaves the old file whole and
    // no temporary file behind.
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit;
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = IniFile("Kelvor.INI").WriteString("A", "big", std::string(100000, 'b'));
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(path), "[A]\r\nx=2\r\n");
    // Only the original file remains, with no temporary file left beside it.
    EXPECT_EQ(FilesInWindowsDir(), std::vector<std::string>{"Kelvor.INI"});
}

TEST(IniFiles, WritingWhatTheFileHoldsLeavesTheFileAlone) {
    const std::string path = InWindowsDir("Kelvor.INI");
    WriteFile(path, "; kept\n[A]\nx=1\n");
    const std::string before = path + ".before";
    std::filesystem::create_hard_link(path, before);
    // The same value again, under a key spelled in another case: the file is not replaced.
    ASSERT_TRUE(IniFile("Kelvor.INI").WriteString("a", "X", "1"));
    // A link count of 2 shows the file was not replaced.
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
    // A value that differs only in its blanks is a change.
    ASSERT_TRUE(IniFile("Kelvor.INI").WriteString("A", "x", "1 "));
    // A count of 1 shows the path now names a new file while the link still holds the old one. The
    // file's bare \n line ends are kept.
    EXPECT_EQ(std::filesystem::hard_link_count(path), 1u);
    EXPECT_EQ(ReadFile(path), "; kept\n[A]\nx=1 \n");
    EXPECT_EQ(ReadFile(before), "; kept\n[A]\nx=1\n");
    std::filesystem::remove(before);
}

TEST(IniFiles, UnreadableFileIsNeverOverwritten) {
    // A folder where the file should be cannot be read as a file: writes fail, reads give defaults.
    std::filesystem::create_directory(InWindowsDir("Kelvor.INI"));
    EXPECT_FALSE(IniFile("Kelvor.INI").WriteString("A", "x", "1"));
    // The second write fails as well, showing the first neither created nor replaced anything.
    EXPECT_FALSE(IniFile("Kelvor.INI").WriteString("A", "x", "1"));
    EXPECT_EQ(IniFile("Kelvor.INI").ReadString("A", "x", "d"), "d");
    EXPECT_TRUE(std::filesystem::is_directory(InWindowsDir("Kelvor.INI")));
}

}  // namespace
}  // namespace win
