#include <QApplication>

#include <gtest/gtest.h>

// One QApplication for every test executable: widgets, timers and event loops need it.
int main(int argc, char **argv)
{
    // Headless unless the caller asked for a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
