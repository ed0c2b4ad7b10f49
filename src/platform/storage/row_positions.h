#pragma once
// The row ids of a dynaset in its order, with rows deleted since the opening marked
// rather than removed, so that positions of the other rows and bookmarks stay valid and
// deleting a whole set one row at a time stays linear. The ids may be shared with other
// sets of the same query; a set that appends copies them first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tobrin::storage {

class RowPositions {
  public:
    RowPositions() : m_ids(std::make_shared<std::vector<int64_t>>()) {}
    explicit RowPositions(std::shared_ptr<std::vector<int64_t>> ids) : m_ids(std::move(ids)) {}

    int64_t size() const { return static_cast<int64_t>(m_ids->size()); }  // deleted included
    int64_t live_count() const { return size() - m_deleted_count; }
    int64_t id(int64_t index) const { return (*m_ids)[index]; }
    bool is_deleted(int64_t index) const;

    void append(int64_t id);
    void mark_deleted(int64_t index);

    // The first live index at or after `from` (size() when none), at or before (−1).
    int64_t next_live(int64_t from) const;
    int64_t previous_live(int64_t from) const;
    // Live rows before index: the 0-based position of a live row.
    int64_t rank(int64_t index) const;
    // The index of the live row at 0-based position; −1 when out of range.
    int64_t select(int64_t position) const;
    // The index holding id (deleted or not), −1 when absent; looks near `hint` first.
    int64_t find(int64_t id, int64_t hint = 0) const;

    // Bytes held for the ids and the deletion marks.
    size_t memory_bytes() const;

  private:
    static constexpr int64_t block_bits = 4096;  // rows per deletion counter
    std::shared_ptr<std::vector<int64_t>> m_ids;
    std::vector<uint64_t> m_deleted;        // one bit per row, allocated at the first delete
    std::vector<uint32_t> m_block_deleted;  // deleted rows per block
    int64_t m_deleted_count = 0;
};

}  // namespace tobrin::storage
