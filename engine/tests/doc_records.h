// A document told record by record, for tests that compare two documents: one line per paragraph
// with its text, format (the border without the bits layout draws from the neighbours), tab stops,
// table place and objects, and where the values of its characters change.
// Fonts are told by their values, since two documents number their fonts apart.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/border.h"
#include "engine/document.h"
#include "engine/ext_object.h"
#include "engine/font_table.h"
#include "engine/fragment_object.h"
#include "engine/par_objects.h"
#include "engine/paragraph.h"
#include "engine/run_list.h"
#include "engine/table_record.h"

inline std::string CharRecord(const RYXTEXT* document, const ParRecord* par, std::int32_t offset) {
    const FontRecord& f = FontAt(document->fonts, RunsValueAt(&par->fontRuns, offset));
    std::ostringstream out;
    out << f.face << ' ' << f.height << ' ' << f.width << ' ' << f.bold << f.italic << f.strike << ' '
        << f.underline << ' ' << f.shadow << ' ' << f.raise << ' ' << f.hidden << " c"
        << RunsValueAt(&par->colorRuns, offset) << " h" << RunsValueAt(&par->hTagRuns, offset) << " n"
        << RunsValueAt(&par->nTagRuns, offset);
    return out.str();
}

// An embedded object: a module's by its address (undo gives back the object itself), a folded stretch
// by the text it carries (folding again makes new fragments of the same text).
inline std::string ObjectRecord(ExtObject* object) {
    if (object == nullptr) return "none";
    FragmentObject* fold = AsFragment(object);
    if (fold == nullptr) {
        std::ostringstream out;
        out << object;
        return out.str();
    }
    std::string text = "fold[";
    for (FragmentObject* fragment = fold; fragment != nullptr; fragment = fragment->next) {
        if (fragment->paragraph != nullptr)
            text.append(fragment->paragraph->text, fragment->paragraph->length);
        if (fragment->breakFlag != 0) text += '|';
    }
    return text + "]";
}

inline std::vector<std::string> DocRecords(const RYXTEXT* document) {
    std::vector<std::string> records;
    for (std::int32_t i = 0; i < document->parCount; ++i) {
        const ParRecord* par = DocPar(document, i);
        std::ostringstream out;
        out << '"' << std::string(par->text, par->length) << "\" a" << (par->alignment & 7) << " l"
            << par->left << " w" << par->width << " fi" << par->firstIndent << " ls" << par->lineSpacing
            << " sb" << par->spaceBefore << " sa" << par->spaceAfter << " ts" << par->tabStep << " b"
            << (par->border & kBorderPropMask) << " pt" << par->pTag << " t" << par->tableId << '/'
            << par->row << '/' << par->cell;
        // The table is told by its first paragraph, so that two neighbouring tables with the same marks
        // do not pass for one.
        if (par->table != nullptr)
            out << " in table@" << TableFirstPar(par->table) << " cell " << par->parInCell;
        out << " tabs";
        for (std::uint32_t t = 0; t < par->tabs.count; ++t) out << ' ' << *DAAt<std::int32_t>(&par->tabs, t);
        for (std::int32_t offset = 0; offset < par->length; ++offset) {
            if (par->text[offset] == '\n')
                out << " obj@" << offset << '=' << ObjectRecord(ParObjectAt(par, offset));
        }
        std::string last;
        for (std::int32_t offset = 0; offset <= par->length; ++offset) {
            if (offset == par->length && par->length > 0) break;
            const std::string values = CharRecord(document, par, offset);
            if (values != last) out << " @" << offset << '{' << values << '}';
            last = values;
        }
        records.push_back(out.str());
    }
    return records;
}

// The first record that differs, or none.
inline std::string FirstDifference(const std::vector<std::string>& got,
                                   const std::vector<std::string>& wanted) {
    if (got.size() != wanted.size())
        return std::to_string(got.size()) + " paragraphs in place of " + std::to_string(wanted.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != wanted[i])
            return "paragraph " + std::to_string(i) + ":\n  " + got[i] + "\nin place of\n  " + wanted[i];
    }
    return {};
}

// What is wrong with the links between paragraphs and table records, or nothing: each table's
// paragraphs stand together, its cells count exactly them in the order of their marks, and no marked
// paragraph stands outside.
inline std::string TableLinkFault(RYXTEXT* document) {
    for (std::int32_t i = 0; i < document->parCount; ++i) {
        TableRecord* table = DocPar(document, i)->table;
        const std::string at = " (paragraph " + std::to_string(i) + ")";
        if (table == nullptr && DocPar(document, i)->tableId >= 0 && document->tableStatus != 0)
            return "a paragraph with table marks stands in no table" + at;
        if (table == nullptr) continue;
        if (TableFirstPar(table) != i) return "the table does not start at its first paragraph" + at;
        std::int32_t count = 0;
        while (i + count < document->parCount && DocPar(document, i + count)->table == table) ++count;
        for (std::int32_t j = i + count; j < document->parCount; ++j) {
            if (DocPar(document, j)->table == table) return "the table is split" + at;
        }
        std::int32_t cells = 0;
        for (std::int32_t r = 0; r < table->rows; ++r) {
            for (std::int32_t c = 0; c < table->cellsPerRow[r]; ++c) {
                if (table->cells[r][c].parCount < 1)
                    return "row " + std::to_string(r) + ", cell " + std::to_string(c) +
                           " holds no paragraph" + at;
                for (std::int32_t k = 0; k < table->cells[r][c].parCount && cells + k < count; ++k) {
                    const ParRecord* par = DocPar(document, i + cells + k);
                    if (par->row != r || par->cell != c || par->parInCell != k) {
                        return "paragraph " + std::to_string(i + cells + k) + " is counted in row " +
                               std::to_string(r) + ", cell " + std::to_string(c) + " as its paragraph " +
                               std::to_string(k) + " but says " + std::to_string(par->row) + "/" +
                               std::to_string(par->cell) + "/" + std::to_string(par->parInCell);
                    }
                }
                cells += table->cells[r][c].parCount;
            }
        }
        if (count != table->parCount || cells != count) return "the table miscounts its paragraphs" + at;
        i += count - 1;
    }
    return {};
}
