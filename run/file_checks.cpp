/*
 * Validates a run's input and output paths before any input is read, throwing RunFailure with a
 * message and the quoted path when one is unusable. check_inputs stats each input and refuses
 * anything that exists but is not a regular file. check_outputs checks the image's file name or
 * folder and the WindRose frequency table, then compares every output with every input, and the
 * two outputs with each other, through same_file. same_file identifies files by device and inode
 * when both exist, and by chart::savedPath when neither does.
 */
#include "run/file_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "chart/export/image_format.h"
#include "chart/export/save_target.h"
#include "run/output_path.h"
#include "run/run_failure.h"

namespace run {

namespace {

std::string quotedText(const QString& text) {
    return "'" + text.toStdString() + "'";
}

std::optional<struct stat> statOf(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so a link is judged by what it points to; any failure, a
    // missing path included, gives nothing rather than an error.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return st;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    // Only reached for modes none of the tests above name; callers ask only after S_ISREG was
    // false.
    return "not a regular file";
}

// The folder a self-named image goes into: it must exist and take new files.
void check_folder(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        throw RunFailure(Message::WriteFailed,
                         "the folder " + quotedText(folder) + " does not exist");
    // W_OK lets new entries be created and X_OK lets them be reached through the folder; a file
    // can only be put in it with both.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        // The result is joined to std::string text, so this is the strerror_r that returns a char
        // pointer to the message, which need not point into buffer.
        char buffer[256];
        throw RunFailure(Message::WriteFailed, "the folder " + quotedText(folder) +
                                                   " may not be written (" +
                                                   strerror_r(errno, buffer, sizeof buffer) + ")");
    }
}

}  // namespace

bool same_file(const QString& a, const QString& b) {
    const std::optional<struct stat> sa = statOf(a), sb = statOf(b);
    // Both exist: device and inode identify the file, so a hard link or a symbolic link to the
    // same file counts as the same.
    if (sa && sb) return sa->st_dev == sb->st_dev && sa->st_ino == sb->st_ino;
    // One exists and the other does not: never the same. Neither exists: they are compared by
    // where a save would land, as chart::savedPath gives it.
    return !sa && !sb && chart::savedPath(a) == chart::savedPath(b);
}

void check_inputs(const QStringList& inputs) {
    for (const QString& path : inputs) {
        const std::optional<struct stat> st = statOf(path);
        // A path that stat cannot describe is not refused here.
        if (st && !S_ISREG(st->st_mode))
            throw RunFailure(Message::InvalidInput, quotedText(path) + " is " +
                                                        kindOf(st->st_mode) +
                                                        ", not a file that can be read as a table");
    }
}

void check_outputs(const RunRequest& request, ChartKind kind, const QStringList& inputs) {
    // The image: a file name must name a format; a folder, chosen or the input's, must take it.
    const QString& output = request.output;
    // A non-empty output that is not a folder, existing or ending in '/', names the image file
    // itself; otherwise the run names the image.
    const bool imageNamed = !output.isEmpty() && !names_folder(output);
    if (imageNamed) {
        if (!chart::imageFormatOf(output))
            throw RunFailure(Message::UnknownFormat, quotedText(output) + " does not end in " +
                                                         chart::imageFormatList().toStdString());
        chart::checkSaveTarget(output);
    } else {
        // With no output and File_Path '/data/a.csv', the folder checked is '/data'.
        check_folder(output.isEmpty() ? input_folder_path(request.File_Path) : output);
    }

    // Only WindRose has a frequency table; for any other kind the request's table path is ignored.
    const QString table = kind == ChartKind::WindRose ? request.wind.table : QString();
    if (!table.isEmpty()) {
        // The suffix is what follows the last dot, compared without case, so 'f.CSV' passes and
        // 'f.csv.txt' fails.
        if (QFileInfo(table).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
            throw RunFailure(Message::UnknownFormat,
                             quotedText(table) + " does not end in .csv (the frequency table)");
        chart::checkSaveTarget(table);
    }

    // No output may be an input or the other output. A self-named image takes a name that
    // holds no file, so only a named one is compared.
    std::vector<std::pair<const char*, QString>> outputs;
    if (imageNamed) outputs.emplace_back("the image", output);
    if (!table.isEmpty()) outputs.emplace_back("the table", table);
    for (const auto& [what, path] : outputs) {
        for (const QString& input : inputs) {
            if (same_file(path, input))
                throw RunFailure(Message::OutputIsInput, std::string(what) + " " +
                                                             quotedText(path) + " is the input " +
                                                             quotedText(input));
        }
    }
    // With both outputs present, the image and the table must not be one file either, for example
    // a table path that links to the image.
    if (outputs.size() == 2 && same_file(output, table))
        throw RunFailure(Message::OutputsOneFile, "the image " + quotedText(output) +
                                                      " and the table " + quotedText(table) +
                                                      " are one file");
}

}  // namespace run
