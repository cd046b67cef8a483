// A global memory block held locked while a reader fills or reads it.
#pragma once

#include "platform/win/global_memory.h"

class GlobalBlockLock {
  public:
    // With owned set the block is freed on leaving unless Release hands it on.
    explicit GlobalBlockLock(win::HGLOBAL block, bool owned = true)
        : block_(block), owned_(owned), data_(block ? win::GlobalLock(block) : nullptr) {}
    ~GlobalBlockLock() {
        if (data_) win::GlobalUnlock(block_);
        if (owned_ && block_) win::GlobalFree(block_);
    }
    GlobalBlockLock(const GlobalBlockLock&) = delete;
    GlobalBlockLock& operator=(const GlobalBlockLock&) = delete;

    void* data() const { return data_; }
    // Unlocks the block and gives it to the caller.
    win::HGLOBAL Release() {
        if (data_) win::GlobalUnlock(block_);
        data_ = nullptr;
        owned_ = false;
        return block_;
    }

  private:
    win::HGLOBAL block_;
    bool owned_;
    void* data_;
};
