/*
 * Builds the what() messages of the two errors that carry data, and keeps the files or the path
 * for callers to read back.
 */
#include "table/errors.h"

namespace table {
namespace {

std::string listed(const std::vector<std::string>& files) {
    std::string text;
    // Joins the names with ", " and no trailing separator; an empty list gives "", so the message
    // ends in "read ".
    for (const std::string& f : files) text += (text.empty() ? "" : ", ") + f;
    return text;
}

}  // namespace

OutOfMemoryError::OutOfMemoryError(const std::vector<std::string>& files)
    : Error("not enough memory to read " + listed(files)), m_files(files) {}

ChangedError::ChangedError(const std::string& path, const std::string& how)
    : Error(path + ": " + how), m_path(path) {}

}  // namespace table
