#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

/// What publishing does when the target's name is taken.
enum class ExistingFile {
    Replace,        ///< the new file replaces the old one and takes over its permissions
    KeepAndNumber,  ///< the old file stays; the new one takes the first free name of
                    ///< "name-2.ext", "name-3.ext", ...
};

/// The absolute path a save to `path` writes: symbolic links followed (also to a file that does
/// not exist yet, so that the link stays and its target is replaced), the folder in its
/// canonical form where it exists.
QString savedPath(const QString& path);

/// Throws ExportError when `path` cannot be written: it names a folder, its folder does not
/// exist or may not be written, or it names a file this user may not write. A symbolic link is
/// followed to the file it points to.
void checkSaveTarget(const QString& path);

/// A file written without a name in the folder of its target, so that nothing can be seen there
/// until publish() gives it its name, and nothing is left when it is dropped unpublished (also
/// when the process is killed). Writes are buffered; the first failure is kept and every later
/// write refused; finish() reports it. For one thread at a time.
class PendingFile : public QIODevice {
public:
    /// Opens the file for `path` (a symbolic link is followed). Throws ExportError as
    /// checkSaveTarget does, and when no file can be made in the folder.
    explicit PendingFile(const QString& path, ExistingFile existing = ExistingFile::Replace);
    ~PendingFile() override;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// The path as given, or after publish() the one the file took.
    const QString& path() const { return m_path; }

    /// Ends the writing: writes what is buffered and syncs the file to its disk. Throws
    /// ExportError "Cannot write '<path>': <reason>" when that or any write before it failed.
    void finish();

    /// An ExportError for this file: "Cannot write '<path>': <reason>".
    [[noreturn]] void fail(const std::string& reason) const;
    /// The reason of the first failed write ("No space left on device"); empty when none failed.
    const std::string& writeError() const { return m_writeError; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    friend void publish(const std::vector<PendingFile*>& files);
    bool flushBuffer();

    QString m_path;         // as given; after publish, as taken
    std::string m_name;     // the file name the target takes (symbolic links followed)
    int m_dir = -1;         // the target's folder
    int m_fd = -1;          // the file
    std::string m_visible;  // a hidden name the file has in the folder, when it has one
    ExistingFile m_existing;
    std::string m_buffer;
    std::string m_writeError;
    bool m_finished = false;
    bool m_published = false;
};

/// Gives every file of `files` (each finished; null entries are skipped) its name, one right
/// after the other: each is first linked under a hidden name, then they are renamed over their
/// targets back to back. All or none: when any step fails, none of the files is left visible and
/// every earlier file is as it was (as far as the file system allows an exchange of names).
/// Throws ExportError naming the file and the reason.
void publish(const std::vector<PendingFile*>& files);

/// Opens a PendingFile for `path`, has `write` fill it, finishes and publishes it: the file at
/// `path` is replaced only when complete. Throws ExportError (leaving nothing behind) on any
/// failure, and passes on what `write` throws.
void saveFile(const QString& path, const std::function<void(PendingFile&)>& write);

/// Writes `bytes` to `path` complete or not at all, replacing an earlier file. Throws
/// ExportError (leaving nothing behind) when it cannot.
void saveBytes(const QString& path, std::string_view bytes);

}  // namespace chart
