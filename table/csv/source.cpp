#include "table/csv/source.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "table/errors.h"
#include "table/parse_error.h"

namespace table::csv {
namespace {

const std::uintptr_t g_pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));

std::uintptr_t pageSize() {
    return g_pageSize;
}

// The mappings whose faults are caught: a file cut while it is read, or a device failing
// under it, raise SIGBUS on the next touch of a page past its end, on whichever thread of the
// reading touches it. The handler puts a page of zeros in its place and marks the mapping, so
// that the touch goes on and the reading ends as a reading of a changed file. Slots are taken
// and read without locks, as the handler must.
struct Guard {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};
constexpr int kGuards = 64;
Guard g_guards[kGuards];
struct sigaction g_before {};

void onBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard& g : g_guards) {
        const std::uintptr_t begin = g.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= g.end.load(std::memory_order_acquire)) continue;
        void* page = reinterpret_cast<void*>(at & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            break;
        g.faulted.store(true, std::memory_order_release);
        return;
    }
    // Not a page of ours: as before this handler.
    if (g_before.sa_flags & SA_SIGINFO) {
        if (g_before.sa_sigaction) return g_before.sa_sigaction(signal, info, context);
    } else if (g_before.sa_handler == SIG_IGN) {
        return;
    } else if (g_before.sa_handler != SIG_DFL) {
        return g_before.sa_handler(signal);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A slot for the mapping [begin, end), or -1 when every slot is taken.
int guard(const void* begin, std::size_t size) {
    static std::once_flag installed;
    static bool handling = false;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        handling = ::sigaction(SIGBUS, &action, &g_before) == 0;
    });
    if (!handling) return -1;
    for (int k = 0; k < kGuards; ++k) {
        Guard& g = g_guards[k];
        bool free = false;
        if (!g.taken.compare_exchange_strong(free, true)) continue;
        g.faulted.store(false);
        g.end.store(reinterpret_cast<std::uintptr_t>(begin) + size, std::memory_order_release);
        g.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
        return k;
    }
    return -1;
}

void unguard(int k) {
    Guard& g = g_guards[k];
    g.begin.store(0, std::memory_order_release);
    g.end.store(0, std::memory_order_release);
    g.taken.store(false, std::memory_order_release);
}

}  // namespace

Source::Source(File file) {
    const std::string& path = file.path;
    // Not blocking: opening a pipe must not wait for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) throw ParseError(path, 0, std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) failErrno(path, "cannot read");
    if (!S_ISREG(st.st_mode)) {
        ::close(m_fd);
        throw ParseError(path, 0,
                         S_ISDIR(st.st_mode) ? "is a folder, not a file"
                                             : "is not a regular file (a device, pipe or socket)");
    }
    m_fileSize = static_cast<std::size_t>(st.st_size);
    if (st.st_size > 0) {
        void* p = ::mmap(nullptr, m_fileSize, PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (p != MAP_FAILED) {
            m_guard = guard(p, m_fileSize);
            // Unguarded, a file cut under the reading would stop the process: it is read
            // into memory instead.
            if (m_guard >= 0) {
                m_map = p;
                m_size = m_fileSize;
                ::madvise(p, m_size, MADV_SEQUENTIAL);
                m_text = std::string_view(static_cast<const char*>(m_map), m_size);
                return;
            }
            ::munmap(p, m_fileSize);
        }
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(m_fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            failErrno(path, "cannot read");
        }
        if (got == 0) break;
        m_buffer.append(buf, static_cast<std::size_t>(got));
    }
    m_text = m_buffer;
}

Source::~Source() {
    if (m_guard >= 0) unguard(m_guard);
    if (m_map) ::munmap(m_map, m_size);
    if (m_fd >= 0) ::close(m_fd);
}

void Source::checkUnchanged(const std::string& path) const {
    if (m_fd < 0) return;  // text in memory
    struct stat st {};
    if (::fstat(m_fd, &st) == 0 && static_cast<std::size_t>(st.st_size) < m_fileSize)
        throw ChangedError(path, "it shrank from " + std::to_string(m_fileSize) + " to " +
                                     std::to_string(st.st_size) + " bytes while it was read");
    if (m_guard >= 0 && g_guards[m_guard].faulted.load(std::memory_order_acquire))
        throw ChangedError(path, "a part of it could no longer be read");
}

void Source::failErrno(const std::string& path, const char* what) {
    const int e = errno;
    ::close(m_fd);
    m_fd = -1;
    throw ParseError(path, 0, std::string(what) + ": " + std::strerror(e));
}

void Source::mapAhead(const char* from, const char* to) const {
    if (!m_map) return;
#ifndef MADV_POPULATE_READ
    constexpr int MADV_POPULATE_READ = 22;
#endif
    const auto begin = reinterpret_cast<std::uintptr_t>(from) & ~(pageSize() - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(to);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_READ);
}

const char* Source::pageStart(const char* p) const {
    return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) & ~(pageSize() - 1));
}

const char* Source::nextPageStart(const char* p) const {
    const std::uintptr_t page = pageSize();
    return reinterpret_cast<const char*>((reinterpret_cast<std::uintptr_t>(p) + page - 1) &
                                         ~(page - 1));
}

const char* Source::giveBack(const char* from, const char* to) const {
    if (!m_map) return from;
    const char* upTo = pageStart(to);
    if (upTo <= from) return from;
    ::madvise(const_cast<char*>(from), static_cast<std::size_t>(upTo - from), MADV_DONTNEED);
    return upTo;
}

std::size_t Source::lineEnds(std::string_view part) const {
    if (m_map && m_fd >= 0) {
        constexpr std::size_t kBuffer = std::size_t{256} << 10;
        std::vector<char> buffer(kBuffer);
        const auto start = static_cast<off_t>(part.data() - static_cast<const char*>(m_map));
        std::size_t at = 0, lines = 0;
        while (at < part.size()) {
            const ssize_t got = ::pread(m_fd, buffer.data(), std::min(kBuffer, part.size() - at),
                                        start + static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            lines += countLineEnds(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            at += static_cast<std::size_t>(got);
        }
        if (at == part.size()) return lines;
    }
    return countLineEnds(part);
}

std::size_t countLineEnds(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size(), count = 0, i = 0;
#ifdef __SSE2__
    // Each match subtracts -1 from its byte lane; the lanes are summed (psadbw) before any
    // can pass 255, so no population count is needed.
    const __m128i nl = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i lanes = zero;
        const std::size_t stop = std::min(n - 15, i + 255 * 16);
        for (; i < stop; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, nl));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i) count += p[i] == '\n';
    return count;
}

}  // namespace table::csv
