/*
 * Parses colour strings, supplies the series colour cycles and the jet colormap, and measures
 * colour differences in CIE Lab. Series colours start with the ten fixed cycle colours. Further
 * colours come from a Lab grid of candidates, each added in turn as the one farthest from all
 * colours chosen so far. That list is built once, on the first seriesColor() call. Lab conversion
 * assumes sRGB with the D65 white point and serves both the series picking and colorDistance().
 */
#include "chart/style/color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "chart/errors.h"

namespace chart {

namespace {

// A point of a piecewise-linear channel: at position pos in [0, 1] the channel equals value.
struct Anchor {
    double pos, value;
};

// Piecewise-linear channel through ascending anchors.
double channel(const Anchor* a, int n, double t) {
    // Below the first anchor and past the last, the end values hold.
    if (t <= a[0].pos) return a[0].value;
    for (int i = 1; i < n; ++i) {
        if (t <= a[i].pos) {
            // Between anchors at 0.35 (value 0) and 0.66 (value 1), t = 0.5 gives f ≈ 0.484 and so
            // a channel value of about 0.484.
            const double f = (t - a[i - 1].pos) / (a[i].pos - a[i - 1].pos);
            return a[i - 1].value + f * (a[i].value - a[i - 1].value);
        }
    }
    return a[n - 1].value;
}

// Value of one hex digit in either case, or -1 so the caller can reject the string.
int hexDigit(QChar c) {
    const int u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

QColor parseColor(const QString& textIn) {
    // Surrounding whitespace is ignored, but the error message quotes the text as given.
    const QString text = textIn.trimmed();
    // A single letter names one of eight basic colours; any other single character falls through
    // to the checks below.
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
    // Hex forms #RRGGBB and #RRGGBBAA, with alpha last; without it, alpha stays 255.
    if (text.startsWith('#') && (text.size() == 7 || text.size() == 9)) {
        int v[4] = {0, 0, 0, 255};
        bool ok = true;
        // Length 7 reads three digit pairs, length 9 reads four.
        for (int i = 0; i < (text.size() - 1) / 2; ++i) {
            const int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
            ok = ok && hi >= 0 && lo >= 0;
            // A pair with a bad digit is stored anyway. ok being false then leaves the hex result
            // unused, and the text goes on to the name checks.
            v[i] = hi * 16 + lo;
        }
        if (ok) return QColor(v[0], v[1], v[2], v[3]);
    }
    const QString lower = text.toLower();
    // "none", in any case, is fully transparent black.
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
    // The double modulo maps negative indices into range: i = -1 gives index 9.
    return QColor(kCycle[static_cast<std::size_t>(((i % n) + n) % n)]);
}

namespace {

struct Lab {
    double l, a, b;
};

// Undoes the sRGB transfer curve, giving linear light.
double linearised(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The Lab companding function, linear below the small threshold so its slope stays finite near 0.
double labF(double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double labFInverse(double f) {
    return f * f * f > 216.0 / 24389.0 ? f * f * f : (116.0 * f - 16.0) * 27.0 / 24389.0;
}

Lab toLab(const QColor& c) {
    // Linear RGB to XYZ, with X and Z divided by the white point so that white maps to L = 100, a
    // = b = 0.
    const double r = linearised(c.redF()), g = linearised(c.greenF()), b = linearised(c.blueF());
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// The sRGB colour of `lab`, or nothing when it lies outside the gamut.
std::optional<QColor> fromLab(const Lab& lab) {
    const double fy = (lab.l + 16.0) / 116.0;
    const double x = 0.95047 * labFInverse(fy + lab.a / 500.0);
    const double y = labFInverse(fy);
    const double z = 1.08883 * labFInverse(fy - lab.b / 200.0);
    // XYZ back to linear sRGB.
    const double lin[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z,
                           -0.9689 * x + 1.8758 * y + 0.0415 * z,
                           0.0557 * x - 0.2040 * y + 1.0570 * z};
    double rgb[3];
    for (int i = 0; i < 3; ++i) {
        // Beyond a tiny tolerance the colour is out of gamut. Values just inside it are clamped
        // before the transfer curve is applied.
        if (lin[i] < -1e-9 || lin[i] > 1.0 + 1e-9) return std::nullopt;
        const double c = std::clamp(lin[i], 0.0, 1.0);
        rgb[i] = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    }
    return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

double distance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// The ten cycle colours, then each further colour the candidate farthest from all chosen so
// far. Candidates are mid-light (they must show on white and under grid lines) and not grey.
std::vector<QColor> makeSeriesColors() {
    std::vector<QColor> out;
    std::vector<Lab> chosen;
    for (int i = 0; i < 10; ++i) {
        out.push_back(cycleColor(i));
        chosen.push_back(toLab(out.back()));
    }
    std::vector<std::pair<QColor, Lab>> candidates;
    // The grid runs L from 30 to 80 in steps of 5, and a and b from -90 to 90 in steps of 6.
    for (double l = 30; l <= 80; l += 5)
        for (double a = -90; a <= 90; a += 6)
            for (double b = -90; b <= 90; b += 6) {
                // Chroma under 25 is skipped, which keeps greys out.
                if (std::hypot(a, b) < 25) continue;
                if (auto c = fromLab({l, a, b})) {
                    const QColor rgb = QColor(c->rgb());  // as it is stored: 8 bits a channel
                    // Lab is recomputed from the rounded colour, so distances are measured on the
                    // colour actually returned.
                    candidates.push_back({rgb, toLab(rgb)});
                }
            }
    // nearest[k] holds candidate k's distance to the closest colour chosen so far.
    std::vector<double> nearest(candidates.size(), std::numeric_limits<double>::infinity());
    for (std::size_t k = 0; k < candidates.size(); ++k)
        for (const Lab& c : chosen)
            nearest[k] = std::min(nearest[k], distance(candidates[k].second, c));
    // Greedy farthest-point pick: each round takes the candidate with the largest nearest
    // distance, with ties going to the lowest index. It then lowers every candidate's nearest
    // distance against the new pick.
    while (static_cast<int>(out.size()) < kSeriesColors) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < candidates.size(); ++k)
            if (nearest[k] > nearest[best]) best = k;
        out.push_back(candidates[best].first);
        const Lab picked = candidates[best].second;
        for (std::size_t k = 0; k < candidates.size(); ++k)
            nearest[k] = std::min(nearest[k], distance(candidates[k].second, picked));
    }
    return out;
}

}  // namespace

QColor seriesColor(int i) {
    // Built on the first call only; the language makes initialising a function-local static
    // thread-safe.
    static const std::vector<QColor> kColors = makeSeriesColors();
    const int n = kSeriesColors;
    // Indices wrap in both directions, as in cycleColor.
    return kColors[static_cast<std::size_t>(((i % n) + n) % n)];
}

double colorDistance(const QColor& a, const QColor& b) {
    // Euclidean distance between the two colours in Lab.
    return distance(toLab(a), toLab(b));
}

QColor jet(double t) {
    static const Anchor kRed[] = {{0, 0}, {0.35, 0}, {0.66, 1}, {0.89, 1}, {1, 0.5}};
    static const Anchor kGreen[] = {{0, 0}, {0.125, 0}, {0.375, 1}, {0.64, 1}, {0.91, 0}, {1, 0}};
    static const Anchor kBlue[] = {{0, 0.5}, {0.11, 1}, {0.34, 1}, {0.65, 0}, {1, 0}};
    // NaN fails every comparison, so this test catches it along with negatives.
    if (!(t >= 0))  // NaN too
        t = 0;
    // With the test above, t lies in [0, 1], so out-of-range inputs take the end colours.
    t = std::min(t, 1.0);
    return QColor::fromRgbF(channel(kRed, 5, t), channel(kGreen, 6, t), channel(kBlue, 5, t));
}

QColor withAlpha(QColor c, double alpha) {
    // NaN or negative alpha counts as 0, and alpha above 1 counts as 1. The result scales the
    // colour's own alpha rather than replacing it: 0.5 on a colour at 0.5 gives 0.25.
    if (!(alpha >= 0)) alpha = 0;
    c.setAlphaF(c.alphaF() * std::min(alpha, 1.0));
    return c;
}

}  // namespace chart
