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
        GroupedIndex index = withRoomFor(std::move(counts));
        index.place(index.firstFree(), forEach);
        return index;
    }

    // The same in steps, for a caller that counts the keys while it makes them: count() each
    // item's key, make the index withRoomFor() the counts, then place() the items, in the order
    // they were counted, from firstFree(). Items counted later can be placed at the same time
    // on another thread, from firstFree(the counts of the items before them).
    static std::vector<std::uint32_t> emptyCounts(std::size_t keys) {
        return std::vector<std::uint32_t>(keys + 1, 0);
    }
    static void count(std::vector<std::uint32_t>& counts, std::uint32_t key) { ++counts[key + 1]; }
    static GroupedIndex withRoomFor(std::vector<std::uint32_t> counts) {
        GroupedIndex index;
        index.at = std::move(counts);
        for (std::size_t key = 0; key + 1 < index.at.size(); ++key)
            index.at[key + 1] += index.at[key];
        index.items.resize(index.at.back());
        return index;
    }
    // Where each group's next item goes, after the items `before` counts.
    [[nodiscard]] std::vector<std::uint32_t>
    firstFree(const std::vector<std::uint32_t>* before = nullptr) const {
        std::vector<std::uint32_t> next(at.begin(), at.end() - 1);
        if (before)
            for (std::size_t key = 0; key < next.size(); ++key)
                next[key] += (*before)[key + 1];
        return next;
    }
    template <typename ForEach> void place(std::vector<std::uint32_t> next, ForEach&& forEach) {
        forEach([&](std::uint32_t key, std::uint32_t item) { items[next[key]++] = item; });
    }
};

} // namespace tovira::offline
