#include "platform/ui/virtualkey.h"

#include <gtest/gtest.h>

TEST(VirtualKey, WindowsCodesOfKeysAndModifiers)
{
    struct Case { int key; Qt::KeyboardModifiers modifiers; int code; };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_7, Qt::NoModifier, 55},        {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_F5, Qt::NoModifier, 116},      {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},   {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Period, Qt::NoModifier, 190},  {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Minus, Qt::NoModifier, 0},     {Qt::Key_Minus, Qt::KeypadModifier, 109},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::virtualKey(c.key, c.modifiers), c.code) << c.key;

    EXPECT_EQ(ui::shiftState(Qt::NoModifier), 0);
    EXPECT_EQ(ui::shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(ui::shiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}
