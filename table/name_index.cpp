/*
 * Maps names to positions in the order they were first added, and counts, per thread, every name
 * equality test the hash map makes.
 */
#include "table/name_index.h"

namespace table {
namespace {

thread_local std::size_t t_comparisons = 0;

}  // namespace

bool NameIndex::Same::operator()(const std::string& a, const std::string& b) const {
    ++t_comparisons;
    return a == b;
}

std::pair<std::size_t, bool> NameIndex::add(const std::string& name) {
    const auto [it, added] = m_positions.try_emplace(name, m_order.size());
    // Keys of an unordered_map stay in place across rehashes, so this pointer to the key stays
    // valid.
    if (added) m_order.push_back(&it->first);
    return {it->second, added};
}

std::optional<std::size_t> NameIndex::find(const std::string& name) const {
    const auto it = m_positions.find(name);
    if (it == m_positions.end()) return std::nullopt;
    return it->second;
}

std::size_t NameIndex::comparisons() {
    return t_comparisons;
}

}  // namespace table
