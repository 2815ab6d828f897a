#include "chart/style/color.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/errors.h"

namespace chart {

namespace {

struct Anchor {
    double pos, value;
};

// Piecewise-linear channel through ascending anchors.
double channel(const Anchor* a, int n, double t) {
    if (t <= a[0].pos) return a[0].value;
    for (int i = 1; i < n; ++i) {
        if (t <= a[i].pos) {
            const double f = (t - a[i - 1].pos) / (a[i].pos - a[i - 1].pos);
            return a[i - 1].value + f * (a[i].value - a[i - 1].value);
        }
    }
    return a[n - 1].value;
}

int hexDigit(QChar c) {
    const int u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

QColor parseColor(const QString& textIn) {
    const QString text = textIn.trimmed();
    if (text.size() == 1) {
        switch (text[0].unicode()) {
            case 'b':
                return QColor::fromRgbF(0, 0, 1);
            case 'g':
                return QColor::fromRgbF(0, 0.5, 0);
            case 'r':
                return QColor::fromRgbF(1, 0, 0);
            case 'c':
                return QColor::fromRgbF(0, 0.75, 0.75);
            case 'm':
                return QColor::fromRgbF(0.75, 0, 0.75);
            case 'y':
                return QColor::fromRgbF(0.75, 0.75, 0);
            case 'k':
                return QColor::fromRgbF(0, 0, 0);
            case 'w':
                return QColor::fromRgbF(1, 1, 1);
            default:
                break;
        }
    }
    if (text.startsWith('#') && (text.size() == 7 || text.size() == 9)) {
        int v[4] = {0, 0, 0, 255};
        bool ok = true;
        for (int i = 0; i < (text.size() - 1) / 2; ++i) {
            const int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
            ok = ok && hi >= 0 && lo >= 0;
            v[i] = hi * 16 + lo;
        }
        if (ok) return QColor(v[0], v[1], v[2], v[3]);
    }
    const QString lower = text.toLower();
    if (lower == QLatin1String("none")) return QColor(0, 0, 0, 0);
    // QColor's own "#..." forms put alpha first; only plain names go through it.
    if (!lower.isEmpty() && !lower.startsWith('#') && QColor::isValidColor(lower))
        return QColor(lower);
    throw OptionError("Invalid colour '" + textIn.toStdString() + "'");
}

QColor cycleColor(int i) {
    static const std::array<QRgb, 10> kCycle = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
                                                0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};
    const int n = static_cast<int>(kCycle.size());
    return QColor(kCycle[static_cast<std::size_t>(((i % n) + n) % n)]);
}

QColor jet(double t) {
    static const Anchor kRed[] = {{0, 0}, {0.35, 0}, {0.66, 1}, {0.89, 1}, {1, 0.5}};
    static const Anchor kGreen[] = {{0, 0}, {0.125, 0}, {0.375, 1}, {0.64, 1}, {0.91, 0}, {1, 0}};
    static const Anchor kBlue[] = {{0, 0.5}, {0.11, 1}, {0.34, 1}, {0.65, 0}, {1, 0}};
    if (!(t >= 0))  // NaN too
        t = 0;
    t = std::min(t, 1.0);
    return QColor::fromRgbF(channel(kRed, 5, t), channel(kGreen, 6, t), channel(kBlue, 5, t));
}

QColor withAlpha(QColor c, double alpha) {
    if (!(alpha >= 0)) alpha = 0;
    c.setAlphaF(c.alphaF() * std::min(alpha, 1.0));
    return c;
}

}  // namespace chart
