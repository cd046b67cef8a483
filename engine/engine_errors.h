// The engine's error table and the module-wide index of the error to report at the end of a call.
#pragma once

#include <cstdint>

struct EngineErrorRow {
    std::int32_t id;
    std::int32_t code;
    const char* message;
};

extern const EngineErrorRow EngineErrorTable[14];

// The id of the row to report at the end of the current call; 0 means no error. The window
// procedure clears it on entry; failing engine code anywhere below sets it and returns.
extern int EngineErrorIndex;

// Row ids the engine sets.
constexpr int kErrUserDefined = 1;
constexpr int kErrNoDC = 3;
constexpr int kErrTooManyParagraphs = 4;
constexpr int kErrParse = 10;

// The first row with that id (the id 1 names "User Defined Error"); none for an unknown id.
const EngineErrorRow* EngineErrorById(int id);
