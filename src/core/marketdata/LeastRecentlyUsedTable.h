#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace winnow {

// A table of values by name that keeps at most a given number of entries, and at most a
// given total cost when the entries have one, by dropping the entry used longest ago. Every
// find counts as a use. Plain value semantics: a copy is an independent table.
template <typename Value> class LeastRecentlyUsedTable {
public:
    explicit LeastRecentlyUsedTable(std::size_t maximumEntries, std::size_t maximumCost = SIZE_MAX)
        : m_maximumEntries(std::max<std::size_t>(maximumEntries, 1))
        , m_maximumCost(maximumCost) {}

    // The value stored under key, or nullptr. The pointer stays valid until the next insert
    // or erase.
    Value *find(const std::string &key) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return nullptr;
        found->second.lastUse = ++m_clock;
        return &found->second.value;
    }

    // Stores value under key, replacing what was there, then drops the entries used longest
    // ago while the table holds too many or costs too much. A value that alone costs more
    // than the table may hold is not stored.
    void insert(const std::string &key, Value value, std::size_t cost = 0) {
        erase(key);
        if (cost > m_maximumCost)
            return;
        m_entries.insert_or_assign(key, Entry{std::move(value), ++m_clock, cost});
        m_cost += cost;
        while (m_entries.size() > m_maximumEntries || m_cost > m_maximumCost)
            dropLeastRecentlyUsed();
    }

    void erase(const std::string &key) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return;
        m_cost -= found->second.cost;
        m_entries.erase(found);
    }

    void clear() {
        m_entries.clear();
        m_cost = 0;
    }

    std::size_t size() const { return m_entries.size(); }
    std::size_t cost() const { return m_cost; }
    bool contains(const std::string &key) const { return m_entries.count(key) != 0; }

private:
    struct Entry {
        Value value;
        std::uint64_t lastUse = 0;
        std::size_t cost = 0;
    };

    // A scan for the oldest entry: drops are rare (a run over more files than the table
    // holds), finds are not, so finds stay cheap and a drop costs one pass.
    void dropLeastRecentlyUsed() {
        auto oldest = m_entries.begin();
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (entry->second.lastUse < oldest->second.lastUse)
                oldest = entry;
        }
        m_cost -= oldest->second.cost;
        m_entries.erase(oldest);
    }

    std::unordered_map<std::string, Entry> m_entries;
    std::size_t m_maximumEntries;
    std::size_t m_maximumCost;
    std::size_t m_cost = 0;
    std::uint64_t m_clock = 0;
};

} // namespace winnow
