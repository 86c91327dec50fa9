#pragma once
// This process's resident memory, now and at its peak while a test runs.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace lc::testing {

// This process's resident memory, in bytes.
inline long Resident() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The most this process's resident memory reached while it runs, looked at every 5 ms.
class PeakResident {
public:
    PeakResident() : peak_(Resident()), thread_([this] {
        while (!stop_) {
            peak_ = std::max(peak_.load(), Resident());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }) {}
    ~PeakResident() {
        stop_ = true;
        thread_.join();
    }
    long Peak() const { return std::max(peak_.load(), Resident()); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_;
    std::thread thread_;
};

}  // namespace lc::testing
