// Test entry point: fonts and images need a Qt application object, so every test
// program runs with one (on the offscreen platform, set by CTest).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

// One-time allocations of Qt and its platform plugin live until exit; the sanitizer
// runtime reads these hooks itself, so they hold also when CTest runs the program only
// to list its tests, without the tests' environment.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Core\n"
           "leak:libQt5Gui\n"
           "leak:libQt5Widgets\n"
           "leak:libqoffscreen\n"
           "leak:libfontconfig\n";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv) {
    // CTest also runs the program to list its tests, without the tests' environment:
    // stay off any display there too, or the application object aborts without one,
    // and give Qt a private runtime folder so it stays quiet.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + "/korvane-tests-runtime";
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
