// An embedded object for tests: it writes every Detach and Destroy it receives into a shared log, so
// that a test can tell who released it and how often.
#pragma once

#include <string>
#include <vector>

#include "engine/ext_object.h"

struct LoggingObject : ExtObject {
    std::vector<std::string>* log;
    std::string name;

    LoggingObject(std::vector<std::string>* sharedLog, std::string objectName);
    ~LoggingObject();
};

// A new object on the heap, as a module would make it; it is freed through its Destroy slot.
inline LoggingObject* NewLoggingObject(std::vector<std::string>* log, const char* name) {
    return new LoggingObject(log, name);
}
