#pragma once

#include <stdexcept>
#include <string>

namespace chart {

/// Base of every error the chart layer throws; what() is a message a user can read.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A drawing property with an unknown name or a value of the wrong kind; the message names it.
class OptionError : public Error {
public:
    using Error::Error;
};

/// Saving a figure failed (folder not writable, disk full, image too large); nothing was left
/// behind.
class ExportError : public Error {
public:
    using Error::Error;
};

}  // namespace chart
