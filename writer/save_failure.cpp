#include "writer/save_failure.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/win/paths.h"

namespace writer {
namespace {

constexpr char kSaveAgain[] = "then save again with Ctrl+S.";

// The folder of a native path: only '/' separates there (a backslash may stand in a Linux file
// name, which `win::FolderOf` would split at), with no closing separator, so that a file in the
// folder's place is seen as a file.
std::string NativeFolderOf(const std::string& nativePath) {
    const std::size_t slash = nativePath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : nativePath.substr(0, slash);
}

// A disk with no block left for the user; a folder that cannot be asked counts as not full.
bool DiskFull(const std::string& nativeFolder) {
    struct statvfs disk;
    return statvfs(nativeFolder.c_str(), &disk) == 0 && disk.f_bavail == 0;
}

}  // namespace

std::string SaveFailureAdvice(const std::string& planPath) {
    const std::string file = win::ResolvePath(planPath);
    const std::string folder = NativeFolderOf(file);
    const std::string shownFolder = "\"" + win::NativeToAnsiPath(folder) + "\"";
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return "The folder " + shownFolder + " is missing. Create it again, " + kSaveAgain;
    if (!S_ISDIR(info.st_mode)) {
        return shownFolder + " should be the folder of your plans, but it is a file. Move that file " +
               "elsewhere and create the folder in its place, " + kSaveAgain;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "The folder " + shownFolder + " is read-only for you. Make it writable (Properties, " +
               "Permissions in the file manager), " + kSaveAgain;
    }
    if (stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return "A folder of the same name stands where the plan's file belongs. Move that folder "
                   "elsewhere, " +
                   std::string(kSaveAgain);
        }
        if (access(file.c_str(), W_OK) != 0) {
            return "The plan's file is read-only. Make it writable (Properties, Permissions in the file "
                   "manager), " +
                   std::string(kSaveAgain);
        }
    }
    if (DiskFull(folder)) return "The disk is full. Free some space on it, " + std::string(kSaveAgain);
    return "The disk may be full, or the file may be locked by another program. Free some space on the "
           "disk or close that program, " +
           std::string(kSaveAgain);
}

}  // namespace writer
