#pragma once
// The modal dialogs the game asks: message boxes and the text input box. Texts are GBK.
// The real ones are Qt dialogs (the timer and the sockets keep running while they are open);
// tests script the answers.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lc {

enum class DialogButton { Ok, Cancel, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // One OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption = {}) = 0;
    // OK and Cancel: true on OK; closing the box is Cancel.
    virtual bool AskOkCancel(const std::string& text, const std::string& caption = {}) = 0;
    // Yes and No: true on Yes. Enter chooses defaultButton, closing the box is No.
    virtual bool AskYesNo(const std::string& text, const std::string& caption, DialogButton defaultButton) = 0;
    // Yes, No and Cancel; Enter chooses defaultButton, closing the box is Cancel.
    virtual DialogButton AskYesNoCancel(const std::string& text, const std::string& caption,
                                        DialogButton defaultButton) = 0;
    // The text input box: the typed text on OK, nullopt on Cancel. password hides what is typed.
    virtual std::optional<std::string> AskText(const std::string& prompt, const std::string& caption,
                                               const std::string& defaultText = {},
                                               bool password = false) = 0;
    // Closes every text input box that is open, as Cancel does (what it asked has lost its
    // purpose); a box opened afterwards stays.
    virtual void CloseTextBoxes() = 0;
};

// The caption a box shows: its own, or "信息：" when it has none.
std::string ShownCaption(const std::string& caption);

// Dialogs for tests: answers are queued in the order the questions will come; every box shown
// is recorded. A question without a queued answer, or with an answer it does not offer, is a
// test error (std::logic_error).
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, OkCancel, YesNo, YesNoCancel, Text };
    struct Shown {
        Kind kind;
        std::string text;      // the message or the prompt
        std::string caption;   // as shown
        std::string defaultText;
        bool password = false;
        DialogButton defaultButton = DialogButton::Ok;
        bool closed = false;  // closed by CloseTextBoxes before the person answered
    };

    // Runs while each box is open, before it is answered: the time a person takes over it (the
    // sockets and timers go on meanwhile, as they do behind a real modal box).
    void WhileOpen(std::function<void(const Shown& shown)> person) { person_ = std::move(person); }
    void QueueButton(DialogButton button) { answers_.push_back({button, {}}); }
    void QueueText(std::string text) { answers_.push_back({DialogButton::Ok, std::move(text)}); }
    // The person presses Enter: the box's default button (a text box: OK with its default text).
    void QueueEnter() { answers_.push_back({DialogButton::Ok, {}, true}); }
    size_t Pending() const { return answers_.size(); }
    const std::vector<Shown>& History() const { return shown_; }

    void ShowMessage(const std::string& text, const std::string& caption = {}) override;
    bool AskOkCancel(const std::string& text, const std::string& caption = {}) override;
    bool AskYesNo(const std::string& text, const std::string& caption, DialogButton defaultButton) override;
    DialogButton AskYesNoCancel(const std::string& text, const std::string& caption,
                                DialogButton defaultButton) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& caption,
                                       const std::string& defaultText = {}, bool password = false) override;
    // A text box open now (its person is at it) is closed: it gives Cancel and takes no answer.
    void CloseTextBoxes() override;

private:
    struct Answer {
        DialogButton button;
        std::optional<std::string> text;
        bool enter = false;
    };
    Answer Next(const Shown& shown, std::initializer_list<DialogButton> offered);

    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    std::function<void(const Shown& shown)> person_;
    int openTextBoxes_ = 0;
    bool textBoxesClosed_ = false;
};

}  // namespace lc
