#pragma once

#include <QString>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include "run/message_sink.h"

namespace app {

/// A run's progress as one line on a terminal, below the lines of its messages:
///   writing  [##############----------]  58%
/// The bar shows once the run has taken `delay` seconds, so short runs print their messages
/// alone; it is drawn again at most every tenth of a second or when the stage changes, wiped
/// before each message line and drawn again only by the next report. Safe to call from
/// several threads at once.
class ProgressLine {
public:
    /// Seconds on a steady clock.
    using Clock = std::function<double()>;

    /// Draws on `out` when `enabled` (see forTerminal); otherwise only writes the lines.
    ProgressLine(std::FILE* out, bool enabled, double delay = 1.0, Clock clock = steadyClock());
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// True when `out` is a terminal: the only place a bar that redraws itself belongs.
    static bool isTerminal(std::FILE* out);
    static Clock steadyClock();

    /// `share` (0 to 1) of `stage` is done.
    void show(run::RunStage stage, double share);
    /// Writes `text` and a line end, wiping the bar first.
    void line(const QString& text);
    /// Wipes the bar, for the end of a run.
    void clear();

private:
    void wipe();  // with m_mutex held
    void write(const std::string& bytes);

    std::FILE* m_out;
    bool m_enabled;
    double m_delay;
    Clock m_clock;
    double m_start;
    std::mutex m_mutex;
    std::size_t m_shown = 0;  // width of the bar on screen; 0 when none is
    int m_stage = -1;         // of the bar last drawn
    int m_percent = -1;
    double m_drawnAt = 0;
};

}  // namespace app
