/*
 * Gives LoggingObject its callback table: the default extension-object operations with Detach,
 * Destroy and GetName replaced. Each detach and each destroy appends a line to the object's shared
 * log, and Destroy then hands the object to ExtObjectDestroyAs.
 */
#include "engine/tests/logging_object.h"

namespace {

void LogDetach(ExtObject* self, ParRecord* par) {
    auto* object = static_cast<LoggingObject*>(self);
    // The suffix " none" or " par" records whether a paragraph was passed, which is what the tests
    // compare.
    object->log->push_back("Detach " + object->name + (par == nullptr ? " none" : " par"));
}

ExtObject* LogDestroy(ExtObject* self, std::int32_t flags) {
    auto* object = static_cast<LoggingObject*>(self);
    object->log->push_back("Destroy " + object->name);
    return ExtObjectDestroyAs<LoggingObject>(self, flags);
}

const char* LogName(ExtObject* self) {
    return static_cast<LoggingObject*>(self)->name.c_str();
}

ExtObjectOps LoggingOps() {
    ExtObjectOps ops = kExtObjectDefaultOps;
    ops.Detach = LogDetach;
    ops.Destroy = LogDestroy;
    ops.GetName = LogName;
    return ops;
}

const ExtObjectOps kLoggingOps = LoggingOps();

}  // namespace

LoggingObject::LoggingObject(std::vector<std::string>* sharedLog, std::string objectName)
    : log(sharedLog), name(std::move(objectName)) {
    // Every LoggingObject shares the one table built above.
    ops = &kLoggingOps;
}

LoggingObject::~LoggingObject() = default;
