#pragma once
// The system clipboard through QClipboard. SetText may come from any thread (the fatal-error
// handler); it is carried out on the window thread.
#include <mutex>

#include "platform/clipboard.h"

namespace lc {

class QtClipboard : public Clipboard {
public:
    void SetText(const std::string& text) override;
    // On the window thread the clipboard's text; elsewhere the last text this program set.
    std::string Text() const override;

private:
    mutable std::mutex mutex_;
    std::string lastSet_;
};

}  // namespace lc
