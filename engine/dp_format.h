// The scratch-paragraph values of the engine block applied to a paragraph record.
#pragma once

struct EngineBlock;
struct RYXTEXT;
struct ParRecord;

void ApplyDPFormat(const EngineBlock* block, const RYXTEXT* document, ParRecord* par);
