#pragma once
// The game's dialogs as modal Qt boxes over the main window. They run a nested event loop, so
// the game timer and the sockets keep running while a box is open.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/dialogs.h"

namespace lc {

// The window under the boxes, told of each box: it holds back what the screen reader would
// hear before a box, and shows what an answer brings before the box goes (the box's going hands
// the reader back to the window, which it names before anything that comes later).
class DialogWatch {
public:
    virtual ~DialogWatch() = default;
    // A box opens.
    virtual void DialogOpening() = 0;
    // The box, which said said (its message or its prompt), has been answered. It stays up, the
    // window behind it still blocked, until close is called (once, or more: the later calls do
    // nothing).
    virtual void DialogAnswered(std::function<void()> close, const QString& said) = 0;
};

class QtDialogs : public Dialogs {
public:
    // Without a watch an answered box closes at once.
    explicit QtDialogs(QWidget* parent = nullptr, DialogWatch* watch = nullptr) : parent_(parent), watch_(watch) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const std::string& text, const std::string& caption = {}) override;
    bool AskOkCancel(const std::string& text, const std::string& caption = {}) override;
    bool AskYesNo(const std::string& text, const std::string& caption, DialogButton defaultButton) override;
    DialogButton AskYesNoCancel(const std::string& text, const std::string& caption,
                                DialogButton defaultButton) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& caption,
                                       const std::string& defaultText = {}, bool password = false) override;
    void CloseTextBoxes() override;

private:
    // A message box with the buttons in the order given; Esc and closing the box choose escape.
    DialogButton RunBox(const std::string& text, const std::string& caption, std::initializer_list<DialogButton> buttons,
                        DialogButton defaultButton, DialogButton escape);
    // Shows the box modally until it is answered; its answer is read before Dismiss.
    void Wait(QWidget& box);
    // Hands the answered box, which said said, to the watch to close.
    void Dismiss(QWidget* box, const QString& said);

    QPointer<QWidget> parent_;
    DialogWatch* watch_;
    QPointer<QWidget> answered_;   // the last answered box, while it stands
    std::vector<QPointer<QDialog>> textBoxes_;  // open now, the newest last
};

}  // namespace lc
