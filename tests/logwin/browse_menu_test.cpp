// The browse menu's entries from a database's formats: captions and access keys, the
// formats counted, and the address a caption leads to.
#include "logwin/browse_menu.h"

#include <QtTest>

#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

struct Formats {
    TempFolder folder;
    QString path = folder.copy_template();

    // Adds formats by (name, address); a null QString is Null.
    void add(const QList<QPair<QString, QString>>& formats) {
        const auto quoted = [](const QString& v) {
            return v.isNull() ? QStringLiteral("NULL")
                              : QLatin1Char('\'') +
                                    QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                    QLatin1Char('\'');
        };
        for (const auto& [name, address] : formats)
            exec_sql(path, QStringLiteral("INSERT INTO format (name, adress) VALUES (%1, %2)")
                               .arg(quoted(name), quoted(address)));
    }
};

}  // namespace

class BrowseMenuTest : public QObject {
    Q_OBJECT
  private slots:
    // A (address), B (none), C (address): &1. A and &2. C; an empty or blank address, a
    // Null name and the empty first entry of the list do not count.
    void captions_of_formats_with_addresses() {
        Formats f;
        f.add({{"A", "http://a/"},
               {"B", QString()},
               {"C", "http://c/"},
               {"E", ""},
               {"F", " "},
               {QString(), "http://null/"}});
        const auto db = Database::open(f.path);
        const auto format_rs = db->open_recordset(QStringLiteral("format"));
        const QStringList list = {"", " ", "A", "B", "C", "E", "F", "検索結果一覧"};
        QCOMPARE(browse_menu_captions(list, *format_rs), QStringList({"&1. A", "&2. C"}));
    }

    // From the tenth entry on the access key is 0.
    void tenth_and_later_entries_use_0() {
        Formats f;
        QStringList list{""};
        QList<QPair<QString, QString>> formats;
        for (int i = 1; i <= 11; ++i) {
            formats.append({QStringLiteral("b%1").arg(i, 2, 10, QChar(u'0')), "http://x/"});
            list.append(formats.back().first);
        }
        f.add(formats);
        const auto db = Database::open(f.path);
        const auto format_rs = db->open_recordset(QStringLiteral("format"));
        const QStringList captions = browse_menu_captions(list, *format_rs);
        QCOMPARE(captions.size(), 11);
        QCOMPARE(captions[8], QStringLiteral("&9. b09"));
        QCOMPARE(captions[9], QStringLiteral("&0. b10"));
        QCOMPARE(captions[10], QStringLiteral("&0. b11"));
    }

    // A name with spaces and an apostrophe is found again; two formats of one name both
    // appear and both lead to the first one's address; a vanished format leads nowhere.
    void address_of_a_caption() {
        Formats f;
        f.add({{"my board's", "http://mine/"},
               {"twin", "http://first/"},
               {"twin", "http://second/"}});
        const auto db = Database::open(f.path);
        const auto format_rs = db->open_recordset(QStringLiteral("format"));
        const QStringList captions =
            browse_menu_captions({"", "my board's", "twin", "twin"}, *format_rs);
        QCOMPARE(captions, QStringList({"&1. my board's", "&2. twin", "&3. twin"}));
        QCOMPARE(browse_caption_name(captions[0]), QStringLiteral("my board's"));
        QCOMPARE(browse_address(*format_rs, captions[0]), std::optional<QString>("http://mine/"));
        QCOMPARE(browse_address(*format_rs, captions[2]), std::optional<QString>("http://first/"));
        QCOMPARE(browse_address(*format_rs, QStringLiteral("&4. gone")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(BrowseMenuTest)
#include "browse_menu_test.moc"
