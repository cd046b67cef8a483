// The functions a deliverable exports keep their C names; everything else stays hidden.
#pragma once

#define RYX_EXPORT extern "C" __attribute__((visibility("default")))
