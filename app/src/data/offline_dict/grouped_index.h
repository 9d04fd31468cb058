#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovira::offline {

// Items grouped by a key below `keys`, each group in the order the items were visited; group k
// is items[at[k], at[k + 1]). `forEach(visit)` must call visit(key, item) the same way twice:
// a counting sort, one pass to count each group and one to place the items.
struct GroupedIndex {
    std::vector<std::uint32_t> items;
    std::vector<std::uint32_t> at;

    template <typename ForEach> static GroupedIndex build(std::size_t keys, ForEach&& forEach) {
        std::vector<std::uint32_t> counts = emptyCounts(keys);
        forEach([&](std::uint32_t key, std::uint32_t) { count(counts, key); });
        return place(std::move(counts), forEach);
    }

    // The same in two steps, for a caller that counts the keys while it makes them: count()
    // each item's key, then place() visits the items again in the same order.
    static std::vector<std::uint32_t> emptyCounts(std::size_t keys) {
        return std::vector<std::uint32_t>(keys + 1, 0);
    }
    static void count(std::vector<std::uint32_t>& counts, std::uint32_t key) { ++counts[key + 1]; }
    template <typename ForEach>
    static GroupedIndex place(std::vector<std::uint32_t> counts, ForEach&& forEach) {
        GroupedIndex index;
        index.at = std::move(counts);
        for (std::size_t key = 0; key + 1 < index.at.size(); ++key)
            index.at[key + 1] += index.at[key];
        index.items.resize(index.at.back());
        std::vector<std::uint32_t> next(index.at.begin(), index.at.end() - 1);
        forEach([&](std::uint32_t key, std::uint32_t item) { index.items[next[key]++] = item; });
        return index;
    }
};

} // namespace tovira::offline
