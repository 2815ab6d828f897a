#include "chart/export/save_target.h"

#include <QDir>
#include <QFileInfo>

#include "chart/errors.h"

namespace chart {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

}  // namespace

void checkSaveTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) throw ExportError("Cannot write '" + text(path) + "': it is a folder");
    if (!info.absoluteDir().exists())
        throw ExportError("Cannot write '" + text(path) + "': the folder does not exist");
}

std::unique_ptr<QSaveFile> openSaveTarget(const QString& path) {
    checkSaveTarget(path);
    auto file = std::make_unique<QSaveFile>(path);
    // Never write into the target itself: a failed save must not damage an earlier file.
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly))
        throw ExportError("Cannot write '" + text(path) + "': " + text(file->errorString()));
    return file;
}

void commitSaveTarget(QSaveFile& file) {
    if (!file.commit())
        throw ExportError("Cannot write '" + text(file.fileName()) +
                          "': " + text(file.errorString()));
}

}  // namespace chart
