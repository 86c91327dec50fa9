#pragma once
// The game's dialogs as modal Qt boxes over the main window. They run a nested event loop, so
// the game timer and the sockets keep running while a box is open.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/dialogs.h"

namespace lc {

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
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
    QPointer<QWidget> parent_;
    std::vector<QPointer<QDialog>> textBoxes_;  // open now, the newest last
};

}  // namespace lc
