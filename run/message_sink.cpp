/*
 * Default MessageSink behaviour: notes go to standard error, progress is ignored, and a failure is
 * noted, then shown as the message.
 */
#include "run/message_sink.h"

#include <cstdio>

#include "run/run_messages.h"

namespace run {

void MessageSink::note(const QString& line) {
    const QByteArray bytes = (without_controls(line) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    // Flushed at once so each note appears even if the run stops right after.
    std::fflush(stderr);
}

void MessageSink::progress(RunStage, double) {}

void MessageSink::report_failure(const QString& message, const QString& reason) {
    note(reason.isEmpty() ? message : message + QStringLiteral(": ") + reason);
    update_message(message);
}

}  // namespace run
