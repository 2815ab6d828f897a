#pragma once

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

/// Draws the chart the arguments ask for, without any window or display, on an application
/// object of its own, and gives the exit code. Messages go to standard error, one a line.
/// `argv` is main's.
int run_command_line(int argc, char** argv);

}  // namespace app
