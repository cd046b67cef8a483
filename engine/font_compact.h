// Dropping the formats no text uses any more, and renumbering every font run that names one.
#pragma once

struct RYXTEXT;

// Keeps record 0, every record other records share fonts with, and every record a font run names;
// renumbers them in order and every font index with them. With resetCurrent the current format
// becomes record 0.
void CompactFontTable(RYXTEXT* document, bool resetCurrent);
// Compacts when more than a few formats were added since the last compaction and the document's
// font adjust method allows it.
void CheckFontCompaction(RYXTEXT* document);
