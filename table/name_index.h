#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace table {

/// Distinct names in the order they were first added, each with its position. A lookup costs
/// one hash and, but for collisions, one comparison of names, so that work over the columns
/// of a wide table stays linear in their number.
class NameIndex {
public:
    /// The position of `name`, added at the end when new; `second` is true when it was.
    std::pair<std::size_t, bool> add(const std::string& name);
    std::optional<std::size_t> find(const std::string& name) const;
    std::size_t size() const { return m_order.size(); }
    const std::string& name(std::size_t pos) const { return *m_order[pos]; }

    /// The comparisons of names that every index of the calling thread has made: the work of
    /// its lookups, for tests that check it grows linearly with the columns.
    static std::size_t comparisons();

private:
    struct Same {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::unordered_map<std::string, std::size_t, std::hash<std::string>, Same> m_positions;
    std::vector<const std::string*> m_order;  // keys of m_positions, which stay in place
};

}  // namespace table
