// Module-wide state of the engine's own loops.
#pragma once

// Nonzero while a modal loop of the engine runs; losing the focus or a window ends it.
extern int ModalLoopActive;
