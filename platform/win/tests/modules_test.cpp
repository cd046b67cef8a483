#include "platform/win/modules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win/global_memory.h"
#include "platform/win/paths.h"

namespace win {
namespace {

// The test plug-in is built beside this program; the platform library lives in another folder.
constexpr char kPlugin[] = "KvTestPlug.DLL";

std::string ModulePath(HMODULE module) {
    char buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileName(module, buffer, sizeof buffer);
    return std::string(buffer, n);
}

TEST(Modules, NamesMapToLibraryFiles) {
    EXPECT_EQ(ModuleLibraryName("Ryx32OLE.DLL"), "libRyx32OLE.so");
    EXPECT_EQ(ModuleLibraryName("Ryx32pic.dll"), "libRyx32pic.so");
    EXPECT_EQ(ModuleLibraryName("Ryx32pic"), "libRyx32pic.so");
    EXPECT_EQ(ModuleLibraryName("libRyx32.so"), "libRyx32.so");
}

TEST(Modules, BareNameLoadsBesideTheCallerAndBindsByName) {
    const HMODULE module = LoadLibrary("kvtestplug.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(ModulePath(module), AppDir() + "libKvTestPlug.so");

    const auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "KvTestPlugAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);

    EXPECT_EQ(GetModuleHandle(kPlugin), module);
    EXPECT_EQ(GetModuleHandle((AppDir() + "LIBKVTESTPLUG.SO").c_str()), module);

    // Two loads need two frees; a third free is refused.
    EXPECT_EQ(LoadLibrary((AppDir() + "libKvTestPlug.so").c_str()), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));
}

TEST(Modules, MissingOrUnsearchableModulesAreQuietlyNull) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // Anchored in the platform library, whose folder has no such plug-in.
    const HMODULE elsewhere = LoadLibraryBeside(kPlugin, reinterpret_cast<const void*>(&GlobalAlloc));
    const HMODULE missing = LoadLibrary("Ryx32OLE.DLL");
    const HMODULE relative = LoadLibrary("tests\\KvTestPlug.DLL");
    const HMODULE notLibrary = LoadLibrary(getenv("KELVOR_TEST_TMP"));
    const std::string output =
        testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_EQ(elsewhere, nullptr);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(relative, nullptr);
    EXPECT_EQ(notLibrary, nullptr);
    EXPECT_EQ(output, "");
    EXPECT_EQ(GetModuleHandle("Ryx32OLE.DLL"), nullptr);
}

TEST(Modules, ForeignHandlesAreRefused) {
    int local = 0;
    const auto foreign = reinterpret_cast<HMODULE>(&local);
    EXPECT_FALSE(FreeLibrary(foreign));
    EXPECT_EQ(GetProcAddress(foreign, "KvTestPlugAnswer"), nullptr);
    char buffer[16];
    EXPECT_EQ(GetModuleFileName(foreign, buffer, sizeof buffer), 0u);
    // A handle that was only looked up was never loaded, so it cannot be freed.
    EXPECT_FALSE(FreeLibrary(GetModuleHandle(nullptr)));
}

TEST(Modules, ProgramAndAddressesNameTheirFiles) {
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_EQ(ModulePath(nullptr), program);
    EXPECT_EQ(ModulePath(GetModuleHandle(nullptr)), program);

    const HMODULE platform = ModuleOfAddress(reinterpret_cast<const void*>(&GlobalAlloc));
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(std::filesystem::path(ModulePath(platform)).filename(), "libkelvor_win.so");
    EXPECT_NE(GetProcAddress(platform, "_ZN3win11GlobalAllocEjm"), nullptr);

    // Loading and freeing a library the program links leaves its handle usable.
    ASSERT_EQ(LoadLibrary(ModulePath(platform).c_str()), platform);
    EXPECT_TRUE(FreeLibrary(platform));
    EXPECT_NE(GetProcAddress(platform, "_ZN3win11GlobalAllocEjm"), nullptr);
    EXPECT_FALSE(FreeLibrary(platform));

    // Cut to fit: the buffer is filled and NUL-ended, and the answer is its size.
    char small[5];
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(std::string(small), program.substr(0, 4));
}

}  // namespace
}  // namespace win
