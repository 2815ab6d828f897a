/*
 * Draws a run's progress as one self-overwriting terminal line and writes message lines that wipe
 * that bar first. `show` draws nothing until `delay` seconds have passed since construction.
 * Within one stage it redraws only for a higher percent and at least 0.1 s after the last draw,
 * and it ignores reports from an earlier stage. `m_shown` holds the on-screen width so `wipe` can
 * blank it. `m_mutex` serialises every write, and the destructor wipes any bar still showing.
 */
#include "app/progress_line.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace app {

namespace {

constexpr double kRedrawSeconds = 0.1;
constexpr int kBarWidth = 24;

const char* stageName(run::RunStage stage) {
    switch (stage) {
        case run::RunStage::Reading:
            return "reading";
        case run::RunStage::Drawing:
            return "drawing";
        case run::RunStage::Writing:
            return "writing";
    }
    // Reached only for a value outside the three enumerators; the bar then shows a blank stage
    // name.
    return "";
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* out, bool enabled, double delay, Clock clock)
    : m_out(out),
      m_enabled(enabled),
      m_delay(delay),
      m_clock(std::move(clock)),
      m_start(m_clock()) {}

ProgressLine::~ProgressLine() {
    clear();
}

bool ProgressLine::isTerminal(std::FILE* out) {
#ifdef _WIN32
    return _isatty(_fileno(out)) != 0;
#else
    return ::isatty(::fileno(out)) != 0;
#endif
}

ProgressLine::Clock ProgressLine::steadyClock() {
    return [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

void ProgressLine::show(run::RunStage stage, double share) {
    if (!m_enabled) return;
    // Clamps first, then floors: a share of 0.587 gives 58 and 1.3 gives 100.
    const int percent = static_cast<int>(std::floor(std::clamp(share, 0.0, 1.0) * 100.0));
    const int stageIndex = static_cast<int>(stage);
    std::lock_guard<std::mutex> lock(m_mutex);
    const double now = m_clock();
    if (now - m_start < m_delay) return;
    // After a wipe `m_shown` is 0, so the same stage and percent draw again, but an earlier stage
    // is still refused below.
    const bool sameStage = m_shown > 0 && stageIndex == m_stage;
    if (sameStage && (percent <= m_percent || now - m_drawnAt < kRedrawSeconds)) return;
    // Several threads report one stage: the bar never steps back.
    if (stageIndex < m_stage) return;

    // Integer division: 58% fills 58 * 24 / 100 = 13 cells, leaving 11 dashes.
    const int filled = percent * kBarWidth / 100;
    char text[64];
    std::snprintf(text, sizeof text, "%-8s [%s%s] %3d%%", stageName(stage),
                  std::string(static_cast<std::size_t>(filled), '#').c_str(),
                  std::string(static_cast<std::size_t>(kBarWidth - filled), '-').c_str(), percent);
    const std::string bar(text);
    // Over the old bar; blanks cover a longer one.
    std::string bytes = "\r" + bar;
    if (m_shown > bar.size()) bytes += std::string(m_shown - bar.size(), ' ');
    write(bytes);
    m_shown = bar.size();
    m_stage = stageIndex;
    m_percent = percent;
    m_drawnAt = now;
}

void ProgressLine::line(const QString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    wipe();
    write((text + QLatin1Char('\n')).toStdString());
}

void ProgressLine::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    wipe();
}

void ProgressLine::wipe() {
    // Resetting `m_shown` here is what lets the next `show` redraw after a message line.
    if (m_shown == 0) return;
    write("\r" + std::string(m_shown, ' ') + "\r");
    m_shown = 0;
}

void ProgressLine::write(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), m_out);
    std::fflush(m_out);
}

}  // namespace app
