// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace winnow {

// A table of values by name that keeps at most a given number of entries, and at most a
// given total cost when the entries have one, by dropping the entry used longest ago. Every
// find counts as a use. The entries stand in a list from the most to the least recently
// used, with a map from each name to its place, so a find, an insert and a drop each take
// constant time however full the table is. Plain value semantics: a copy is an independent
// table.
template <typename Value> class LeastRecentlyUsedTable {
public:
    explicit LeastRecentlyUsedTable(std::size_t maximumEntries, std::size_t maximumCost = SIZE_MAX)
        : m_maximumEntries(std::max<std::size_t>(maximumEntries, 1))
        , m_maximumCost(maximumCost) {}

    LeastRecentlyUsedTable(const LeastRecentlyUsedTable &other)
        : m_entries(other.m_entries)
        , m_maximumEntries(other.m_maximumEntries)
        , m_maximumCost(other.m_maximumCost)
        , m_cost(other.m_cost) {
        reindex();
    }
    LeastRecentlyUsedTable &operator=(const LeastRecentlyUsedTable &other) {
        if (this != &other) {
            m_entries = other.m_entries;
            m_maximumEntries = other.m_maximumEntries;
            m_maximumCost = other.m_maximumCost;
            m_cost = other.m_cost;
            reindex();
        }
        return *this;
    }
    LeastRecentlyUsedTable(LeastRecentlyUsedTable &&) noexcept = default;
    LeastRecentlyUsedTable &operator=(LeastRecentlyUsedTable &&) noexcept = default;

    // The value stored under key, or nullptr. The pointer stays valid until the entry is
    // erased or dropped.
    Value *find(const std::string &key) {
        const auto found = m_places.find(key);
        if (found == m_places.end())
            return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return &found->second->value;
    }

    // Stores value under key, replacing what was there, then drops the entries used longest
    // ago while the table holds too many or costs too much. A value that alone costs more
    // than the table may hold is not stored.
    void insert(const std::string &key, Value value, std::size_t cost = 0) {
        erase(key);
        if (cost > m_maximumCost)
            return;
        m_entries.push_front(Entry{key, std::move(value), cost});
        m_places.emplace(key, m_entries.begin());
        m_cost += cost;
        while (m_entries.size() > m_maximumEntries || m_cost > m_maximumCost)
            dropLeastRecentlyUsed();
    }

    void erase(const std::string &key) {
        const auto found = m_places.find(key);
        if (found == m_places.end())
            return;
        m_cost -= found->second->cost;
        m_entries.erase(found->second);
        m_places.erase(found);
    }

    void clear() {
        m_places.clear();
        m_entries.clear();
        m_cost = 0;
    }

    std::size_t size() const { return m_entries.size(); }
    std::size_t cost() const { return m_cost; }
    bool contains(const std::string &key) const { return m_places.count(key) != 0; }

private:
    struct Entry {
        std::string key;
        Value value;
        std::size_t cost = 0;
    };
    using Place = typename std::list<Entry>::iterator;

    void dropLeastRecentlyUsed() {
        const Entry &oldest = m_entries.back();
        m_cost -= oldest.cost;
        m_places.erase(oldest.key);
        m_entries.pop_back();
    }

    void reindex() {
        m_places.clear();
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
            m_places.emplace(entry->key, entry);
    }

    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string, Place> m_places;
    std::size_t m_maximumEntries;
    std::size_t m_maximumCost;
    std::size_t m_cost = 0;
};

} // namespace winnow
