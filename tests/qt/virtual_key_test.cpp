/*
 * Checks how Qt key events become Windows virtual-key codes and Ctrl/Shift/Alt sums, and how GBK
 * text, its line breaks and caret offsets convert to and from Qt strings. Each test feeds fixed
 * inputs to one conversion and compares the results with expected numbers.
 */
#include "platform/qt/virtual_key.h"

#include <gtest/gtest.h>

#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace lc {
namespace {

TEST(VirtualKey, QtKeysBecomeWindowsCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Zero means the key's position is unknown.
        quint32 scanCode;
        int code;
    };
    // Keypad digits get their own codes (7 gives 103), and a key with no listed code, such as
    // volume up, gives 0.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
        {Qt::Key_Escape, Qt::NoModifier, 0, 27},
        {Qt::Key_Space, Qt::NoModifier, 0, 32},
        {Qt::Key_PageUp, Qt::NoModifier, 0, 33},
        {Qt::Key_PageDown, Qt::NoModifier, 0, 34},
        {Qt::Key_End, Qt::ControlModifier, 0, 35},
        {Qt::Key_Home, Qt::ControlModifier, 0, 36},
        {Qt::Key_Left, Qt::NoModifier, 0, 37},
        {Qt::Key_Up, Qt::ControlModifier, 0, 38},
        {Qt::Key_Right, Qt::NoModifier, 0, 39},
        {Qt::Key_Down, Qt::KeypadModifier, 0, 40},
        {Qt::Key_Delete, Qt::NoModifier, 0, 46},
        {Qt::Key_0, Qt::NoModifier, 0, 48},
        {Qt::Key_9, Qt::ControlModifier, 0, 57},
        {Qt::Key_7, Qt::KeypadModifier, 0, 103},
        {Qt::Key_A, Qt::NoModifier, 0, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 0, 90},
        {Qt::Key_F1, Qt::NoModifier, 0, 112},
        {Qt::Key_F12, Qt::NoModifier, 0, 123},
        {Qt::Key_Tab, Qt::NoModifier, 0, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, 9},
        // Shift with a digit arrives as the symbol above it; the key's position gives the digit.
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, 49},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 19, 48},
        {Qt::Key_Ampersand, Qt::NoModifier, 10, 49},   // a layout whose unshifted top row is symbols
        {Qt::Key_Percent, Qt::ShiftModifier, 0, 53},   // position unknown: a US layout is assumed
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0, 106},
        {Qt::Key_Minus, Qt::NoModifier, 0, 189},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0, 0},
    };
    // The key is printed in hex on a failure, so the Qt key constant can be found.
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyCode(c.key, c.modifiers, c.scanCode), c.code) << std::hex << c.key;
}

TEST(VirtualKey, ModifiersSumCtrlShiftAlt) {
    // Ctrl, Shift and Alt add 1, 2 and 4, so all three together give 7.
    EXPECT_EQ(ModifierSum(Qt::NoModifier), 0);
    EXPECT_EQ(ModifierSum(Qt::ControlModifier), 1);
    EXPECT_EQ(ModifierSum(Qt::ShiftModifier), 2);
    EXPECT_EQ(ModifierSum(Qt::AltModifier), 4);
    EXPECT_EQ(ModifierSum(Qt::ControlModifier | Qt::ShiftModifier), 3);
    EXPECT_EQ(ModifierSum(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier), 7);
    // Keypad and Meta add nothing to the sum.
    EXPECT_EQ(ModifierSum(Qt::KeypadModifier | Qt::MetaModifier), 0);
}

TEST(QtText, LineBreaksAndCaretsConvertBothWays) {
    const std::string gbk = Utf8ToGbk("第一行\r\n第二行");
    const QString shown = ToQt(gbk);
    EXPECT_EQ(shown, QString::fromUtf8("第一行\n第二行"));
    EXPECT_EQ(FromQt(shown), gbk);
    // 第一行 is three two-byte GBK characters, so byte 6 is Qt position 3. The two bytes of \r\n
    // become one \n, so byte 8 maps to 4, and the end, byte 14, maps to 7.
    EXPECT_EQ(CaretToQt(gbk, 6), 3);
    EXPECT_EQ(CaretToQt(gbk, 8), 4);
    EXPECT_EQ(CaretToQt(gbk, 14), 7);
    // The reverse mapping counts the \n back as two bytes: Qt position 4 gives byte 8.
    EXPECT_EQ(CaretFromQt(shown, 4), 8);
    EXPECT_EQ(CaretFromQt(shown, 7), 14);
}

}  // namespace
}  // namespace lc
