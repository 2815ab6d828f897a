#pragma once

#include <QString>

namespace run {

/// Where a run reports progress, success and failure: one message at a time.
/// The Window implements it; tests record the messages. Called on the run's worker thread.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void update_message(const QString& message) = 0;

    /// One line for standard error, not for the window: the reason behind a failure, or how
    /// an input was read where the values left a choice.
    virtual void note(const QString& line);

    /// How a run ends on a failure: `message` ("Error!! ...") and the `reason` behind it (may be
    /// empty). By default the message and its reason go to note() as one line, then the message
    /// to update_message().
    virtual void report_failure(const QString& message, const QString& reason);
};

}  // namespace run
