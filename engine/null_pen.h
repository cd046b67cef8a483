// The module's null pen, made at the module's start and deleted at its exit; the engine's drawing
// selects it wherever nothing may be outlined.
#pragma once

#include "platform/win/types.h"

void CreateModuleNullPen();
void DeleteModuleNullPen();
// The pen, or the stock null pen before the module started.
win::HGDIOBJ ModuleNullPen();
