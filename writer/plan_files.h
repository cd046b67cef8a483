// Where the writer's documents live, and the choices that follow from a file's name or header.
#pragma once

#include <string>
#include <string_view>

#include "writer/globals.h"

namespace writer {

// The control's data types that the writer loads and saves with.
inline constexpr int kDataTypeText = 0;
inline constexpr int kDataTypePlan = 2;
inline constexpr int kDataTypeRtfDocument = 3;

std::string TemplatePath();     // the plan that new plans start from
std::string StartScreenPath();  // shown in the plan control at start-up
std::string StartAdvicePath();  // shown in the advice pane at start-up
std::string NavigatorPath();
// The advice of navigator item number item (from 1).
std::string AdvicePath(int item);
// The quick-plan file of Ctrl+N.
std::string QuickPlanPath();

// The data type an export to fileName is written in: "rtf" and "txt" endings (any case) choose a
// whole RTF document and plain text; any other ending keeps current.
int ExportDataType(std::string_view fileName, int current);

// A loaded plan's margins from the header text found at its start: a plan without a header has
// margins of 1 inch; a header whose margin fields are not numbers gives DefaultMargins.
Margins MarginsFromFoundHeader(std::string_view header);

// Keeps a copy of a plan file that read with errors beside it, under its name with ".damaged" added,
// replacing an older such copy only once the new one is whole. The copy's name, or empty when no copy
// could be made.
std::string KeepDamagedCopy(const std::string& planFile);

// How many error events a whole plan file raises when read: the control writes a table row's gap
// (\trgaph) that its reader reports and passes over, once a row; nothing is lost by it.
int HarmlessReadErrors(const std::string& planFile);

}  // namespace writer
