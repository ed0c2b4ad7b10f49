/*
 * Imports a capture with one format into a fresh temporary copy of the template database and
 * returns what log creation produced: the outcome, the rows it stored and the prompts it showed.
 * The prompts are scripted and the progress is only recorded, so nothing waits for a user. Both
 * dates in the options are board_today, matching the dates the captures were generated against.
 */
#pragma once
// A capture imported by log creation with one format into a fresh copy of the template.
#include <QStringList>

#include "format/format_file.h"
#include "logmake/log_parser.h"
#include "logmake/logmake_fixture.h"
#include "propose/board_captures.h"
#include "support/scripted_prompts.h"
#include "support/temp_database.h"

namespace tobrin::test {

struct BoardImport {
    MakeLogResult result;
    std::vector<StoredRow> rows;
    QStringList prompts;
};

inline BoardImport import_board(const FormatValues& format, const QString& text) {
    // The folder is declared first so it is destroyed last, after the database and its recordsets.
    TempFolder folder;
    const std::unique_ptr<Database> db = Database::open(folder.copy_template());
    // The format is imported before the format and 名称 recordsets are opened over those tables.
    import_formats(*db, {format});
    const auto format_rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    const auto name_rs = db->open_recordset(QStringLiteral("名称"), RecordsetType::Dynaset);
    ScriptedPrompts prompts;
    RecordingProgress progress;
    const MakeLogOptions options{board_today(), board_today(), false};
    BoardImport imported;
    imported.result = make_log(text, *db, *format_rs, *name_rs, prompts, progress, options);
    // The rows are read back after make_log returns and before the temporary database goes away at
    // the end of the function.
    imported.rows = stored_rows(*db);
    imported.prompts = prompts.texts();
    return imported;
}

}  // namespace tobrin::test
