// The engine's own message boxes, for internal consistency errors.
#pragma once

// A task-modal warning box titled "Error" (OK only) with each given line on a line of its own;
// any line may be none. Answers the box's result.
int ErrorBox(const char* line1, const char* line2, const char* line3);
// A task-modal error box titled "Error" (OK and Cancel): the text directly followed by the two
// numbers. Answers the box's result.
int ErrorBoxNumbers(const char* text, int a, int b);
