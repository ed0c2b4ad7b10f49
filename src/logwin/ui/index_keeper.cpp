#include "logwin/ui/index_keeper.h"

#include <QLabel>

#include "app/app_state.h"
#include "db/log_index.h"
#include "logwin/log_document.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"

namespace tobrin {

namespace {

// Rows per step: about a tenth of a second of work, short enough not to be felt.
constexpr int64_t rows_per_step = 1'000;
// How often an idle window looks whether anything changed the archive.
constexpr int idle_interval_ms = 2'000;

}  // namespace

IndexKeeper::IndexKeeper(LogDocument& document, const AppState& state, QWidget* owner)
    : QObject(owner), m_document(document), m_state(state), m_status(new QLabel(owner)) {
    m_status->setObjectName(QStringLiteral("IndexStatus"));
    m_status->setAutoFillBackground(true);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setMargin(2);
    m_status->hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &IndexKeeper::step);
    m_timer.start(0);
}

void IndexKeeper::place_status_line(const QRect& area) {
    m_area = area;
    const QSize size = m_status->sizeHint();
    m_status->setGeometry(area.right() - size.width() - 2, area.bottom() - size.height() - 2,
                          size.width(), size.height());
    m_status->raise();
}

void IndexKeeper::step() {
    m_timer.stop();
    IndexUpkeep upkeep;
    Database* db = m_document.session().log_db.get();
    // Never inside a command's work: its transaction, its progress and its stop are its own.
    if (db && !m_document.is_busy() && !db->in_transaction()) {
        // Idle work does not keep the window waiting for another program's lock.
        const int patience = db->busy_timeout_ms();
        db->set_busy_timeout_ms(0);
        try {
            upkeep = keep_log_index(*db, m_state.setting_rec.searchIndex != 0, rows_per_step);
        } catch (const EngineError&) {
            // Another program holds the file, or the library has no FTS5: searches scan,
            // and the next look tries again.
        }
        db->set_busy_timeout_ms(patience);
    }
    if (upkeep.building_percent >= 0) {
        m_status->setText(QStringLiteral("検索用の索引を作成中… %1%").arg(upkeep.building_percent));
        place_status_line(m_area);
    }
    m_status->setVisible(upkeep.building_percent >= 0);
    m_timer.start(upkeep.more ? 0 : idle_interval_ms);
}

}  // namespace tobrin
