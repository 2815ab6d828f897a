#pragma once

#include <QString>
#include <QStringList>

#include "run/chart_kind.h"
#include "run/run_request.h"

namespace run {

/// Throws RunFailure (InvalidInput) when a path of `inputs` is not a regular file: a folder, a
/// device such as /dev/zero, a pipe or a socket, none of which can be read as a table.
void check_inputs(const QStringList& inputs);

/// The request's outputs checked before the input is read; throws RunFailure or
/// chart::ExportError. The image: a file name must name a format and be one that can be
/// written; a folder, or the input's folder when no output is chosen, must exist and take new
/// files. The frequency table (WindRose only): a .csv name that can be written. Neither may be
/// the same file as an input or as the other, by name, through a link or as a hard link.
void check_outputs(const RunRequest& request, ChartKind kind, const QStringList& inputs);

/// True when `a` and `b` are one file: both exist and have the same device and inode, or
/// neither exists and a write to either lands at the same place.
bool same_file(const QString& a, const QString& b);

}  // namespace run
