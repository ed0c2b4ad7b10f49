// The Editor window with big texts, offscreen:
//   result_list_10k_open_ratio  from the Log window's 一覧表示(&V) over 10,000 generated
//                               messages (the question answered Yes at once) until the
//                               Editor shows the list ÷ the sqlite3 shell writing the same
//                               fields of the same rows to a file in list mode (goal ≤ 3.0);
//   editor_open_20mb_ratio      opening a 20 MB capture in code page 932 in the Editor (the
//                               file read and decoded, the pane filled and painted; the file
//                               dialog left out) ÷ the platform's own reading and decoding
//                               of that file (goal ≤ 3.0).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <stdexcept>

#include "app/app_state.h"
#include "app/ui/app_fonts.h"
#include "editor/ui/editor_pane.h"
#include "editor/ui/editor_window.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/record_view.h"
#include "platform/text_file.h"
#include "support/app_folder.h"
#include "support/bench_util.h"
#include "support/capture_generator.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

// Answers every question Yes (the list's question above 100 messages), No to the closing
// question of the Editor, and no input.
class AnsweringPrompts : public Prompts {
  public:
    int message_box(const QString& text, int, const QString&) override {
        return text.startsWith(QStringLiteral("検索結果が")) ? box_answer::yes : box_answer::no;
    }
    QString input_box(const QString&, const QString&, const QString&) override { return {}; }
};

void close_editor(Prompts& prompts) {
    if (EditorWindow* editor = open_editor()) {
        editor->set_prompts(&prompts);
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The list opened from the Log window of the application started over the folder, its
// database open, the list's question answered Yes at once, against the shell's list.
PairedFigure result_list_open(const QString& folder, int64_t messages, const Trial& shell) {
    AnsweringPrompts prompts;
    StartedApp app(folder);
    app.log->set_prompts(&prompts);
    app.main->show();
    while (
        !(*app.log->findChild<RecordView*>()).count_text()->text().startsWith(QStringLiteral("1/")))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QAction* menu_dsp = (*app.log->findChild<LogMenus*>()).action(Command::menu_dsp);
    const Trial open_list{
        [&] {
            menu_dsp->trigger();
            EditorWindow* editor = open_editor();
            if (!editor) throw std::runtime_error("no Editor was shown");
            editor->repaint();
        },
        [&] { close_editor(prompts); },
        [&] {
            if (open_editor()->text().count(QStringLiteral("内　容：")) != messages)
                throw std::runtime_error("the Editor does not show every message");
        }};
    const PairedFigure figure = paired_rounds(Clock::processor, shell, open_list);
    // The Editor holds the application's state: it goes first.
    close_editor(prompts);
    return figure;
}

// Opening the capture in the Editor against reading and decoding it.
PairedFigure editor_open(const QString& path) {
    AppState state;
    AnsweringPrompts prompts;
    EditorWindow* editor = show_editor(state, nullptr);
    editor->set_prompts(&prompts);
    const Trial read_decode{[&] {
        QString text;
        if (!read_text_file(path, &text, LineEnds::CrLf))
            throw std::runtime_error("the capture cannot be read");
    }};
    const Trial open{[&] {
                         if (!editor->open_file(path))
                             throw std::runtime_error("the capture cannot be read");
                         editor->repaint();
                     },
                     [&] {
                         editor->rich_text_box1()->clear_text();
                         QCoreApplication::processEvents();
                     }};
    const PairedFigure figure = paired_rounds(Clock::processor, read_decode, open);
    close_editor(prompts);
    return figure;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    install_font_fallbacks();
    try {
        const QString scratch = scratch_folder(argc, argv);
        LogDatabaseShape shape;
        shape.messages = 10'000;
        shape.seed = 13;
        const QString database = generated_log_database(scratch, shape);
        const QString folder = make_app_folder(scratch, QStringLiteral("app_10k"), database);
        const QString list = QDir(scratch).filePath(QStringLiteral("result_list_10k_shell.txt"));
        report_paired("result_list_10k_open_ratio",
                      result_list_open(folder, shape.messages, shell_list_trial(database, list)),
                      "result_list_10k_open_s", "shell_list_10k_s");

        const QString capture = QDir(scratch).filePath(QStringLiteral("editor_capture_20mb.txt"));
        CaptureOptions options;
        options.messages = 40'000;
        options.seed = 20;
        const int64_t bytes = write_capture(capture, options);
        if (bytes < 0) throw std::runtime_error("cannot write the capture");
        report("editor_capture_mb", bytes / (1024.0 * 1024.0));
        report_paired("editor_open_20mb_ratio", editor_open(capture), "editor_open_20mb_s",
                      "read_decode_20mb_s");
        QFile::remove(capture);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "editor_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
