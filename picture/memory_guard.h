// The picture module's operations are called by the host through the object's table: an
// allocation that fails inside one (a picture far larger than memory, a damaged size) fails that
// operation alone, and never unwinds into the host.
#pragma once

#include <new>

// Runs the step; false when memory ran out in it.
template <typename Step>
bool RunWithinMemory(Step step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
