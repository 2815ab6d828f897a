#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "zephra/periods.h"

namespace run {

/// Wind-rose settings beyond the window's, from the command line. Left as they are, the rose is
/// the window's: 16 sectors, 6 value edges spread over the values, no calm limit, jet.
struct WindRoseOptions {
    std::optional<int> sectors;       ///< number of direction sectors
    std::optional<int> binCount;      ///< value edges spread from the smallest to the largest
    std::vector<double> binEdges;     ///< or these value edges, when not empty
    std::optional<double> calmLimit;  ///< values at or below it are calm (disc and percentage)
    bool blowto = false;              ///< count each sample under the opposite direction
    QString colormap;                 ///< the wedges' colour map by name; empty: jet
    std::optional<double> rmax;       ///< the outer ring's radius beyond the calms, in percent
    QString table;                    ///< where the frequency table goes; empty: none
    bool tableCounts = false;         ///< the table in numbers of samples, not percent
    /// A rose for a report: the legend beside it, rings on round percentages, calms and wedges
    /// as shares of one total, the calm share written, the resultant direction, a footnote,
    /// viridis unless `colormap` says otherwise.
    bool report = false;
    /// One rose per period of column 0's date-times, in one image; none: one rose.
    std::optional<zephra::Period> by;
};

/// The form's values at the moment R U N is pressed; the worker gets its own copy.
struct RunRequest {
    QString File_Path;
    QString Plot_title;
    QString X_lab;
    QString Y_lab;
    QString y_min;
    QString y_max;
    QString plot_type;  // one of the ChartKind texts
    QString res_dpi;    // digits, from the RESOLUTION selector
    int X_size = 10;    // inches, 1..20
    int Y_size = 5;     // inches, 1..20
    bool Y_grid = true;
    bool X_grid = true;
    /// Where the chart goes. Empty (the window): the name rule beside the input, as a JPEG. A
    /// folder (an existing one, or a path ending in "/"): the name rule in that folder. Any
    /// other path: that file, in the format its extension names (.jpg, .jpeg, .png, .svg, .pdf).
    QString output;
    /// When the run names the image itself (no output, or a folder): false (the window) replaces
    /// a file of that name; true (the command line) keeps it and adds "-2", "-3", ... before
    /// the extension.
    bool keep_existing = false;
    /// The columns drawn, by header name or number (0 the first), in the kind's order:
    /// direction and value (WindRose), x and y (Scatter), the series or value columns (the
    /// others). Empty: as the window draws, from column 1 on.
    QStringList columns;
    /// For the WindRose kind only.
    WindRoseOptions wind;
};

/// The four asset flags computed once at start-up, in their order; a run only reads them.
struct AssetFlags {
    bool isdir = false;
    bool isFile_I = false;
    bool isFile_M = false;
    bool isFile_D = false;
};

}  // namespace run
