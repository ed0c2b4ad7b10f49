#include "jet/mdb_jet_reader.h"

#include <fcntl.h>
#include <mdbtools.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/storage/database_file.h"

namespace tobrin::jet {

namespace {

EngineError not_jet(const QString& path) {
    return EngineError(error_number::not_a_database,
                       QStringLiteral("旧形式のデータベースとして読めません。(%1)")
                           .arg(QDir::toNativeSeparators(path)));
}

JetType type_of(const MdbColumn& column) {
    switch (column.col_type) {
        case MDB_BOOL:
            return JetType::Boolean;
        case MDB_BYTE:
            return JetType::Byte;
        case MDB_INT:
            return JetType::Integer;
        case MDB_LONGINT:
            return column.is_long_auto ? JetType::Counter : JetType::Long;
        case MDB_MONEY:
            return JetType::Currency;
        case MDB_FLOAT:
            return JetType::Single;
        case MDB_DOUBLE:
            return JetType::Double;
        case MDB_DATETIME:
            return JetType::DateTime;
        case MDB_TEXT:
            return JetType::Text;
        case MDB_MEMO:
            return JetType::Memo;
        default:
            return JetType::Other;
    }
}

template <typename T>
T read_le(const unsigned char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return qFromLittleEndian(value);
}

// Days since 1899/12/30; before it the whole days count back while the fraction is still
// the time of day.
QDateTime date_from_days(double days) {
    const double whole = std::trunc(days);
    int64_t ms = std::llround(std::fabs(days - whole) * 86'400'000.0);
    int64_t day = static_cast<int64_t>(whole);
    if (ms >= 86'400'000) {
        ms -= 86'400'000;
        day += days < 0 ? -1 : 1;
    }
    const QDateTime zero = make_date(1899, 12, 30);
    return zero.addDays(day).addMSecs(ms);
}

QString library_text(MdbHandle* mdb, int start, int type, int size) {
    char* text = mdb_col_to_string(mdb, mdb->pg_buf, start, type, size);
    if (!text) return QString();
    QString decoded = QString::fromUtf8(text);
    g_free(text);
    return decoded;
}

class MdbJetReader : public JetReader {
  public:
    MdbJetReader(MdbHandle* mdb, QString path) : m_mdb(mdb), m_path(std::move(path)) {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
            m_entries.push_back(entry);
            m_names << QString::fromUtf8(entry->object_name);
        }
    }
    ~MdbJetReader() override { mdb_close(m_mdb); }
    MdbJetReader(const MdbJetReader&) = delete;
    MdbJetReader& operator=(const MdbJetReader&) = delete;

    QStringList table_names() const override { return m_names; }

    std::vector<JetColumn> columns(const QString& table) const override {
        const TablePtr def = read_table(table);
        std::vector<JetColumn> columns;
        for (unsigned i = 0; i < def->num_cols; ++i) {
            const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            JetColumn c{QString::fromUtf8(column->name), type_of(*column), 0};
            // Jet 4 stores texts as UCS-2: its sizes count bytes, two to a character.
            if (c.type == JetType::Text)
                c.size = IS_JET3(m_mdb) ? column->col_size : column->col_size / 2;
            columns.push_back(c);
        }
        return columns;
    }

    int64_t row_count(const QString& table) const override { return read_table(table)->num_rows; }

    void read_rows(const QString& table,
                   const std::function<bool(const std::vector<JetValue>&)>& row) override {
        const TablePtr def = read_table(table);
        std::vector<MdbField> fields(MDB_MAX_COLS);
        std::vector<JetValue> values(def->num_cols);
        mdb_rewind_table(def.get());
        while (mdb_fetch_row(def.get())) {
            // The row fetched again, cracked into fields: the fetch itself tells an empty
            // text from Null only through bound columns, which copy every value.
            int start = 0;
            size_t size = 0;
            if (mdb_find_row(m_mdb, static_cast<int>(def->cur_row) - 1, &start, &size) != 0)
                throw not_jet(m_path);
            const int count = mdb_crack_row(def.get(), start, size, fields.data());
            for (int i = 0; i < count && i < static_cast<int>(def->num_cols); ++i) {
                const auto* column =
                    static_cast<MdbColumn*>(g_ptr_array_index(def->columns, fields[i].colnum));
                values[fields[i].colnum] = value_of(*column, fields[i]);
            }
            if (!row(values)) return;
        }
    }

