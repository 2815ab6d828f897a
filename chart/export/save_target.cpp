#include "chart/export/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "chart/errors.h"

namespace chart {

namespace {

constexpr std::size_t kBufferBytes = std::size_t(1) << 16;
constexpr int kMaxLinkDepth = 40;
constexpr int kMaxNumber = 100000;

std::string text(const QString& s) {
    return s.toStdString();
}

std::string errnoText(int error) {
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);  // the GNU form gives the text
}

[[noreturn]] void failFor(const QString& path, const std::string& reason) {
    throw ExportError("Cannot write '" + text(path) + "': " + reason);
}

bool writeAll(int fd, const char* data, std::size_t n, int& error) {
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            error = done < 0 ? errno : ENOSPC;
            return false;
        }
        data += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

// A name no one else uses, hidden from a plain listing: ".<name>.<random>".
std::string hiddenName(const std::string& name) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%012llx",
                  static_cast<unsigned long long>(QRandomGenerator::global()->generate64() &
                                                  0xffffffffffffULL));
    return '.' + name.substr(0, 200) + suffix;
}

// `name` with "-<n>" before its extension (the last "." that has more than dots before it).
std::string numbered(const std::string& name, int n) {
    if (n == 1) return name;
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.find_first_not_of('.') >= dot) dot = std::string::npos;
    const std::string tag = '-' + std::to_string(n);
    return dot == std::string::npos ? name + tag : name.substr(0, dot) + tag + name.substr(dot);
}

}  // namespace

QString savedPath(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

void checkSaveTarget(const QString& path) {
    const QFileInfo target(savedPath(path));
    if (target.isDir()) failFor(path, "it is a folder");
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) failFor(path, "the folder does not exist");
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        failFor(path, "the folder may not be written (" + errnoText(errno) + ")");
    if (target.exists() &&
        ::access(QFile::encodeName(target.absoluteFilePath()).constData(), W_OK) != 0)
        failFor(path, "the file there may not be replaced (" + errnoText(errno) + ")");
}

PendingFile::PendingFile(const QString& path, ExistingFile existing)
    : m_path(path), m_existing(existing) {
    checkSaveTarget(path);
    const QFileInfo target(savedPath(path));
    m_name = QFile::encodeName(target.fileName()).toStdString();
    m_dir = ::open(QFile::encodeName(target.absolutePath()).constData(),
                   O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0) fail(errnoText(errno));
    m_fd = ::openat(m_dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system that makes no file without a name: a hidden name stands in, and goes
        // again unless published. Only a killed process can leave it behind.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_visible = hiddenName(m_name);
            m_fd =
                ::openat(m_dir, m_visible.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST) break;
        }
        if (m_fd < 0) m_visible.clear();
    }
    if (m_fd < 0) {
        const int error = errno;
        ::close(m_dir);
        fail(errnoText(error));
    }
    m_buffer.reserve(kBufferBytes);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

PendingFile::~PendingFile() {
    QIODevice::close();
    if (m_fd >= 0) ::close(m_fd);
    if (!m_published && !m_visible.empty()) ::unlinkat(m_dir, m_visible.c_str(), 0);
    if (m_dir >= 0) ::close(m_dir);
}

void PendingFile::fail(const std::string& reason) const {
    failFor(m_path, reason);
}

bool PendingFile::flushBuffer() {
    if (!m_writeError.empty()) return false;
    int error = 0;
    const bool ok = writeAll(m_fd, m_buffer.data(), m_buffer.size(), error);
    m_buffer.clear();
    if (!ok) {
        m_writeError = errnoText(error);
        setErrorString(QString::fromStdString(m_writeError));
    }
    return ok;
}

qint64 PendingFile::writeData(const char* data, qint64 len) {
    if (!m_writeError.empty() || m_finished) return -1;
    const auto n = static_cast<std::size_t>(len);
    if (m_buffer.size() + n > kBufferBytes && !flushBuffer()) return -1;
    if (n < kBufferBytes) {
        m_buffer.append(data, n);
        return len;
    }
    int error = 0;
    if (!writeAll(m_fd, data, n, error)) {
        m_writeError = errnoText(error);
        setErrorString(QString::fromStdString(m_writeError));
        return -1;
    }
    return len;
}

void PendingFile::finish() {
    if (!flushBuffer()) fail(m_writeError);
    // A file system may report a full disk only when the data go out: the sync is the last
    // check before the file gets its name (closing it would lose a file that has none).
    if (::fdatasync(m_fd) != 0) fail(errnoText(errno));
    m_finished = true;
}

namespace {

// One file's way to its name, and what to take back when a later one fails.
struct Step {
    PendingFile* file;
    std::string placed;  // a name it took that held nothing before
    std::string hidden;  // the hidden name it has before its rename; after an exchange, the
                         // earlier file's
    bool exchanged = false;
};

}  // namespace

