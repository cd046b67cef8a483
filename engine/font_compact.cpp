/*
 * Shrinks the format table to the records still in use and renumbers every font run to match. New
 * indexes go first to record 0 and to records others share fonts with, then to each record that
 * the current format or a run names, in the order met. The rest give back their GDI fonts. The
 * kept records are copied into a new array with their bases translated, and are entered again into
 * emptied hashes.
 */
#include "engine/font_compact.h"

#include "engine/control_link.h"
#include "engine/document.h"
#include "engine/engine_block.h"
#include "engine/font_table.h"
#include "engine/fragment_object.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"

namespace {

// Every font run list that holds table indexes: those of the paragraphs that undo steps and folded
// text carry, the paragraphs' and the scratch paragraph's.
template <typename Fn>
void ForEachFontRunList(RYXTEXT* document, Fn&& fn) {
    ForEachCarriedPar(document, [&](ParRecord* par) { fn(&par->fontRuns); });
    for (std::int32_t p = 0; p < document->parCount; ++p) fn(&DocPar(document, p)->fontRuns);
    if (document->control) {
        EngineBlock* block = CtrlEngineBlock(document->control);
        if (block && block->DPPar) fn(&block->DPPar->fontRuns);
    }
}

}  // namespace

void CompactFontTable(RYXTEXT* document, bool resetCurrent) {
    FontTable& t = document->fonts;
    if (t.count == 0) return;
    int next = 1;
    t.records[0].newIndex = 0;
    // Example: with useCounts 0, 2, 0, 0 at records 1 to 4, only record 2 gets index 1 here and
    // next becomes 2. Runs naming 4 and then 3 later give them 2 and 3, and record 1 is released.
    for (int i = 1; i < t.count; ++i) t.records[i].newIndex = t.records[i].useCount > 0 ? next++ : -1;
    auto number = [&](std::int32_t index) -> std::int32_t {
        // An index outside the table maps to record 0, which keeps index 0.
        if (index < 0 || index >= t.count) return 0;
        FontRecord& r = t.records[index];
        if (r.newIndex < 0) r.newIndex = next++;
        return r.newIndex;
    };
    if (resetCurrent) {
        t.current = 0;
    } else if (t.current > 0) {
        t.current = number(t.current);
    }
    ForEachFontRunList(document, [&](RunList* list) {
        for (std::uint32_t i = 0; i < list->count; ++i) {
            Run* run = DAAt<Run>(list, i);
            run->value = number(run->value);
        }
    });
    for (int i = 0; i < t.count; ++i) {
        if (t.records[i].newIndex < 0) ReleaseFontRef(document, i);
    }
    // Each kept record lands at its new index; its base index is translated through the old base's
    // newIndex.
    auto* kept = new FontRecord[next + 2];
    for (int i = 0; i < t.count; ++i) {
        const FontRecord& r = t.records[i];
        if (r.newIndex < 0) continue;
        FontRecord& k = kept[r.newIndex];
        k = r;
        if (r.base >= 0) k.base = t.records[r.base].newIndex;
    }
    delete[] t.records;
    t.records = kept;
    t.capacity = next + 2;
    t.count = next;
    EmptyFontHashes(document);
    // With an index given, FindOrAddFont only puts the record back into the hashes and sets its
    // base; no font is created.
    for (int i = 0; i < t.count; ++i) FindOrAddFont(document, t.records[i], i, t.records[i].base);
    t.added = 0;
}

void CheckFontCompaction(RYXTEXT* document) {
    if (document->fonts.added > kFontCompactThreshold && document->fontAdjustMethod == 0)
        CompactFontTable(document, false);
}
