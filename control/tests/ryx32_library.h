// The real libRyx32.so, opened as a host opens it, with its exports bound by name.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

class Ryx32Library {
  public:
    Ryx32Library() : handle_(dlopen(RYX32_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~Ryx32Library() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    Ryx32Library(const Ryx32Library&) = delete;
    Ryx32Library& operator=(const Ryx32Library&) = delete;

    template <typename Proc>
    Proc Bind(const char* name) const {
        void* entry = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
        EXPECT_NE(entry, nullptr) << name;
        return reinterpret_cast<Proc>(entry);
    }

  private:
    void* handle_;
};
