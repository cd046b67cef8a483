// The plain-text writer: the selection's characters, paragraphs separated by CR LF.
#pragma once

class RYXSTREAM;
struct RYXTEXT;

// 1 written (an empty selection writes nothing), 0 on a stream error or a selection that runs
// backwards within a paragraph.
int WriteText(RYXSTREAM* stream, RYXTEXT* document);
