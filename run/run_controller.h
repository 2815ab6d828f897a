#pragma once

#include <QString>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "run/chart_canvas.h"
#include "run/message_sink.h"
#include "run/run_messages.h"
#include "run/run_request.h"

class QObject;

namespace run {

/// What a run needs from its surroundings. Tests replace any of these; system() gives the
/// real ones.
struct RunServices {
    MessageSink* sink = nullptr;  ///< not owned; must outlive every run
    AssetFlags assets;
    ChartCanvas* canvas = nullptr;        ///< not owned; must outlive every run
    std::function<double()> wall_clock;   ///< seconds, with fraction
    std::function<std::tm()> local_time;  ///< the local date and time now
    /// Asks the desktop to open a folder; always called on the main thread. May be empty.
    std::function<void(const QString& folder)> open_folder;
    /// Writes the bell and a line end to standard output. May be empty.
    std::function<void()> ring_bell;

    /// The system clock, local time, QDesktopServices and stdout.
    static RunServices system(MessageSink* sink, AssetFlags assets, ChartCanvas* canvas);
};

/// How one run ended: the image written, or the message of the failure that ended it.
struct RunOutcome {
    QString written;                 ///< empty after a failure
    std::optional<Message> failure;  ///< set after a failure
};

/// Runs one chart request after another on worker threads, never two at once.
/// Create it on the main thread; every member except Data_process is for that thread.
class RunController {
public:
    explicit RunController(RunServices services);
    /// Waits for every run (see wait()).
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    /// Starts a worker for `request` and returns at once. A run still under way finishes
    /// first; then this one runs with its own request.
    void btn_run(const RunRequest& request);

    /// Blocks until every run has ended, meanwhile carrying out the jobs the runs leave
    /// for the main thread (opening the output folder). For the end of the program, after
    /// the event loop has stopped, and for tests.
    void wait();

    /// One whole run, on the calling thread: checks, reading, drawing, saving, the time
    /// message, the folder and the bell. Every outcome is reported through the sink, a
    /// failure through its report_failure with the reason behind it; nothing is thrown.
    /// Gives the path written, or an empty text after a failure.
    QString Data_process(RunRequest request);
    /// Data_process, telling also which failure ended the run (the command line's exit code).
    RunOutcome run_once(RunRequest request);

private:
    // The steps of Data_process; every failure is thrown. Gives the path written.
    QString process(RunRequest request);
    // The time message, the output folder opened and the bell.
    void finish(const RunRequest& request, double start_time);
    void postToMain(std::function<void()> job);
    void runMainJobs();

    RunServices m_services;
    std::unique_ptr<QObject> m_mainContext;  // lives on the main thread; receives posts

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_active = 0;                              // runs started and not yet ended
    std::deque<std::function<void()>> m_mainJobs;  // left by runs for the main thread
    std::thread m_last;                            // the newest worker; it joins the one before
};

}  // namespace run
