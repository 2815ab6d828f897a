// Test entry point: fonts and images need a Qt application object, so every test
// program runs with one (on the offscreen platform, set by CTest).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
