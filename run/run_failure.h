#pragma once

#include <QString>
#include <stdexcept>

namespace run {

/// Ends a run with a message for the message line ("Error!! ..."), shown as it stands.
class RunFailure : public std::runtime_error {
public:
    explicit RunFailure(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

/// Messages of the failures that end a run after its input was read.
namespace failure {
inline const QString kNoData = QStringLiteral("Error!! No data to plot");
inline const QString kNotDateTime = QStringLiteral("Error!! First column is not a date-time");
inline const QString kScatterColumns =
    QStringLiteral("Error!! Scatter needs at least two data columns");
inline const QString kWindRoseColumns =
    QStringLiteral("Error!! WindRose needs a direction column and a value column");
inline const QString kWindRoseUnavailable =
    QStringLiteral("Error!! WindRose charts are not available in this version");
inline const QString kDrawFailed = QStringLiteral("Error!! Could not draw the chart");
inline const QString kWriteFailed = QStringLiteral("Error!! Could not write the output file");
inline const QString kUnknownKind = QStringLiteral("Error!! Unknown plot type");
inline const QString kBadResolution =
    QStringLiteral("Error!! Resolution is not a whole number of dots per inch");
}  // namespace failure

}  // namespace run
