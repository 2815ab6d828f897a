// KORVANE: start-up, on the main thread: the chart defaults, then either one chart from the
// command line or the window with its run controller.
#include <QApplication>
#include <QDir>

#ifdef _WIN32
#include <shobjidl.h>
#include <windows.h>
#endif

#include "app/command_line.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "run/chart_canvas.h"
#include "run/run_controller.h"
#include "zephra/zephra.h"

// For sanitizer builds (gcc's or clang's; unused otherwise): Qt and its platform plugin keep
// one-time allocations until exit, which the leak checker would report at the end of every
// command-line run. Its runtime reads this hook itself.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt5Core\n"
           "leak:libQt5Gui\n"
           "leak:libQt5Widgets\n"
           "leak:libqoffscreen\n"
           "leak:libfontconfig\n";
}
// Nor may the table of suppressions used end up among the program's messages.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char** argv) {
    // Bold default font weight, axis labels included, for every chart of the process; the
    // wind-rose library registers its plot area under the projection name "zephra".
    run::set_bold_chart_defaults();
    zephra::initialise();

    // With arguments: one chart from the command line, without the window; unless they ask
    // for the window, with a file to start with or none.
    QString chosen;
    if (!app::wants_window(argc, argv, chosen)) return app::run_command_line(argc, argv);
    const bool byWindowFlag = app::has_command_line(argc);

    // On Windows the taskbar groups the program under its own identity.
#ifdef _WIN32
    SetCurrentProcessExplicitAppUserModelID(
        L"KORVANE data processing tool, developed by the KORVANE team");
#endif

    // No file chosen yet; the file dialog first opens in the working directory. Started with
    // --window, as the menu entry does, the working directory is the one that holds the
    // images, no place for the user's files: the dialog opens in the home folder, or in the
    // folder of the file given to the window below.
    app::File_Path.clear();
    app::init_dir = byWindowFlag ? QDir::homePath() : QDir::currentPath();

    // The asset flags, once: assets that appear or vanish later count from the next start.
    app::asset_flags = app::compute_asset_flags();

    QApplication application(argc, argv);

    // The window shows itself; a file given with --window is chosen as if in the dialog.
    app::Window window;
    if (!chosen.isEmpty()) window.choose_file(chosen);

    // The one shared ChartCanvas (fig, ax), after the window; R U N hands its request to the
    // run controller, which draws into the canvas one run at a time.
    run::ChartCanvas canvas;
    run::RunController controller(run::RunServices::system(&window, app::asset_flags, &canvas));
    window.startRun = [&controller](const run::RunRequest& request) {
        controller.btn_run(request);
    };

    // The exit code is the event loop's. A run still under way when the window closes
    // finishes first (image written, folder opened), before the window goes.
    const int code = application.exec();
    controller.wait();
    return code;
}
