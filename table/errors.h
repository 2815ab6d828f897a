#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace table {

/// Base of every error the table layer throws for its input and its callers; what() is a
/// message a user can read. (Positions out of range and accessors of another kind than a
/// column's are faults of the calling code and throw std::out_of_range or std::logic_error.)
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A column a call cannot take: a name the table does not have, a column that was not read,
/// a length or a kind that does not fit the table or the call.
class ColumnError : public Error {
public:
    using Error::Error;
};

/// Reading files ran out of memory: they are too large for this machine. what() names them.
class OutOfMemoryError : public Error {
public:
    explicit OutOfMemoryError(const std::vector<std::string>& files);
    const std::vector<std::string>& files() const { return m_files; }

private:
    std::vector<std::string> m_files;
};

/// A file changed while it was read: it shrank, or a part of it could no longer be read. Its
/// table would mix old and new text, so there is none. what() is "<path>: <how>".
class ChangedError : public Error {
public:
    ChangedError(const std::string& path, const std::string& how);
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace table
