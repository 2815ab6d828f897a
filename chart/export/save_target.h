#pragma once

#include <QSaveFile>
#include <QString>
#include <memory>

namespace chart {

/// Throws ExportError when `path` names a folder or lies in a folder that does not exist.
void checkSaveTarget(const QString& path);

/// A temporary file in the folder of `path`, opened for writing, that replaces `path` only on
/// commit(); dropped without commit() it leaves nothing behind. Throws ExportError as
/// checkSaveTarget does, and when the folder is not writable.
std::unique_ptr<QSaveFile> openSaveTarget(const QString& path);

/// Commits `file` over its target. Throws ExportError (the temporary is removed) when any
/// write to it failed or the rename fails.
void commitSaveTarget(QSaveFile& file);

}  // namespace chart
