#include <new>
#include <vector>

#include "engine/document.h"
#include "engine/paragraph.h"
#include "engine/tags.h"

namespace {

// An exact set of the values in use: a value above the run count cannot keep the answer from being
// found below it, so only values up to that count are noted.
std::int32_t FindFree(const RYXTEXT* document, RunList ParRecord::*list) {
    std::size_t runCount = 0;
    for (std::int32_t p = 0; p < document->parCount; ++p) runCount += (DocPar(document, p)->*list).count;
    std::vector<bool> used;
    try {
        used.assign(runCount + 2, false);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    used[0] = true;
    for (std::int32_t p = 0; p < document->parCount; ++p) {
        const RunList& runs = DocPar(document, p)->*list;
        for (std::uint32_t i = 0; i < runs.count; ++i) {
            const auto value = static_cast<std::uint32_t>(DAAt<Run>(&runs, i)->value);
            if (value < used.size()) used[value] = true;
        }
    }
    std::size_t free = 1;
    while (used[free]) ++free;
    return static_cast<std::int32_t>(free);
}

}  // namespace

std::int32_t FindFreeHTag(const RYXTEXT* document) {
    return FindFree(document, &ParRecord::hTagRuns);
}

std::int32_t FindFreeNTag(const RYXTEXT* document) {
    return FindFree(document, &ParRecord::nTagRuns);
}
