/*
 * Works out what one drawing's samples say and writes it as a footnote under the rose.
 * resultantDirection and summarise fill a RoseSummary, which planRose extends with the calm limit
 * and share. formatMeasure and formatShort write its numbers, and footnoteText joins the parts
 * into sentences, leaving out each one that is unknown.
 */
#include "zephra/rose_summary.h"

#include <QStringList>
#include <cmath>

#include "zephra/errors.h"
#include "zephra/legend_labels.h"

namespace zephra {

std::optional<double> resultantDirection(const std::vector<double>& direction,
                                         const std::vector<double>& var) {
    // Checked before the loop, which indexes both arrays by the same i.
    if (direction.size() != var.size()) throw InvalidValueError(msg::kVarDirectionLength);
    double east = 0.0, north = 0.0, length = 0.0;
    for (std::size_t i = 0; i < var.size(); ++i) {
        const double v = var[i], d = direction[i];
        // NaN fails the comparison, so it is skipped together with zero and negative values.
        if (!(v > 0) || !std::isfinite(v) || !std::isfinite(d)) continue;
        // Compass degrees run clockwise from north, so sin gives the east part and cos the north
        // part: 90 degrees adds v fully east.
        const double rad = d * M_PI / 180.0;
        east += v * std::sin(rad);
        north += v * std::cos(rad);
        length += v;
    }
    // Rounding leaves a trace of opposite winds that cancel: a sum this small is none.
    if (!(std::hypot(east, north) > 1e-9 * length)) return std::nullopt;
    // atan2(east, north) keeps compass order: east 1 and north -1 give 135.
    const double deg = std::atan2(east, north) * 180.0 / M_PI;
    // A hair west of north turns into 360 itself when added to it: that is north, 0.
    const double bearing = deg < 0 ? deg + 360.0 : deg;
    // For example -1e-15 + 360 rounds to exactly 360.
    return bearing < 360.0 ? bearing : 0.0;
}

RoseSummary summarise(const std::vector<double>& var) {
    RoseSummary s;
    // Counts every value, non-finite ones too, while the mean uses only the finite ones and stays
    // NaN when there are none.
    s.samples = var.size();
    double sum = 0.0;
    std::size_t finite = 0;
    for (double v : var)
        if (std::isfinite(v)) {
            sum += v;
            ++finite;
        }
    if (finite > 0) s.mean = sum / static_cast<double>(finite);
    return s;
}

QString formatMeasure(double value) {
    if (!std::isfinite(value)) return QStringLiteral("-");
    const double size = std::abs(value);
    // 5.274 gives "5.27", 52.74 gives "52.7", 123.4 gives "123".
    const int decimals = size < 10 ? 2 : size < 100 ? 1 : 0;
    return QString::fromStdString(formatFixed(value, decimals));
}

QString formatShort(double value) {
    if (!std::isfinite(value)) return QString::fromStdString(formatFixed(value, 0));
    int decimals = 0;
    // Grows the decimals until the scaled value is whole: 2.25 fails at 2.25 and 22.5 and stops at
    // 225, giving 2. The tolerance is relative to large values.
    for (double scaled = std::abs(value); decimals < 6; ++decimals, scaled *= 10)
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(scaled, 1.0)) break;
    return QString::fromStdString(formatFixed(value, decimals));
}

QString footnoteText(const RoseSummary& summary, const FootnoteFacts& facts) {
    // No-break spaces keep a number with its units when the note wraps.
    const QChar keep(0x00A0);
    // The no-break space is joined on only when there are units, so empty units add nothing.
    const QString units = facts.units.isEmpty() ? QString() : keep + facts.units;
    QString text =
        QStringLiteral("%1 %2")
            .arg(summary.samples)
            .arg(summary.samples == 1 ? QStringLiteral("sample") : QStringLiteral("samples"));
    if (!facts.period.isEmpty()) text += QStringLiteral(" from ") + facts.period;
    if (facts.leftOut)
        text += *facts.leftOut == 0 ? QStringLiteral(", no rows left out")
                                    : QStringLiteral(", %1 %2 left out")
                                          .arg(*facts.leftOut)
                                          .arg(*facts.leftOut == 1 ? QStringLiteral("row")
                                                                   : QStringLiteral("rows"));
    QStringList measures;
    if (std::isfinite(summary.mean))
        measures << QStringLiteral("Mean ") + formatMeasure(summary.mean) + units;
    // Written only when both the limit and the share are set.
    if (summary.calmLimit && summary.calmShare)
        measures << QStringLiteral("calm (\u2264") + keep + formatShort(*summary.calmLimit) +
                        units + QStringLiteral(") ") +
                        QString::fromStdString(formatFixed(*summary.calmShare, 1)) + keep +
                        QLatin1Char('%');
    if (summary.resultant) {
        const double shown =
            summary.blowto ? std::fmod(*summary.resultant + 180.0, 360.0) : *summary.resultant;
        measures << QStringLiteral("resultant %1 %2\u00B0")
                        .arg(summary.blowto ? QStringLiteral("to") : QStringLiteral("from"))
                        .arg(std::fmod(std::round(shown), 360.0));
    }
    text += QStringLiteral(". ");
    if (!measures.isEmpty()) text += measures.join(QStringLiteral("; ")) + QStringLiteral(". ");
    text += summary.blowto ? QStringLiteral("Wedges show where the wind blows to.")
                           : QStringLiteral("Wedges show where the wind blows from.");
    return text;
}

}  // namespace zephra
