#include <algorithm>
#include <vector>

#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "platform/win/codepage.h"
#include "render/rtf_write_state.h"
#include "render/ryx_stream.h"

namespace {

const char* FamilyWord(const FontRecord& font) {
    static const char* const words[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
    if (font.family < 0 || font.family > 95) return "fnil";
    return words[font.family >> 4];
}

// Fonts in the order the table lists them: font 0, then as they are met in the range.
class FontOrder {
  public:
    explicit FontOrder(int count) : listed_(static_cast<std::size_t>(count), false) { Add(0); }
    void Add(int font) {
        if (font < 0 || font >= static_cast<int>(listed_.size()) || listed_[font]) return;
        listed_[font] = true;
        order_.push_back(font);
    }
    // The fonts of the runs that cover [from, to) of the paragraph.
    void AddRuns(const ParRecord* par, std::int32_t from, std::int32_t to) {
        if (from == to) return;
        std::int32_t start = 0;
        for (std::uint32_t i = 0; i < par->fontRuns.count; ++i) {
            const Run& run = *DAAt<Run>(&par->fontRuns, i);
            if (run.end > from && start < to) Add(run.value);
            start = run.end;
        }
    }
    const std::vector<int>& Order() const { return order_; }

  private:
    std::vector<bool> listed_;
    std::vector<int> order_;
};

// Every paragraph of the range with the part of it that is written, last paragraph first.
template <typename Visit>
void VisitRange(const RYXTEXT* document, std::int32_t firstPar, std::int32_t firstOffset,
                std::int32_t lastPar, std::int32_t lastOffset, Visit visit) {
    if (firstPar == lastPar) {
        visit(DocPar(document, firstPar), firstOffset, lastOffset);
        return;
    }
    visit(DocPar(document, lastPar), 0, lastOffset);
    visit(DocPar(document, firstPar), firstOffset, POS_END);
    for (std::int32_t i = firstPar + 1; i < lastPar; ++i) visit(DocPar(document, i), 0, POS_END);
}

std::vector<int> OrderFonts(const RYXTEXT* document, std::int32_t firstPar, std::int32_t firstOffset,
                            std::int32_t lastPar, std::int32_t lastOffset) {
    FontOrder order(document->fonts.count);
    if (document->parCount == 0) return order.Order();
    // An empty last paragraph still has the font that typing in it takes written, and the table must
    // name it: without it the number would read back as another font.
    const ParRecord* last = DocPar(document, lastPar);
    if (lastPar == document->parCount - 1 && last->length == 0) order.Add(RunsValueAt(&last->fontRuns, 0));
    if (firstPar == lastPar && firstOffset == lastOffset) return order.Order();
    VisitRange(
        document, firstPar, firstOffset, lastPar, lastOffset,
        [&](const ParRecord* par, std::int32_t from, std::int32_t to) { order.AddRuns(par, from, to); });
    // Fonts that only folded text uses follow in engine order.
    std::vector<int> folded;
    VisitRange(document, firstPar, firstOffset, lastPar, lastOffset,
               [&](const ParRecord* par, std::int32_t from, std::int32_t to) {
                   ForEachFoldedPar(par, from, to, [&](const ParRecord* carried) {
                       for (std::uint32_t i = 0; i < carried->fontRuns.count; ++i)
                           folded.push_back(DAAt<Run>(&carried->fontRuns, i)->value);
                   });
               });
    std::sort(folded.begin(), folded.end());
    for (const int font : folded) order.Add(font);
    return order.Order();
}

}  // namespace

int WriteRtfFontTable(RtfWriteState& state, std::int32_t firstPar, std::int32_t firstOffset,
                      std::int32_t lastPar, std::int32_t lastOffset) {
    FontTable& fonts = state.document->fonts;
    for (int i = 0; i < fonts.count; ++i) fonts.records[i].rtfNumber = 0;
    const std::vector<int> order = OrderFonts(state.document, firstPar, firstOffset, lastPar, lastOffset);
    RYXSTREAM* stream = state.stream;
    stream->Put("{\\fonttbl\r\n", -1);
    std::vector<int> entries;  // the font that opened each entry
    for (const int font : order) {
        FontRecord& record = fonts.records[font];
        const auto same = std::find_if(entries.begin(), entries.end(), [&](int other) {
            const FontRecord& entry = fonts.records[other];
            return FamilyWord(entry) == FamilyWord(record) &&
                   win::CompareNoCase(entry.face, record.face) == 0;
        });
        if (same != entries.end()) {
            record.rtfNumber = fonts.records[*same].rtfNumber;
            continue;
        }
        record.rtfNumber = static_cast<int>(entries.size());
        entries.push_back(font);
        stream->Printf("{\\f%d\\%s\\fcharset%d %s;}\r\n", record.rtfNumber, FamilyWord(record),
                       record.charSet, record.face);
    }
    stream->Put("}\r\n", -1);
    return stream->error != kStreamOk ? 1 : 0;
}
