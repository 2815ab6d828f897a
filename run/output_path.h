#pragma once

#include <QString>
#include <QStringList>
#include <ctime>

namespace run {

/// The existing paths that `pattern` matches, in bytewise sorted order. A pattern that
/// names an existing file (or folder) gives that path alone, read as it stands; otherwise
/// only "*", "?" and "[...]" are wildcards and a backslash is an ordinary character. Empty
/// when nothing matches or the pattern is empty.
QStringList expand_file_pattern(const QString& pattern);

/// The folder of the absolute, cleaned form of `path` (no trailing "/" except for "/").
QString input_folder_path(const QString& path);

/// The last component of `path` without its extension (its last "." and what follows);
/// a last "." with nothing but dots before it begins no extension, so ".data" stays whole.
QString input_file_name(const QString& path);

/// `local` formatted as Mon-DD-YYYY_HH-MM-SS with English month abbreviations,
/// whatever the process locale; for example Mar-05-2024_09-07-31.
QString dt_string(const std::tm& local);

/// Folder, "/", date-time, "_", base name, ".jpg".
QString output_file_path(const QString& filePath, const std::tm& local);

/// True when a chosen output path names a folder: an existing one, or any path ending in "/".
bool names_folder(const QString& output);

/// Where a run writes: output_file_path beside the input for an empty `output`, the same name
/// in the folder `output` names, or `output` itself.
QString resolve_output_path(const QString& filePath, const QString& output, const std::tm& local);

}  // namespace run
