// The scratch-paragraph values of the engine block applied to a paragraph record.
#pragma once

struct EngineBlock;
struct RYXTEXT;
struct ParRecord;

void ApplyDPFormat(const EngineBlock* block, const RYXTEXT* document, ParRecord* par);
// A paragraph's format values loaded into the engine block, its tab list into the scratch paragraph;
// the border word is not loaded.
void LoadDPFormat(EngineBlock* block, const RYXTEXT* document, const ParRecord* par);
