#pragma once

#include <QString>
#include <QStringList>

#include "run/run_request.h"

namespace app {

// Process-wide values. Written on the main thread only: at start-up, and
// File_Path / init_dir afterwards by Window::BrowseFile.

/// The chosen CSV path; empty until a file is picked.
extern QString File_Path;
/// Folder in which the file dialog opens: the working directory at start,
/// then the folder of the last chosen file.
extern QString init_dir;

/// Asset paths, relative to the working directory.
extern const QString M_logoPath;         // window icon
extern const QString HELMARA_logoPath;   // maker logo in the header
extern const QString DropDown_logoPath;  // selector arrow, as named in the style sheets
extern const QString DropD_Path;         // the same arrow, as checked for existence

/// Computed once at start-up (see compute_asset_flags) and only read afterwards.
extern run::AssetFlags asset_flags;

/// Items of the selectors: PLOT-TYPE (the texts of the kinds the window offers, in order; the
/// run reads the chosen one back as its kind), RESOLUTION (dpi), both FIGURE-SIZE (inches).
extern const QStringList Plot_types_opt;
extern const QStringList Resolutions_opt;
extern const QStringList Fig_sizes;

/// Checks the assets against the current working directory, in the order
/// isdir, isFile_I, isFile_M, isFile_D. Start-up calls it once.
run::AssetFlags compute_asset_flags();

}  // namespace app
