// KORVANE: start-up. Each numbered step runs on the main thread, in this order.
#include <QApplication>
#include <QDir>

#ifdef _WIN32
#include <windows.h>
#include <shobjidl.h>
#endif

#include "app/globals.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
    // 1. Bold default font weight, then bold default axis-label weight, for every chart
    //    of the process: the chart-canvas set-up of the run layer goes here.

    // 2. On Windows the taskbar groups the program under its own identity.
#ifdef _WIN32
    SetCurrentProcessExplicitAppUserModelID(
        L"KORVANE data processing tool, developed by the KORVANE team");
#endif

    // 3. No file chosen yet; the file dialog first opens in the working directory.
    app::File_Path.clear();
    app::init_dir = QDir::currentPath();

    // 4. The asset paths are constants of app/globals.cpp.

    // 5. The asset flags, once: assets that appear or vanish later count from the next start.
    app::asset_flags = app::compute_asset_flags();

    // 6. The option lists are constants of app/globals.cpp.

    // 7.
    QApplication application(argc, argv);

    // 8. The window shows itself.
    app::Window window;

    // 9. The one shared ChartCanvas (fig, ax) of the run layer is created here, after
    //    the window.

    // 10. The exit code is the event loop's. A run still under way when the window
    //     closes must be waited for here, before the window goes away.
    return application.exec();
}
