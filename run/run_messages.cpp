/*
 * Keeps the text of every run message in one table that the Message enum indexes directly, with a
 * compile-time check that the table and the enum agree. Whether a message is a failure comes from
 * its "Error!! " prefix, and request errors come from a fixed set of messages. The success line
 * fills in its "%1", and without_controls escapes control characters in user text before it is
 * shown.
 */
#include "run/run_messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace run {
namespace {

// The entries must follow the enum's order exactly, so a new message's text goes in at its enum
// position; otherwise the static_assert below stops the build.
constexpr std::array<std::pair<Message, const char*>, 28> kTexts{{
    {Message::ImgFolderMissing, "Error!! 'img' folder missing"},
    {Message::LogoMissing, "Error!! 'HELMARA_logo_plot.png' file missing in the 'img' folder"},
    {Message::IconMissing, "Error!! 'M_logo.png' file missing in the 'img' folder"},
    {Message::ArrowMissing, "Error!! 'DropDown_logo.png' file missing in the 'img' folder"},
    {Message::Started, "Processing Started"},
    {Message::FileNotFound, "Error!! File Not Found"},
    {Message::YMinNotNumber, "Error!! Y-min is not a numerical value"},
    {Message::YMaxNotNumber, "Error!! Y-max is not a numerical value"},
    {Message::UnknownKind, "Error!! Unknown plot type"},
    {Message::BadResolution, "Error!! Resolution is not a whole number of dots per inch"},
    {Message::BadSize, "Error!! Figure size is not a whole number of inches from 1 to 20"},
    {Message::UnknownFormat, "Error!! Unknown output format"},
    {Message::OutputIsInput, "Error!! An output would overwrite an input file"},
    {Message::OutputsOneFile, "Error!! The image and the table would be one file"},
    {Message::UnknownColumn, "Error!! Unknown column"},
    {Message::Reading, "Reading the input file"},
    {Message::InvalidInput, "Error!! Invalid input file"},
    {Message::InputChanged, "Error!! The input file changed while it was read"},
    {Message::Processing, "Processing the input file"},
    {Message::Plotting, "Plotting the data"},
    {Message::NotDateTime, "Error!! First column is not a date-time"},
    {Message::NoData, "Error!! No data to plot"},
    {Message::ScatterColumns, "Error!! Scatter needs at least two data columns"},
    {Message::WindRoseColumns, "Error!! WindRose needs a direction column and a value column"},
    {Message::DrawFailed, "Error!! Could not draw the chart"},
    {Message::OutOfMemory, "Error!! Not enough memory for this chart"},
    {Message::WriteFailed, "Error!! Could not write the output file"},
    {Message::Completed, "Successfully Completed:  Time Taken = %1 Sec"},
}};

// message_text indexes the table by the enum.
constexpr bool inEnumOrder() {
    // Each entry's enum value must equal its index in the table.
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (static_cast<std::size_t>(kTexts[i].first) != i) return false;
    // Completed must also be the last enumerator, so no enum value can index past the table's end.
    return static_cast<std::size_t>(Message::Completed) + 1 == kTexts.size();
}
static_assert(inEnumOrder());

}  // namespace

QString message_text(Message message) {
    // A plain index with no search, correct only because inEnumOrder holds.
    return QString::fromUtf8(kTexts[static_cast<std::size_t>(message)].second);
}

bool is_failure(Message message) {
    // The text alone decides this, so a new message whose text starts with "Error!! " ends runs;
    // "Processing Started" and "Reading the input file" do not.
    return message_text(message).startsWith(QLatin1String("Error!! "));
}

bool is_request_error(Message message) {
    // FileNotFound is checked before reading too, but it is not listed, so it does not count as a
    // request error.
    switch (message) {
        case Message::YMinNotNumber:
        case Message::YMaxNotNumber:
        case Message::UnknownKind:
        case Message::BadResolution:
        case Message::BadSize:
        case Message::UnknownFormat:
        case Message::OutputIsInput:
        case Message::OutputsOneFile:
        case Message::UnknownColumn:
            return true;
        default:
            return false;
    }
}

QString completed_message(const QString& seconds) {
    // For example, "2.0" gives "Successfully Completed:  Time Taken = 2.0 Sec".
    return message_text(Message::Completed).arg(seconds);
}

QString without_controls(const QString& text) {
    const auto control = [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
    };
    // Text with nothing to escape is returned as it is.
    if (std::none_of(text.begin(), text.end(), control)) return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Uppercase hex padded to two digits: a tab (U+0009) becomes "\x09", and U+009B becomes
        // "\x9B".
        if (control(c))
            out += QStringLiteral("\\x") +
                   QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

}  // namespace run
