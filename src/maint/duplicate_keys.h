#pragma once
// The keys the duplicate check compares — posting date, subject and poster — of every message
// of a set, with its Flg. They are read in the file's own order and kept in the set's order,
// so that a million messages sorted by date are read page by page rather than a page per
// message; subjects and posters, which repeat, are kept once each.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace tobrin {

class Recordset;
class Progress;

class DuplicateKeys {
  public:
    // Reads the keys of the set's messages; `progress` lets the window repaint meanwhile.
    DuplicateKeys(const Recordset& set, Progress& progress);
    ~DuplicateKeys();
    DuplicateKeys(const DuplicateKeys&) = delete;
    DuplicateKeys& operator=(const DuplicateKeys&) = delete;

    // Places in the set's order, 0 to size() - 1.
    int64_t size() const;
    // False for a message deleted since the set was read: it has no key.
    bool present(int64_t place) const;
    int64_t row_id(int64_t place) const;
    bool flagged(int64_t place) const;
    // Whether the message at `place` repeats the key of the one at `previous` (-1: none, as
    // if its fields were empty): each field equal under text comparison, trailing spaces of
    // the subject and the poster left out, a Null field of `place` never equal.
    bool repeats(int64_t place, int64_t previous) const;
    // The subject and the poster without their trailing spaces, when they had some.
    std::optional<QString> cut_subject(int64_t place) const;
    std::optional<QString> cut_poster(int64_t place) const;

  private:
    struct Data;
    std::unique_ptr<Data> m;
};

}  // namespace tobrin
