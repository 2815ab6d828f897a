#pragma once

#include <QString>

namespace run {

/// The long parts of a run, in their order: reading the input, drawing the chart (until the
/// image's crop is settled), writing the image strip by strip.
enum class RunStage { Reading, Drawing, Writing };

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

    /// How far the run has come in `stage`, as a share from 0 to 1: told about once per MB
    /// read and per strip written, so cheap to take; from the run's threads, the reading's
    /// several at once. Ignored by default: the window shows none; the command line draws it
    /// as a bar on a terminal.
    virtual void progress(RunStage stage, double share);
};

}  // namespace run
