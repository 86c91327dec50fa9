#pragma once
// The system clipboard, for texts (GBK here; the real one holds UTF-8).
#include <string>

namespace lc {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

// A clipboard of its own, for tests.
class RecordingClipboard : public Clipboard {
public:
    void SetText(const std::string& text) override {
        text_ = text;
        ++sets_;
    }
    std::string Text() const override { return text_; }
    int Sets() const { return sets_; }

private:
    std::string text_;
    int sets_ = 0;
};

}  // namespace lc
