#pragma once
// The program's fatal run-time error: an index outside an array, a division by zero.
// Raised as an exception so that it unwinds to the event handler or thread entry that
// started the work; there it is handed to the installed fatal-error handler.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace lc {

enum RuntimeErrorCode {
    kErrorIndexOutOfRange = 9,
    kErrorDivisionByZero = 11,
    kErrorOutOfMemory = 7,
    kErrorInternal = 51,  // any other failure: a thread that cannot start, a library's exception
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

[[noreturn]] void RaiseIndexError(long index, long count);
[[noreturn]] void RaiseDivisionByZero();

// Integer division truncated toward zero, fatal on a zero divisor.
inline long long DivTrunc(long long a, long long b) {
    if (b == 0) RaiseDivisionByZero();
    return a / b;
}

// The fatal-error handler receives the error code and text; its result is returned to the
// platform, which then ends the program (0) unless a test handler chose otherwise.
using RuntimeErrorHandler = std::function<int(int code, const std::string& text)>;
void SetRuntimeErrorHandler(RuntimeErrorHandler handler);
RuntimeErrorHandler GetRuntimeErrorHandler();

// What the platform does after the handler has returned: by default report and exit(1).
// Tests replace it so that a fatal error can be observed without ending the test process.
using FatalExit = std::function<void(int code, const std::string& text)>;
void SetFatalExit(FatalExit exitFn);

// Hands a caught error to the handler, then to the fatal exit.
void ReportRuntimeError(const RuntimeError& error);

// Runs one event handler or thread entry; whatever it throws ends in the handler, so that a
// server saves its world before the program ends.
template <class Fn>
void GuardEvent(Fn&& fn) {
    try {
        fn();
    } catch (const RuntimeError& error) {
        ReportRuntimeError(error);
    } catch (const std::bad_alloc& error) {
        ReportRuntimeError(RuntimeError(kErrorOutOfMemory, error.what()));
    } catch (const std::exception& error) {
        ReportRuntimeError(RuntimeError(kErrorInternal, error.what()));
    } catch (...) {
        ReportRuntimeError(RuntimeError(kErrorInternal, "unknown exception"));
    }
}

}  // namespace lc
