// The values last reported to the container through the change event, one record per document.
#pragma once

#include <cstdint>

#include "engine/font_record.h"
#include "engine/text_pos.h"

// Every kind's pending-report bit: the next poll reports each enabled kind afresh.
constexpr std::int32_t kReportAllChanges = -1;

struct ChangeSnapshot {
    std::int32_t pollCounter = 0;
    std::int32_t pendingBits = 0;
    std::int32_t caretTag = 0;
    std::int32_t pointerTag = 0;
    std::int32_t formatIndex = 0;
    FontRecord format;  // the key of a merged format last reported
    std::int32_t color = 0;
    TextPos selStart;
    std::int32_t selNotEmpty = 0;
    TextPos selEnd;
    std::int32_t windowLeft = 0;
    std::int32_t windowTop = 0;
    std::int32_t startPar = 0;
    std::int32_t endPar = 0;
    std::int32_t alignment = 0;
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0;
    std::int32_t scrollHorz = 0;
    std::int32_t scrollVert = 0;
    std::int32_t pageNumber = 0;
    std::int32_t pageLineNumber = 0;
    std::int32_t lineNumber = 0;
    std::int32_t firstUnformatted = 0;
    std::int32_t dataChanged = 0;
};
