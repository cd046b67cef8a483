// Moving a position by character, item, line, paragraph, page and document. Each mover works on an
// in-out position and answers 1 when it changed, 0 when it could not move.
#pragma once

#include <cstdint>

struct CallContext;
struct ParRecord;
struct TextPos;

int PosMoveCharLeft(CallContext* context, TextPos* position);
int PosMoveCharRight(CallContext* context, TextPos* position);
int PosMoveItemLeft(CallContext* context, TextPos* position);
int PosMoveItemRight(CallContext* context, TextPos* position);
int PosMoveLineUp(CallContext* context, TextPos* position);
int PosMoveLineDown(CallContext* context, TextPos* position);
int PosMoveLineHome(CallContext* context, TextPos* position);
int PosMoveLineEnd(CallContext* context, TextPos* position);
int PosMoveParUp(CallContext* context, TextPos* position);
int PosMoveParDown(CallContext* context, TextPos* position);
int PosMovePageUp(CallContext* context, TextPos* position, std::int32_t windowHeight);
int PosMovePageDown(CallContext* context, TextPos* position, std::int32_t windowHeight);
int PosMoveDocHome(CallContext* context, TextPos* position);
int PosMoveDocEnd(CallContext* context, TextPos* position);

// The item of the paragraph that holds the offset, and where that item starts.
std::int32_t ParItemOfOffset(const ParRecord* par, std::int32_t offset, std::int32_t* itemStart);
