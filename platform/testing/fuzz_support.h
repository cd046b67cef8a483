// What the fuzz targets share: a process set up as the test programs are (the offscreen Qt
// platform, a Windows directory of its own, message boxes answered at once), and files in the
// process's own temporary folder for readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Once per process, from LLVMFuzzerInitialize: the QApplication and the folders. Boxes are
// answered OK without being shown, so a reader's error message never waits for a user.
void StartFuzzProcess();
// A path in the process's temporary folder.
std::string TempPath(const std::string& name);
// Writes the input to path, replacing what was there; the path back.
const std::string& WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
