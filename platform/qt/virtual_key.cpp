#include "platform/qt/virtual_key.h"

#include "platform/window_model.h"

namespace lc {
namespace {

struct KeyRow {
    int qtKey;
    int code;
};

constexpr KeyRow kNamedKeys[] = {
    {Qt::Key_Backspace, vk::kBack},   {Qt::Key_Tab, vk::kTab},         {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Return, vk::kReturn},    {Qt::Key_Enter, vk::kReturn},    {Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, vk::kControl},  {Qt::Key_Alt, vk::kMenu},        {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},           {Qt::Key_Escape, vk::kEscape},   {Qt::Key_Space, vk::kSpace},
    {Qt::Key_PageUp, vk::kPrior},     {Qt::Key_PageDown, vk::kNext},   {Qt::Key_End, vk::kEnd},
    {Qt::Key_Home, vk::kHome},        {Qt::Key_Left, vk::kLeft},       {Qt::Key_Up, vk::kUp},
    {Qt::Key_Right, vk::kRight},      {Qt::Key_Down, vk::kDown},       {Qt::Key_Print, 44},
    {Qt::Key_Insert, vk::kInsert},    {Qt::Key_Delete, vk::kDelete},   {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},               {Qt::Key_NumLock, 144},          {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},         {Qt::Key_Colon, 186},            {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},              {Qt::Key_Comma, 188},            {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},             {Qt::Key_Underscore, 189},       {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},           {Qt::Key_Slash, 191},            {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},         {Qt::Key_AsciiTilde, 192},       {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},         {Qt::Key_Backslash, 220},        {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},      {Qt::Key_BraceRight, 221},       {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// The keypad's operators have codes of their own.
constexpr KeyRow kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109}, {Qt::Key_Period, 110}, {Qt::Key_Slash, 111},
};

// Shift with a top-row digit on a US layout, when the key's position is not known.
constexpr KeyRow kShiftedDigits[] = {
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},       {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},   {Qt::Key_ParenLeft, '9'},
};

// X11 and Wayland key codes of the top row: 10 is "1" ... 18 is "9", 19 is "0".
constexpr quint32 kFirstDigitScanCode = 10;
constexpr quint32 kZeroScanCode = 19;

template <size_t N>
int Lookup(const KeyRow (&rows)[N], int qtKey) {
    for (const KeyRow& row : rows)
        if (row.qtKey == qtKey) return row.code;
    return 0;
}

}  // namespace

int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? vk::kNumpad0 : vk::k0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vk::kA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::kF1 + (qtKey - Qt::Key_F1);
    if (keypad)
        if (int code = Lookup(kKeypadKeys, qtKey)) return code;
    if (!keypad && scanCode >= kFirstDigitScanCode && scanCode <= kZeroScanCode)
        return scanCode == kZeroScanCode ? vk::k0 : vk::k0 + static_cast<int>(scanCode - kFirstDigitScanCode) + 1;
    if (int code = Lookup(kNamedKeys, qtKey)) return code;
    return Lookup(kShiftedDigits, qtKey);
}

int ModifierSum(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ControlModifier) ? kModCtrl : 0) +
           (modifiers.testFlag(Qt::ShiftModifier) ? kModShift : 0) +
           (modifiers.testFlag(Qt::AltModifier) ? kModAlt : 0);
}

}  // namespace lc
