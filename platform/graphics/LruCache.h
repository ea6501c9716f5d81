/*
 * Keeps key-value pairs in a list ordered by last use, most recent first, with a hash map from
 * each key to its list node. Finding or reinserting a key splices its node to the front, and a new
 * key that overflows capacity evicts from the back. Hit and miss counts accumulate until clear.
 */
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace velomi {

// A fixed-capacity map that forgets the least recently used entry first.
template <typename Key, typename Value, typename Hash = std::hash<Key>> class LruCache {
public:
    explicit LruCache(std::size_t capacity)
        : m_capacity(capacity)
    {
    }

    // The cached value (now most recent), or nullptr.
    Value* find(const Key& key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end()) {
            ++m_misses;
            return nullptr;
        }
        ++m_hits;
        // Splicing moves the node without invalidating its iterator, so the index entry stays
        // valid.
        m_order.splice(m_order.begin(), m_order, it->second);
        return &it->second->second;
    }

    Value& insert(const Key& key, Value value)
    {
        if (const auto it = m_index.find(key); it != m_index.end()) {
            it->second->second = std::move(value);
            m_order.splice(m_order.begin(), m_order, it->second);
            return it->second->second;
        }
        m_order.emplace_front(key, std::move(value));
        m_index.emplace(key, m_order.begin());
        // A capacity of 0 never evicts. With capacity 2 holding a and b, inserting c drops the one
        // used least recently.
        while (m_order.size() > m_capacity && m_capacity > 0) {
            // The key is read from the node, so the index entry is erased before the node.
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        return m_order.front().second;
    }

    void clear()
    {
        m_order.clear();
        m_index.clear();
        m_hits = 0;
        m_misses = 0;
    }

    [[nodiscard]] std::size_t size() const { return m_order.size(); }
    [[nodiscard]] std::size_t hits() const { return m_hits; }
    [[nodiscard]] std::size_t misses() const { return m_misses; }

private:
    using Entry = std::pair<Key, Value>;

    std::size_t m_capacity = 0;
    std::list<Entry> m_order;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> m_index;
    std::size_t m_hits = 0;
    std::size_t m_misses = 0;
};

} // namespace velomi
