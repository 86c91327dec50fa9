#include "platform/dialogs.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/text.h"

namespace lc {

std::string ShownCaption(const std::string& caption) { return caption.empty() ? "信息：" : caption; }

ScriptedDialogs::Answer ScriptedDialogs::Next(const Shown& shown,
                                              std::initializer_list<DialogButton> offered) {
    shown_.push_back(shown);
    const bool isText = shown.kind == Kind::Text;
    if (isText) ++openTextBoxes_;
    const size_t at = shown_.size() - 1;
    if (person_) person_(shown);
    if (isText && --openTextBoxes_ == 0 && std::exchange(textBoxesClosed_, false)) {
        shown_[at].closed = true;
        return {DialogButton::Cancel, {}};
    }
    if (answers_.empty()) throw std::logic_error("no answer scripted for the box: " + GbkToUtf8(shown.text));
    Answer answer = answers_.front();
    answers_.pop_front();
    if (answer.enter) return isText ? Answer{DialogButton::Ok, shown.defaultText} : Answer{shown.defaultButton, {}};
    if (answer.text.has_value() != isText && !(isText && answer.button == DialogButton::Cancel))
        throw std::logic_error("scripted answer of the wrong kind for: " + GbkToUtf8(shown.text));
    if (std::find(offered.begin(), offered.end(), answer.button) == offered.end())
        throw std::logic_error("the box does not offer the scripted button: " + GbkToUtf8(shown.text));
    return answer;
}

void ScriptedDialogs::ShowMessage(const std::string& text, const std::string& caption) {
    const Shown shown{Kind::Message, text, ShownCaption(caption)};
    shown_.push_back(shown);
    if (person_) person_(shown);
}

bool ScriptedDialogs::AskOkCancel(const std::string& text, const std::string& caption) {
    return Next({Kind::OkCancel, text, ShownCaption(caption)}, {DialogButton::Ok, DialogButton::Cancel}).button ==
           DialogButton::Ok;
}

bool ScriptedDialogs::AskYesNo(const std::string& text, const std::string& caption, DialogButton defaultButton) {
    Shown shown{Kind::YesNo, text, ShownCaption(caption)};
    shown.defaultButton = defaultButton;
    return Next(shown, {DialogButton::Yes, DialogButton::No}).button == DialogButton::Yes;
}

DialogButton ScriptedDialogs::AskYesNoCancel(const std::string& text, const std::string& caption,
                                             DialogButton defaultButton) {
    Shown shown{Kind::YesNoCancel, text, ShownCaption(caption)};
    shown.defaultButton = defaultButton;
    return Next(shown, {DialogButton::Yes, DialogButton::No, DialogButton::Cancel}).button;
}

void ScriptedDialogs::CloseTextBoxes() {
    if (openTextBoxes_ > 0) textBoxesClosed_ = true;
}

std::optional<std::string> ScriptedDialogs::AskText(const std::string& prompt, const std::string& caption,
                                                    const std::string& defaultText, bool password) {
    Shown shown{Kind::Text, prompt, ShownCaption(caption), defaultText, password};
    Answer answer = Next(shown, {DialogButton::Ok, DialogButton::Cancel});
    if (answer.button == DialogButton::Cancel) return std::nullopt;
    return answer.text;
}

}  // namespace lc
