#pragma once

// Small pieces the benchmarks share: a clock, a file to write or a clean exit, and the
// argument and environment lists of a child process started without a display, and how it
// ended.

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// `path` opened for writing from scratch; the benchmark ends with the reason when it can't be.
inline FILE* createOrExit(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return f;
}

// The argv and envp of a child process: `args` as given, and this process's environment less
// DISPLAY and QT_QPA_PLATFORM, so the child runs as it would on a machine without a display.
class DisplaylessCommand {
public:
    explicit DisplaylessCommand(std::vector<std::string> args) : m_args(std::move(args)) {
        for (std::string& a : m_args) m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            if (kv.rfind("DISPLAY=", 0) == 0 || kv.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
            m_env.push_back(kv);
        }
        for (std::string& kv : m_env) m_envp.push_back(kv.data());
        m_envp.push_back(nullptr);
    }
    DisplaylessCommand(const DisplaylessCommand&) = delete;
    DisplaylessCommand& operator=(const DisplaylessCommand&) = delete;

    char* const* argv() const { return m_argv.data(); }
    char* const* envp() const { return m_envp.data(); }

private:
    std::vector<std::string> m_args, m_env;
    std::vector<char*> m_argv, m_envp;
};

// How a child process ended: its exit code (-1 when a signal ended it) and its peak memory.
struct ExitStatus {
    int code = -1;
    double peakMb = 0;
};

inline ExitStatus waitForExit(pid_t pid) {
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss / 1024.0};
}

// The middle value of `v` (the upper one of the two middle values); 0 when `v` is empty.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench
