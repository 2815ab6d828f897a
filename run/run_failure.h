#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include "run/run_messages.h"

namespace run {

/// Ends a run with one of its failure messages. `reason` says what lay behind it (a file,
/// a value, an error text) for standard error; it may be empty.
class RunFailure : public std::runtime_error {
public:
    explicit RunFailure(Message message, const std::string& reason = {})
        : std::runtime_error(reason.empty() ? message_text(message).toStdString() : reason),
          m_message(message),
          m_reason(reason) {}
    Message id() const { return m_message; }
    /// The text for the message line.
    QString message() const { return message_text(m_message); }
    const std::string& reason() const { return m_reason; }

private:
    Message m_message;
    std::string m_reason;
};

/// How a run ends on an error: the message for the message line and the reason for
/// standard error (empty when the message says it all).
struct Failure {
    Message message = Message::DrawFailed;
    std::string reason;
};

/// The one place where errors become run messages: a RunFailure keeps its own, errors of the
/// table layer (running out of memory while reading among them) are an invalid input but for
/// a file changed while it was read, which says so, of the
/// chart layer a chart that could not be drawn or
/// saved, of the wind-rose library a chart that could not be drawn, running out of memory its own
/// message; anything else could not be drawn. The error's own text becomes the reason.
Failure failure_of(std::exception_ptr error);

}  // namespace run
