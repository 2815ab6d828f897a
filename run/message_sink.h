#pragma once

#include <QString>

namespace run {

/// Where a run reports progress, success and failure: one message at a time.
/// The Window implements it; tests record the messages. Called on the run's worker thread.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void update_message(const QString& message) = 0;
};

}  // namespace run
