/*
 * Runs read_text_file_parts on a thread of its own and passes the parts to the caller through a
 * deque guarded by one mutex. The Queue pushes each part, shaped first when there is a shaper,
 * together with any restart, then End or Failed. next() waits on the condition variable until an
 * item is there. The destructor raises m_stopped under the same mutex, so the next part taken
 * tells the decoding to stop, and then it joins the thread.
 */
#include "platform/text_file_reader.h"

namespace tobrin {

// What the reading thread decodes, queued for the one waiting.
class TextFileReader::Queue final : public TextParts {
  public:
    explicit Queue(TextFileReader& reader) : m_reader(reader) {}
    bool take_part(QString part) override {
        // Shaped here, on the reading thread and outside the lock, before the part is queued.
        if (m_reader.m_shaper) part = m_reader.m_shaper->shape(std::move(part));
        m_reader.push({Next::Part, std::move(part)});
        const std::lock_guard lock(m_reader.m_mutex);
        // Read under the lock after the push: false here makes the decoding loop stop reading.
        return !m_reader.m_stopped;
    }
    void restart() override {
        if (m_reader.m_shaper) m_reader.m_shaper->restart();
        m_reader.push({Next::Restart, QString()});
    }

  private:
    TextFileReader& m_reader;
};

TextFileReader::TextFileReader(const QString& path, qsizetype part_chars, LineEnds ends,
                               PartShaper* shaper)
    : m_shaper(shaper) {
    m_thread = std::thread([this, path, part_chars, ends] {
        Queue queue(*this);
        QString reason;
        const bool read = read_text_file_parts(path, queue, part_chars, ends, &reason);
        {
            const std::lock_guard lock(m_mutex);
            // Stored before End or Failed is pushed, so a caller whose next() answers Failed then
            // finds the reason in reason().
            m_reason = reason;
        }
        push({read ? Next::End : Next::Failed, QString()});
    });
}

TextFileReader::~TextFileReader() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_thread.join();
}

void TextFileReader::push(Item item) {
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
    }
    m_ready.notify_one();
}

TextFileReader::Next TextFileReader::next(QString* part) {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return !m_items.empty(); });
    Item item = std::move(m_items.front());
    m_items.pop_front();
    // The end stays, should it be asked for again.
    if (item.kind == Next::End || item.kind == Next::Failed) m_items.push_front(item);
    if (part) *part = std::move(item.part);
    return item.kind;
}

QString TextFileReader::reason() const {
    const std::lock_guard lock(m_mutex);
    return m_reason;
}

}  // namespace tobrin
