#include "numeric/box_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace numeric {
namespace {

// Below this many values a copy and nth_element is quickest; above it the order statistics
// come from counting passes over the values, which neither copy nor reorder them.
constexpr std::size_t kSelectByCounting = std::size_t{1} << 14;
constexpr int kBucketBits = 16;
// A bucket holding more values than this is counted again on its own range instead of copied.
constexpr std::size_t kGatherLimit = std::size_t{1} << 16;

// Order-preserving map of non-NaN doubles onto unsigned integers (-0 sorts just below +0).
std::uint64_t orderKey(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return (u >> 63) != 0 ? ~u : u | (std::uint64_t{1} << 63);
}

double fromOrderKey(std::uint64_t k) {
    const std::uint64_t u = (k >> 63) != 0 ? k & ~(std::uint64_t{1} << 63) : ~k;
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

int bitWidth(std::uint64_t v) {
    int w = 0;
    while (v != 0) {
        v >>= 1;
        ++w;
    }
    return w;
}

// The ranks 0-based in ascending order of the non-NaN values; what quantile() reads.
struct OrderStats {
    std::vector<std::size_t> ranks;  // ascending, distinct
    std::vector<double> values;      // values[i] is the value of rank ranks[i]

    double at(std::size_t rank) const {
        const auto it = std::lower_bound(ranks.begin(), ranks.end(), rank);
        return values[static_cast<std::size_t>(it - ranks.begin())];
    }
};

// Interpolates quantile p between the order statistics at floor(pos) and floor(pos) + 1,
// pos = p * (n - 1).
double quantile(const OrderStats& os, std::size_t n, double p) {
    const double pos = p * static_cast<double>(n - 1);
    const auto i = static_cast<std::size_t>(std::floor(pos));
    const double frac = pos - static_cast<double>(i);
    const double a = os.at(i);
    if (frac == 0.0 || i + 1 >= n) return a;
    const double b = os.at(i + 1);
    if (a == b) return a;
    // Values near the double limit on both sides of 0 are further apart than a double holds.
    const double gap = b - a;
    return std::isfinite(gap) ? a + gap * frac : a * (1.0 - frac) + b * frac;
}

std::vector<std::size_t> quartileRanks(std::size_t n) {
    std::vector<std::size_t> ks;
    for (double p : {0.25, 0.5, 0.75}) {
        const double pos = p * static_cast<double>(n - 1);
        const auto i = static_cast<std::size_t>(std::floor(pos));
        ks.push_back(i);
        if (i + 1 < n) ks.push_back(i + 1);
    }
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    return ks;
}

// Picks the ranks from a copy: nth_element for each, each one only over what lies above the
// previous rank.
void selectByCopy(const std::vector<double>& values, std::size_t n, OrderStats& os) {
    std::vector<double> v;
    v.reserve(n);
    for (double x : values)
        if (!std::isnan(x)) v.push_back(x);
    std::size_t lo = 0;
    for (std::size_t k : os.ranks) {
        std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(lo),
                         v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        os.values.push_back(v[k]);
        lo = k + 1;
    }
}

// Picks the ranks by counting: the key range is cut into 2^16 buckets and the values are
// counted per bucket, which tells the bucket of each rank. A bucket of a single key is the
// value itself; a small bucket is copied out and searched with nth_element; a large one has
// its own range cut and counted again, so heavily tied or clustered data stays linear.
void selectByCounting(const std::vector<double>& values, std::uint64_t minKey, std::uint64_t maxKey,
                      OrderStats& os) {
    struct Range {
        std::uint64_t lo, hi;            // keys, inclusive
        std::size_t below;               // values with a key under lo
        std::vector<std::size_t> which;  // indices into os.ranks
    };
    os.values.assign(os.ranks.size(), 0.0);
    std::vector<std::size_t> all(os.ranks.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    std::vector<Range> todo{{minKey, maxKey, 0, std::move(all)}};
    std::vector<std::uint32_t> counts;
    while (!todo.empty()) {
        const Range r = std::move(todo.back());
        todo.pop_back();
        const std::uint64_t span = r.hi - r.lo;
        const int shift = std::max(0, bitWidth(span) - kBucketBits);
        const std::size_t buckets = static_cast<std::size_t>(span >> shift) + 1;
        counts.assign(buckets, 0);
        for (double x : values) {
            if (std::isnan(x)) continue;
            const std::uint64_t d = orderKey(x) - r.lo;  // wraps above span when under lo
            if (d <= span) ++counts[static_cast<std::size_t>(d >> shift)];
        }
        // Each rank's bucket, and the ranks grouped by bucket.
        struct Group {
            std::size_t bucket, below;
            std::vector<std::size_t> which;
        };
        std::vector<Group> groups;
        std::size_t b = 0, below = r.below;
        for (std::size_t w : r.which) {
            const std::size_t rank = os.ranks[w];
            while (below + counts[b] <= rank) below += counts[b++];
            if (groups.empty() || groups.back().bucket != b) groups.push_back({b, below, {}});
            groups.back().which.push_back(w);
        }
        std::vector<std::int32_t> slotOf;  // bucket -> gathered slot, or -1
        std::vector<std::vector<double>> slots;
        std::vector<const Group*> slotGroup;
        for (const Group& g : groups) {
            const std::uint64_t bucketLo = r.lo + (static_cast<std::uint64_t>(g.bucket) << shift);
            if (shift == 0) {
                for (std::size_t w : g.which) os.values[w] = fromOrderKey(bucketLo);
            } else if (counts[g.bucket] > kGatherLimit) {
                const std::uint64_t bucketHi = bucketLo + ((std::uint64_t{1} << shift) - 1);
                todo.push_back({bucketLo, std::min(bucketHi, r.hi), g.below, g.which});
            } else {
                if (slotOf.empty()) slotOf.assign(buckets, -1);
                slotOf[g.bucket] = static_cast<std::int32_t>(slots.size());
                slots.emplace_back();
                slots.back().reserve(counts[g.bucket]);
                slotGroup.push_back(&g);
            }
        }
        if (slots.empty()) continue;
        for (double x : values) {
            if (std::isnan(x)) continue;
            const std::uint64_t d = orderKey(x) - r.lo;
            if (d > span) continue;
            const std::int32_t s = slotOf[static_cast<std::size_t>(d >> shift)];
            if (s >= 0) slots[static_cast<std::size_t>(s)].push_back(x);
        }
        for (std::size_t s = 0; s < slots.size(); ++s) {
            std::vector<double>& v = slots[s];
            std::size_t lo = 0;
            for (std::size_t w : slotGroup[s]->which) {
                const std::size_t k = os.ranks[w] - slotGroup[s]->below;
                std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(lo),
                                 v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
                os.values[w] = v[k];
                lo = k + 1;
            }
        }
    }
}

// The lowest and highest value within [lowFence, highFence] (NaN is never within), and how
// many are; without branches, as the values fall either way at random.
std::size_t whiskerSpan(const std::vector<double>& values, double lowFence, double highFence,
                        double& lo, double& hi) {
    double l = lo, h = hi;
    std::size_t inside = 0;
    for (double x : values) {
        const bool in = (x >= lowFence) & (x <= highFence);
        l = (in & (x < l)) ? x : l;
        h = (in & (h < x)) ? x : h;
        inside += in;
    }
    lo = l;
    hi = h;
    return inside;
}

}  // namespace

BoxStats boxStats(const std::vector<double>& values) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t n = 0;
    double sum = 0.0;
    bool allFinite = true;
    std::uint64_t minKey = ~std::uint64_t{0}, maxKey = 0;
    for (double x : values) {
        if (std::isnan(x)) continue;
        ++n;
        sum += x;
        allFinite = allFinite && std::isfinite(x);
        const std::uint64_t k = orderKey(x);
        minKey = std::min(minKey, k);
        maxKey = std::max(maxKey, k);
    }
    if (n == 0) return {nan, nan, nan, nan, nan, nan, {}, 0};

    OrderStats os;
    os.ranks = quartileRanks(n);
    if (n < kSelectByCounting)
        selectByCopy(values, n, os);
    else
        selectByCounting(values, minKey, maxKey, os);

    BoxStats s;
    s.count = n;
    s.q1 = quantile(os, n, 0.25);
    s.median = quantile(os, n, 0.5);
    s.q3 = quantile(os, n, 0.75);
    const double dn = static_cast<double>(n);
    if (std::isfinite(sum) || !allFinite) {
        s.mean = sum / dn;
    } else {
        // The plain sum overflowed on finite values near the double limit; scale first.
        sum = 0.0;
        for (double x : values)
            if (!std::isnan(x)) sum += x / dn;
        s.mean = sum;
    }

    const double iqr = s.q3 - s.q1;
    const double lowFence = s.q1 - 1.5 * iqr;
    const double highFence = s.q3 + 1.5 * iqr;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    bool any = false;
    if (!std::isnan(iqr)) {
        // The whiskers first, in registers; the outliers, usually few, in a pass of their own.
        const std::size_t inside = whiskerSpan(values, lowFence, highFence, lo, hi);
        any = inside > 0;
        if (inside < n) {
            s.outliers.reserve(n - inside);
            for (double x : values)
                if (x < lowFence || x > highFence) s.outliers.push_back(x);
        }
    }
    if (any) {
        s.whiskerLow = lo;
        s.whiskerHigh = hi;
        std::sort(s.outliers.begin(), s.outliers.end());
    } else {
        // Infinite quartiles leave no usable fence: whiskers end at the box, nothing is an outlier.
        s.whiskerLow = s.q1;
        s.whiskerHigh = s.q3;
        s.outliers.clear();
    }
    return s;
}

}  // namespace numeric
