// The destination table of the RTF reader: the words that open groups of their own kind (font and
// colour tables, headers and footers, objects, comments, and the words of extension modules).
#pragma once

#include <cstdint>

#include "render/rtf_reader.h"

struct ReaderContext;
struct RtfDestination;

using RtfDestinationHandler = void (*)(ReaderContext* reader, const RtfDestination& row);

constexpr int kRtfWordSize = 20;  // 19 characters and the NUL
constexpr int kRtfBuiltInDestinations = 22;
constexpr int kRtfModuleKind = 23;  // rows of this kind and above belong to extension modules
constexpr int kRtfMaxModules = 24;

struct RtfDestination {
    char word[kRtfWordSize];
    std::uint8_t length;  // of the word: every group of a document is matched against the rows
    RtfDestinationHandler handler;
    std::int32_t kind;
    RtfObjectConstructor constructor;  // extension rows only
};

// Builds the table on the first read of the process.
void RtfBuildDestinations();

// Text in the object-data state starts an object: made by the registered modules, it reads its data
// from the stream.
void RtfReadDataObject(ReaderContext* reader);