  private:
    struct TableDeleter {
        void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
    };
    using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

    TablePtr read_table(const QString& table) const {
        const int index = find_name(m_names, table);
        if (index < 0) throw unknown_table(table);
        TablePtr def(mdb_read_table(m_entries[index]));
        if (!def || !mdb_read_columns(def.get())) throw not_jet(m_path);
        return def;
    }

    JetValue value_of(const MdbColumn& column, const MdbField& field) {
        // A yes/no value lives in the row's null bits: set is Yes.
        if (column.col_type == MDB_BOOL) return !field.is_null;
        if (field.is_null) return std::monostate{};
        const unsigned char* bytes = m_mdb->pg_buf + field.start;
        switch (column.col_type) {
            case MDB_BYTE:
                return int64_t{bytes[0]};
            case MDB_INT:
                return int64_t{read_le<int16_t>(bytes)};
            case MDB_LONGINT:
                return int64_t{read_le<int32_t>(bytes)};
            case MDB_MONEY:
                return JetCurrency{read_le<int64_t>(bytes)};
            case MDB_FLOAT:
                return double{read_le<float>(bytes)};
            case MDB_DOUBLE:
                return read_le<double>(bytes);
            case MDB_DATETIME:
                return date_from_days(read_le<double>(bytes));
            case MDB_TEXT:
                if (field.siz == 0) return QString();
                return library_text(m_mdb, field.start, MDB_TEXT, field.siz);
            case MDB_MEMO: {
                // The library decodes a memo into at most its bind size: room for the
                // longest text the memo's stored length can give.
                const uint32_t stored = read_le<uint32_t>(bytes) & 0x3fffffffu;
                mdb_set_bind_size(m_mdb, std::max<size_t>(MDB_BIND_SIZE, size_t{stored} * 3 + 16));
                return library_text(m_mdb, field.start, MDB_MEMO, field.siz);
            }
            default:
                return QByteArray(reinterpret_cast<const char*>(bytes), field.siz);
        }
    }

    MdbHandle* m_mdb;
    QString m_path;
    std::vector<MdbCatalogEntry*> m_entries;
    QStringList m_names;
};

// Reads the file's catalogue and every table's columns, the structure the library parses
// before any row; true when all of it could be read.
bool read_structure(const char* path) {
    MdbHandle* mdb = mdb_open(path, MDB_NOFLAGS);
    if (!mdb) return false;
    bool ok = mdb_read_catalog(mdb, MDB_TABLE) != nullptr;
    for (unsigned i = 0; ok && i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE) continue;
        MdbTableDef* table = mdb_read_table(entry);
        ok = table && mdb_read_columns(table);
        if (table) mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return ok;
}

// The library loops for ever, or crashes, on some damaged files while it parses their
// structure: that is done first in a child process, which the file cannot hang or bring
// down with the program. A structure takes milliseconds to read, so a child still busy
// after the limit has met such a file.
bool structure_readable(const QString& path) {
    constexpr int limit_ms = 10'000;
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = fork();
    if (child < 0) return true;  // no child to spare: the reading itself will tell
    if (child == 0) {
        const int null_device = open("/dev/null", O_WRONLY);  // the library's warnings
        if (null_device >= 0) dup2(null_device, STDERR_FILENO);
        _exit(read_structure(name.constData()) ? 0 : 1);
    }
    for (int waited_ms = 0; waited_ms < limit_ms; waited_ms += 5) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        usleep(5'000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

}  // namespace

std::unique_ptr<JetReader> open_jet_file(const QString& path) {
    if (!QFileInfo::exists(path))
        throw EngineError(
            error_number::file_not_found,
            QStringLiteral("ファイル '%1' が見つかりません。").arg(QDir::toNativeSeparators(path)));
    if (!storage::is_old_format_file(path)) throw not_jet(path);
    // The old engine's Japanese files hold their texts in code page 932; the library reads
    // the variable when it opens a file.
    setenv("MDB_JET3_CHARSET", "CP932", 1);
    if (!structure_readable(path)) throw not_jet(path);
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) throw not_jet(path);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        throw not_jet(path);
    }
    return std::make_unique<MdbJetReader>(mdb, path);
}

}  // namespace tobrin::jet
