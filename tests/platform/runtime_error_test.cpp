/*
 * Tests that failures inside guarded code reach the runtime error handler with a code. The guarded
 * code is GuardEvent or a ThreadHandle entry, and the failures are an index outside an Array1,
 * DivTrunc by zero, or any thrown value. It also tests Array1 editing and ThreadHandle waiting.
 * The FatalHook fixture records each code under a mutex, because a thread entry reports from its
 * own thread. It swaps the fatal exit for one that does nothing, so the test process goes on, and
 * TearDown puts both back with nullptr.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/array1.h"
#include "platform/runtime_error.h"
#include "platform/thread.h"

namespace lc {
namespace {

// Installs a handler and a fatal exit that record instead of ending the test process.
class FatalHook : public ::testing::Test {
protected:
    void SetUp() override {
        SetRuntimeErrorHandler([this](int code, const std::string& text) {
            std::lock_guard lock(mutex_);
            codes_.push_back(code);
            return 0;
        });
        SetFatalExit([](int, const std::string&) {});
    }
    void TearDown() override {
        SetRuntimeErrorHandler(nullptr);
        SetFatalExit(nullptr);
    }
    std::vector<int> Codes() {
        std::lock_guard lock(mutex_);
        return codes_;
    }
    std::mutex mutex_;
    std::vector<int> codes_;
};

TEST_F(FatalHook, IndexOutsideAnArrayReachesTheHandler) {
    // Array1 indexes from 1: values(3) has valid indices 1 to 3, so 0, 4 and -1 each report
    // kErrorIndexOutOfRange.
    Array1<int> values(3);
    values[1] = 10;
    values[3] = 30;
    EXPECT_EQ(values[3], 30);
    for (int bad : {0, 4, -1}) GuardEvent([&] { values[bad] = 1; });
    GuardEvent([] { DivTrunc(7, 0); });
    EXPECT_EQ(Codes(), (std::vector<int>{kErrorIndexOutOfRange, kErrorIndexOutOfRange, kErrorIndexOutOfRange,
                                         kErrorDivisionByZero}));
}

TEST_F(FatalHook, AThreadEntryIsGuardedToo) {
    ThreadHandle thread = ThreadHandle::Start([] {
        Array1<int> empty;
        empty[1] = 1;
    });
    ASSERT_TRUE(thread.Wait(5000));
    EXPECT_EQ(Codes(), std::vector<int>{kErrorIndexOutOfRange});
}

// Whatever an event or a worker throws ends in the handler (which saves a server's world),
// never in a silent end of the program.
TEST_F(FatalHook, EveryExceptionOfAnEventOrAWorkerReachesTheHandler) {
    GuardEvent([] { throw std::bad_alloc(); });
    GuardEvent([] { std::vector<int>().at(3); });
    GuardEvent([] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); });
    GuardEvent([] { throw 42; });
    ThreadHandle thread = ThreadHandle::Start([] { throw std::out_of_range("worker"); });
    ASSERT_TRUE(thread.Wait(5000));
    // Only std::bad_alloc maps to kErrorOutOfMemory; every other throw, including a non-exception
    // int, maps to kErrorInternal.
    EXPECT_EQ(Codes(), (std::vector<int>{kErrorOutOfMemory, kErrorInternal, kErrorInternal, kErrorInternal,
                                         kErrorInternal}));
}

TEST(Array1, RemoveAndInsertKeepOrder) {
    Array1<int> values{1, 2, 3};
    // With indices from 1, RemoveAt(2) takes out the 2, giving {1, 3}; InsertAt(1, 0) puts 0
    // first, giving {0, 1, 3}; Append then adds 9.
    values.RemoveAt(2);
    values.InsertAt(1, 0);
    values.Append(9);
    EXPECT_EQ(values, (Array1<int>{0, 1, 3, 9}));
    EXPECT_EQ(DivTrunc(-7, 2), -3);  // toward zero
}

TEST(ThreadHandle, WaitGivesUpAfterTheTimeOut) {
    std::atomic<bool> release{false};
    ThreadHandle thread = ThreadHandle::Start([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Wait returns false once the timeout passes while the thread is still running, and the thread
    // keeps running.
    EXPECT_FALSE(thread.Wait(20));
    EXPECT_TRUE(thread.Running());
    release = true;
    EXPECT_TRUE(thread.Wait(5000));
    EXPECT_TRUE(ThreadHandle().Wait(0));  // no thread started: nothing to wait for
}

}  // namespace
}  // namespace lc
