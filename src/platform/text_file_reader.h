#pragma once
// A text file read on a thread of its own, handed over in parts: the one who waits for it can
// put the start of a long text to use while the rest is still being read and decoded.
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/text_file.h"

namespace tobrin {

// Reshapes the parts of a text on the reading thread, while they are fresh in its cache,
// before they are handed over.
class PartShaper {
  public:
    virtual ~PartShaper() = default;
    virtual QString shape(QString part) = 0;
    // The text starts again from its beginning.
    virtual void restart() = 0;
};

class TextFileReader {
  public:
    // Starts reading the file at path as read_text_file_parts does, each part reshaped by
    // `shaper` (when given) on the reading thread: the shaper must outlive the reader and is
    // not to be touched by others until next() answers End or Failed.
    TextFileReader(const QString& path, qsizetype part_chars, LineEnds ends = LineEnds::Keep,
                   PartShaper* shaper = nullptr);
    // Stops the reading (what is not read yet is left) and waits for the thread.
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    enum class Next {
        Part,     // *part holds the next part of the text
        Restart,  // the parts given so far are void: the text starts again with the next part
        End,      // the whole text was given
        Failed,   // the file could not be read; reason() says why
    };
    // Waits for what comes next.
    Next next(QString* part);
    // The system's words for why the file could not be read.
    QString reason() const;

  private:
    struct Item {
        Next kind;
        QString part;
    };
    class Queue;
    void push(Item item);

    PartShaper* m_shaper;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Item> m_items;
    bool m_stopped = false;  // the one waiting wants no more
    QString m_reason;
    std::thread m_thread;
};

}  // namespace tobrin
