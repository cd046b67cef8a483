/*
 * Holds the rows the engine reports, each an id, a numeric code and a message, and finds a row by
 * id; EngineErrorIndex keeps the id pending for the current call.
 */
#include "engine/engine_errors.h"

const EngineErrorRow EngineErrorTable[14] = {
    {0, 0, "NOERROR"},
    {1, 15000, "User Defined Error"},
    {1, 15001, "NOT ENOUGH MEMORY"},
    {2, 15002, "NOT ENOUGH GDI MEMORY"},
    {3, 15003, "CAN'T CREATE DEVICE CONTEXT"},
    {4, 15101, "TOO MANY PARAGRAPHS"},
    {5, 15102, "TOO MANY CHARACTERS"},
    {6, 15103, "TOO MANY LINES"},
    {7, 15104, "TOO MANY WORDS"},
    {8, 15105, "TOO MANY FONTS"},
    {9, 15201, "TOO LARGE FONT"},
    {10, 15301, "RYX PARSE ERROR"},
    {11, 15302, "UNSUPPORTED RTF FEATURE"},
    {12, 15303, "Incorrect File Name"},
};

int EngineErrorIndex = 0;

// Scans in table order and returns the first match.
const EngineErrorRow* EngineErrorById(int id) {
    for (const EngineErrorRow& row : EngineErrorTable) {
        if (row.id == id) return &row;
    }
    return nullptr;
}
