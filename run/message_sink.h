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
};

}  // namespace run
