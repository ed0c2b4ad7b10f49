/*
 * Keeps a dynaset's row ids in order, possibly shared with other sets, and copies them before an
 * append. Deletions are a bitmap of 64 rows per word, allocated at the first delete. A
 * per-4096-row count of deletions lets rank and select skip whole blocks. A zero m_deleted_count
 * short-circuits every query.
 */
#include "platform/storage/row_positions.h"

#include <algorithm>
#include <bit>

namespace tobrin::storage {

bool RowPositions::is_deleted(int64_t index) const {
    if (m_deleted_count == 0) return false;
    // Index 130 reads word 2, bit 2.
    return (m_deleted[index >> 6] >> (index & 63)) & 1;
}

void RowPositions::append(int64_t id) {
    // Copy on write: sets sharing the vector keep their ids unchanged.
    if (m_ids.use_count() > 1) m_ids = std::make_shared<std::vector<int64_t>>(*m_ids);
    m_ids->push_back(id);
    // Before any delete, the bitmap stays empty and needs no growth.
    if (!m_deleted.empty()) {
        m_deleted.resize((m_ids->size() + 63) / 64, 0);
        m_block_deleted.resize((m_ids->size() + block_bits - 1) / block_bits, 0);
    }
}

void RowPositions::mark_deleted(int64_t index) {
    // Marking twice would over-count the block and total counts.
    if (is_deleted(index)) return;
    if (m_deleted.empty()) {
        m_deleted.assign((m_ids->size() + 63) / 64, 0);
        m_block_deleted.assign((m_ids->size() + block_bits - 1) / block_bits, 0);
    }
    m_deleted[index >> 6] |= uint64_t(1) << (index & 63);
    ++m_block_deleted[index / block_bits];
    ++m_deleted_count;
}

int64_t RowPositions::next_live(int64_t from) const {
    const int64_t n = size();
    if (from < 0) from = 0;
    if (m_deleted_count == 0) return std::min(from, n);
    while (from < n) {
        // Skip whole words of deleted rows at once.
        const uint64_t live = ~m_deleted[from >> 6] >> (from & 63);
        if (live != 0) {
            const int64_t found = from + std::countr_zero(live);
            // Bits past size() in the last word are unset and read as live, hence the clamp.
            return std::min(found, n);
        }
        // From 70 this jumps to 128, the next word's start.
        from = (from | 63) + 1;
    }
    return n;
}

int64_t RowPositions::previous_live(int64_t from) const {
    // With no rows this gives −1 and the loop is skipped.
    if (from >= size()) from = size() - 1;
    if (m_deleted_count == 0) return from;
    while (from >= 0) {
        const int shift = 63 - static_cast<int>(from & 63);
        // The left shift puts `from` at bit 63, so countl_zero is the distance back to the nearest
        // live row.
        const uint64_t live = ~m_deleted[from >> 6] << shift;
        if (live != 0) return from - std::countl_zero(live);
        // From 70 this moves to 63, the previous word's last bit.
        from = (from & ~int64_t(63)) - 1;
    }
    return -1;
}

int64_t RowPositions::rank(int64_t index) const {
    if (m_deleted_count == 0) return index;
    int64_t deleted = 0;
    const int64_t block = index / block_bits;
    // Index 4100 adds block 0's count, then bits 0 to 3 of word 64.
    for (int64_t b = 0; b < block; ++b) deleted += m_block_deleted[b];
    for (int64_t word = block * block_bits / 64; word < index / 64; ++word)
        deleted += std::popcount(m_deleted[word]);
    if (index & 63)
        deleted += std::popcount(m_deleted[index / 64] & ((uint64_t(1) << (index & 63)) - 1));
    return index - deleted;
}

int64_t RowPositions::select(int64_t position) const {
    if (position < 0 || position >= live_count()) return -1;
    if (m_deleted_count == 0) return position;
    int64_t remaining = position;
    int64_t block = 0;
    const int64_t blocks = static_cast<int64_t>(m_block_deleted.size());
    for (; block < blocks; ++block) {
        // The last block may hold fewer than block_bits rows.
        const int64_t rows = std::min(block_bits, size() - block * block_bits);
        const int64_t live = rows - m_block_deleted[block];
        if (remaining < live) break;
        remaining -= live;
    }
    int64_t index = block * block_bits;
    for (;;) {
        index = next_live(index);
        if (remaining == 0) return index;
        --remaining;
        ++index;
    }
}

int64_t RowPositions::find(int64_t id, int64_t hint) const {
    const int64_t n = size();
    if (n == 0) return -1;
    hint = std::clamp<int64_t>(hint, 0, n - 1);
    const auto begin = m_ids->begin();
    // Searches from the hint to the end, then wraps to the start.
    if (auto it = std::find(begin + hint, m_ids->end(), id); it != m_ids->end()) return it - begin;
    if (auto it = std::find(begin, begin + hint, id); it != begin + hint) return it - begin;
    return -1;
}

size_t RowPositions::memory_bytes() const {
    return m_ids->capacity() * sizeof(int64_t) + m_deleted.capacity() * sizeof(uint64_t) +
           m_block_deleted.capacity() * sizeof(uint32_t);
}

}  // namespace tobrin::storage
