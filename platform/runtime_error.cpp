#include "platform/runtime_error.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace lc {
namespace {
std::mutex handlerMutex;
RuntimeErrorHandler installedHandler;
FatalExit installedExit;
}  // namespace

void RaiseIndexError(long index, long count) {
    throw RuntimeError(kErrorIndexOutOfRange, "Subscript out of range (" + std::to_string(index) + " of " +
                                                  std::to_string(count) + ")");
}

void RaiseDivisionByZero() { throw RuntimeError(kErrorDivisionByZero, "Division by zero"); }

void SetRuntimeErrorHandler(RuntimeErrorHandler handler) {
    std::lock_guard lock(handlerMutex);
    installedHandler = std::move(handler);
}

RuntimeErrorHandler GetRuntimeErrorHandler() {
    std::lock_guard lock(handlerMutex);
    return installedHandler;
}

void SetFatalExit(FatalExit exitFn) {
    std::lock_guard lock(handlerMutex);
    installedExit = std::move(exitFn);
}

void ReportRuntimeError(const RuntimeError& error) {
    RuntimeErrorHandler handler;
    FatalExit exitFn;
    {
        std::lock_guard lock(handlerMutex);
        handler = installedHandler;
        exitFn = installedExit;
    }
    if (handler) handler(error.Code(), error.what());
    if (exitFn) {
        exitFn(error.Code(), error.what());
        return;
    }
    std::fprintf(stderr, "fatal run-time error %d: %s\n", error.Code(), error.what());
    std::_Exit(1);
}

}  // namespace lc
