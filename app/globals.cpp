/*
 * Defines the process-wide values declared in the header: the chosen file, the dialog folder, the
 * asset paths and the selector item lists built at static initialisation. It also defines
 * compute_asset_flags, which probes those paths against the working directory.
 */
#include "app/globals.h"

#include <QFileInfo>

#include "run/chart_kind.h"

namespace app {

namespace {

QStringList wholeNumbers(int first, int last) {
    QStringList list;
    for (int n = first; n <= last; ++n) list << QString::number(n);
    return list;
}

// A directory with the asset's name does not count.
bool isRegularFile(const QString& path) {
    return QFileInfo(path).isFile();
}

}  // namespace

QString File_Path;
QString init_dir;

const QString M_logoPath = QStringLiteral("img/M_logo.png");
const QString HELMARA_logoPath = QStringLiteral("img/HELMARA_logo_plot.png");
const QString DropDown_logoPath = QStringLiteral("./img/DropDown_logo.png");
const QString DropD_Path = QStringLiteral("img/DropDown_logo.png");

run::AssetFlags asset_flags;

const QStringList Plot_types_opt = run::window_kind_texts();
const QStringList Resolutions_opt = {"100", "200", "300",  "400",  "500",  "600",  "700",
                                     "800", "900", "1000", "1500", "2000", "2500", "3000"};
// Twenty texts, "1" to "20", both ends included.
const QStringList Fig_sizes = wholeNumbers(1, 20);

run::AssetFlags compute_asset_flags() {
    run::AssetFlags flags;
    flags.isdir = QFileInfo(QStringLiteral("img/")).isDir();
    flags.isFile_I = isRegularFile(HELMARA_logoPath);
    flags.isFile_M = isRegularFile(M_logoPath);
    flags.isFile_D = isRegularFile(DropD_Path);
    return flags;
}

}  // namespace app
