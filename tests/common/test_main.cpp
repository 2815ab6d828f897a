// Test entry point: fonts and images need a Qt application object, so every test
// program runs with one (on the offscreen platform, set by CTest).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // CTest also runs the program to list its tests, without the tests' environment:
    // stay off any display there too, or the application object aborts without one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
