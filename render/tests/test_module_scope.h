// The reader's destination table only grows: a test module's word, once added, stays for the rest of
// the test program. Its constructor makes objects only while a test holds a scope open, so that tests
// run after it in the same program see no module, as a host that registered none does.
#pragma once

#include "render/rtf_reader.h"

namespace readertest {

inline int& OpenTestModuleScopes() {
    static int count = 0;
    return count;
}

inline bool TestModulesLive() {
    return OpenTestModuleScopes() > 0;
}

// Adds the word once per program (0, as RtfAddDestination answers, when it is in the table) and keeps
// the test modules live until the scope closes.
class TestModuleScope {
  public:
    TestModuleScope() { ++OpenTestModuleScopes(); }
    ~TestModuleScope() { --OpenTestModuleScopes(); }
    TestModuleScope(const TestModuleScope&) = delete;
    TestModuleScope& operator=(const TestModuleScope&) = delete;
};

}  // namespace readertest
