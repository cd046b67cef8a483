// Large blocks of memory fault in by the huge page where the system lets a program ask for it: a
// picture's tens of megabytes then take a few faults, where 4 KB pages take thousands.
#pragma once

#include <cstddef>

namespace win {

// Asks for huge pages over the whole huge pages inside [data, data + size); quietly nothing where
// the system has none to give. For fresh memory, before it is first touched.
void PreferHugePages(void* data, std::size_t size);

}  // namespace win
