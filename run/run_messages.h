#pragma once

#include <QString>

namespace run {

/// Every message a run shows in the message line, in the order in which they can appear.
/// The texts are in one table (run_messages.cpp); failures begin with "Error!! ".
enum class Message {
    // Asset checks.
    ImgFolderMissing,
    LogoMissing,
    IconMissing,
    ArrowMissing,
    Started,
    // The request, checked before the input is read.
    FileNotFound,
    YMinNotNumber,
    YMaxNotNumber,
    UnknownKind,
    BadResolution,
    BadSize,
    UnknownFormat,
    OutputIsInput,
    OutputsOneFile,
    UnknownColumn,
    Reading,
    InvalidInput,
    InputChanged,
    // Drawing.
    Processing,
    Plotting,
    NotDateTime,
    NoData,
    ScatterColumns,
    WindRoseColumns,
    DrawFailed,
    OutOfMemory,
    // Saving.
    WriteFailed,
    Completed,
};

/// The text of a message. Completed holds "%1" where the elapsed time goes
/// (completed_message).
QString message_text(Message message);

/// True for the messages that end a run ("Error!! ...").
bool is_failure(Message message);

/// True for the failures that lie in the request itself (a value or a path that is wrong
/// whatever the input holds), found before the input is read.
bool is_request_error(Message message);

/// "Successfully Completed:  Time Taken = <seconds> Sec".
QString completed_message(const QString& seconds);

/// `text` as one line that cannot drive a terminal: each control character (below U+0020,
/// U+007F, U+0080 to U+009F) written as \xNN, as the reader writes control bytes in the values
/// of its errors. For every line a run shows, whose names, cells and paths are the user's.
QString without_controls(const QString& text);

}  // namespace run
