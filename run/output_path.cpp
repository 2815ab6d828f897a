/*
 * Expands an input path pattern into files and works out where a run's image is written.
 * expand_file_pattern resolves the pattern. input_folder_path, input_file_name and dt_string build
 * the self-chosen name folder/Mon-DD-YYYY_HH-MM-SS_base.jpg. resolve_output_path then picks that
 * name beside the input, the same name in a chosen folder, or the chosen path as given.
 */
#include "run/output_path.h"

#include <glob.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace run {

QStringList expand_file_pattern(const QString& pattern) {
    QStringList matches;
    if (pattern.isEmpty()) return matches;
    // A path that names a file is that file, whatever characters its name holds: "br[1].csv"
    // must not read "br1.csv", nor "q?.csv" also "qZ.csv".
    if (QFileInfo::exists(pattern)) return {pattern};
    const QByteArray local = QFile::encodeName(pattern);
    glob_t found{};
    // GLOB_NOESCAPE makes a backslash literal; any nonzero result, no match included, leaves
    // matches empty, and found is still freed below.
    const int rc = glob(local.constData(), GLOB_NOESCAPE, nullptr, &found);
    if (rc == 0) {
        std::vector<QByteArray> paths;
        for (size_t i = 0; i < found.gl_pathc; ++i) paths.emplace_back(found.gl_pathv[i]);
        // glob sorts by the collation of the locale; bytewise order is the same everywhere.
        std::sort(paths.begin(), paths.end());
        for (const QByteArray& p : paths) matches << QFile::decodeName(p);
    }
    globfree(&found);
    return matches;
}

QString input_folder_path(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const int slash = absolute.lastIndexOf('/');
    // A slash at index 0 means the parent is the root, so '/a.csv' gives '/'.
    if (slash <= 0) return QStringLiteral("/");
    return absolute.left(slash);
}

QString input_file_name(const QString& path) {
    const int slash = path.lastIndexOf('/');
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    const int dot = name.lastIndexOf('.');
    // No dot, or a single leading dot such as '.data', leaves the name whole.
    if (dot <= 0) return name;
    for (int i = 0; i < dot; ++i) {
        // The first character before the last dot that is not a dot proves an extension: 'a.b.csv'
        // gives 'a.b', while '..x' stays whole.
        if (name[i] != '.') return name.left(dot);
    }
    return name;  // only dots before the last one: no extension
}

QString dt_string(const std::tm& local) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Clamped so a tm_mon outside 0..11 cannot index past the table.
    const int month = std::clamp(local.tm_mon, 0, 11);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s-%02d-%04d_%02d-%02d-%02d", kMonths[month],
                  local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(buffer);
}

namespace {

QString named_in(QString folder, const QString& filePath, const std::tm& local) {
    if (!folder.endsWith('/')) folder += '/';
    return folder + dt_string(local) + '_' + input_file_name(filePath) + ".jpg";
}

}  // namespace

QString output_file_path(const QString& filePath, const std::tm& local) {
    return named_in(input_folder_path(filePath), filePath, local);
}

bool names_folder(const QString& output) {
    // A trailing '/' counts as a folder even when none exists, so check_folder can then refuse it.
    return output.endsWith('/') || QFileInfo(output).isDir();
}

QString resolve_output_path(const QString& filePath, const QString& output, const std::tm& local) {
    if (output.isEmpty()) return output_file_path(filePath, local);
    if (names_folder(output)) return named_in(output, filePath, local);
    return output;
}

}  // namespace run
