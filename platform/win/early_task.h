// Work started ahead on a thread of its own, so that a program's first window need not wait for
// it, and waited for where its result is first needed. Started and waited for from the GUI thread.
#pragma once

#include <thread>
#include <utility>

namespace win {

class EarlyTask {
  public:
    EarlyTask() = default;
    EarlyTask(const EarlyTask&) = delete;
    EarlyTask& operator=(const EarlyTask&) = delete;
    // A task still running when the program ends is waited for then.
    ~EarlyTask() { Await(); }

    // Starts work, once: a task started before is not started again.
    template <typename Work>
    void Start(Work&& work) {
        if (started_) return;
        started_ = true;
        thread_ = std::thread(std::forward<Work>(work));
    }
    bool Started() const { return started_; }
    void Await() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
    bool started_ = false;
};

}  // namespace win
