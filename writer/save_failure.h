// Why a plan's file could not be written, found on the disk after the write failed, in words
// that tell the user what stands in the way and what to do about it.
#pragma once

#include <string>

namespace writer {

// The cause and the remedy for a plan file (a path as the writer spells it) that could not be
// written, as one or two sentences.
std::string SaveFailureAdvice(const std::string& planPath);


}  // namespace writer
