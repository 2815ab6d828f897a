#pragma once

#include <QString>

namespace app {

/// Exit codes of a command-line run.
enum ExitCode {
    kExitWritten = 0,  ///< the chart was written
    kExitFailed = 1,   ///< the run failed; nothing was written
    kExitUsage = 2,    ///< the arguments are wrong; nothing was read
};

/// True when the program was started with arguments: it then draws one chart from the
/// command line instead of opening the window.
bool has_command_line(int argc);

/// True when the arguments ask for the window: none at all, or `--window` alone or with one
/// input file (before or after it), which then goes to `file` as an absolute path (empty
/// without one). The menu entry and the desktop's "Open with" start the program so. Any other
/// use of `--window` is left to run_command_line, which refuses it.
bool wants_window(int argc, char** argv, QString& file);

/// Draws the chart the arguments ask for, without any window or display, on an application
/// object of its own, and gives the exit code. Messages go to standard error, one a line.
/// `argv` is main's.
int run_command_line(int argc, char** argv);

}  // namespace app