// The steps reach into each file; they live here rather than in the class to keep its interface
// to writing.
void publish(const std::vector<PendingFile*>& files) {
    std::vector<Step> steps;
    // Links the file under `name` beside its target, without replacing anything; an errno.
    const auto link = [](PendingFile& f, const std::string& name) {
        if (!f.m_visible.empty())
            return ::linkat(f.m_dir, f.m_visible.c_str(), f.m_dir, name.c_str(), 0) == 0 ? 0
                                                                                         : errno;
        if (::linkat(f.m_fd, "", f.m_dir, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT && errno != EPERM) return errno;
        // Without the privilege to link a descriptor, its entry under /proc serves.
        const std::string self = "/proc/self/fd/" + std::to_string(f.m_fd);
        return ::linkat(AT_FDCWD, self.c_str(), f.m_dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    };
    const auto undo = [&steps] {
        for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
            PendingFile& f = *s->file;
            if (s->exchanged)
                ::renameat2(f.m_dir, s->hidden.c_str(), f.m_dir, f.m_name.c_str(), RENAME_EXCHANGE);
            if (!s->hidden.empty() && s->hidden != f.m_visible)
                ::unlinkat(f.m_dir, s->hidden.c_str(), 0);
            if (!s->placed.empty()) ::unlinkat(f.m_dir, s->placed.c_str(), 0);
        }
    };
    const auto failWith = [&undo](PendingFile& f, int error) {
        undo();
        f.fail(errnoText(error));
    };

    // Every file takes a name beside its target: a free one where it may, else a hidden one.
    for (PendingFile* f : files) {
        if (!f) continue;
        if (!f->m_finished) f->fail("the file was not finished");
        steps.push_back({f, {}, {}, false});
        Step& step = steps.back();
        if (f->m_existing == ExistingFile::KeepAndNumber) {
            for (int n = 1; n <= kMaxNumber && step.placed.empty(); ++n) {
                const std::string name = numbered(f->m_name, n);
                const int error = link(*f, name);
                if (error == 0)
                    step.placed = name;
                else if (error != EEXIST || n == kMaxNumber)
                    failWith(*f, error);
            }
            continue;
        }
        struct stat earlier {};
        if (::fstatat(f->m_dir, f->m_name.c_str(), &earlier, 0) == 0) {
            // The new file takes over the earlier one's owner (where allowed) and permissions.
            if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid())
                (void)::fchown(f->m_fd, earlier.st_uid, earlier.st_gid);
            if (::fchmod(f->m_fd, earlier.st_mode & 07777) != 0) failWith(*f, errno);
        } else {
            const int error = link(*f, f->m_name);
            if (error == 0) {
                step.placed = f->m_name;
                continue;
            }
            if (error != EEXIST) failWith(*f, error);
        }
        if (!f->m_visible.empty()) {
            step.hidden = f->m_visible;
            continue;
        }
        for (int attempt = 0; step.hidden.empty(); ++attempt) {
            const std::string name = hiddenName(f->m_name);
            const int error = link(*f, name);
            if (error == 0)
                step.hidden = name;
            else if (error != EEXIST || attempt == 100)
                failWith(*f, error);
        }
    }

    // Then the renames, back to back. All but the last exchange names with the earlier file, so
    // that a failure can still put it back.
    std::size_t last = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (!steps[i].hidden.empty()) last = i;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        if (s.hidden.empty()) continue;
        PendingFile& f = *s.file;
        if (i != last && ::renameat2(f.m_dir, s.hidden.c_str(), f.m_dir, f.m_name.c_str(),
                                     RENAME_EXCHANGE) == 0) {
            s.exchanged = true;
            continue;
        }
        if (::renameat(f.m_dir, s.hidden.c_str(), f.m_dir, f.m_name.c_str()) != 0)
            failWith(f, errno);
        if (s.hidden == f.m_visible) f.m_visible.clear();
        s.hidden.clear();  // an earlier file is gone now; there is nothing to take back
    }

    // Done: the earlier files go, and so do the stand-in names.
    for (Step& s : steps) {
        PendingFile& f = *s.file;
        if (s.exchanged) ::unlinkat(f.m_dir, s.hidden.c_str(), 0);
        if (!f.m_visible.empty()) ::unlinkat(f.m_dir, f.m_visible.c_str(), 0);
        f.m_visible.clear();
        f.m_published = true;
        if (!s.placed.empty() && s.placed != f.m_name) {
            const int slash = f.m_path.lastIndexOf(QLatin1Char('/'));
            f.m_path =
                f.m_path.left(slash + 1) + QFile::decodeName(QByteArray::fromStdString(s.placed));
        }
    }
}

void saveFile(const QString& path, const std::function<void(PendingFile&)>& write) {
    PendingFile file(path);
    write(file);
    file.finish();
    publish({&file});
}

void saveBytes(const QString& path, std::string_view bytes) {
    saveFile(path, [bytes](PendingFile& file) {
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    });
}

}  // namespace chart
