#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace chart {

class Artist;

/// What places an artist's device geometry: the plot box, the dpi, where a few probe points
/// land, and one value of the artist's own (how a line treats narrow gaps, say). A fixed
/// array, so that looking a view up allocates nothing.
using ViewKey = std::array<double, 18>;

/// What artists work out for one save and keep until its last strip is painted: a line's
/// reduction or a bar set's rectangles, for each view (projection, plot box, dpi) they are
/// drawn or measured in. The figure makes one for each save and hands it to the artists with
/// the drawing context; an artist keeps nothing between saves. Safe to share between threads.
class ArtistCache {
public:
    /// The value `owner` keeps under `key`, or null.
    template <class T>
    std::shared_ptr<const T> find(const Artist* owner, const ViewKey& key) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(owner);
        if (it == m_entries.end()) return nullptr;
        for (const Entry& e : it->second)
            if (e.first == key) return std::static_pointer_cast<const T>(e.second);
        return nullptr;
    }

    /// Keeps `value` for `owner` under `key` and returns it; when a value is kept there
    /// already (another thread made it meanwhile), that one stays and is returned.
    template <class T>
    std::shared_ptr<const T> keep(const Artist* owner, const ViewKey& key,
                                  std::shared_ptr<const T> value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Entry>& kept = m_entries[owner];
        for (const Entry& e : kept)
            if (e.first == key) return std::static_pointer_cast<const T>(e.second);
        kept.emplace_back(key, value);
        return value;
    }

private:
    using Entry = std::pair<ViewKey, std::shared_ptr<const void>>;
    mutable std::mutex m_mutex;
    std::unordered_map<const Artist*, std::vector<Entry>> m_entries;
};

}  // namespace chart
