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
#include <QElapsedTimer>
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
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

constexpr int runs = 3;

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

// The application started over the folder, its database open, the list's question answered
// Yes at once.
double result_list_open_seconds(const QString& folder, int64_t messages) {
    AnsweringPrompts prompts;
    double best = 1e9;
    {
        StartedApp app(folder);
        app.log->set_prompts(&prompts);
        app.main->show();
        while (!(*app.log->findChild<RecordView*>())
                    .count_text()
                    ->text()
                    .startsWith(QStringLiteral("1/")))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QAction* menu_dsp = (*app.log->findChild<LogMenus*>()).action(Command::menu_dsp);
        for (int i = 0; i < runs; ++i) {
            close_editor(prompts);
            QElapsedTimer timer;
            timer.start();
            menu_dsp->trigger();
            EditorWindow* editor = open_editor();
            if (!editor) throw std::runtime_error("no Editor was shown");
            editor->repaint();
            best = std::min(best, timer.nsecsElapsed() / 1e9);
            const QString text = editor->text();
            if (text.count(QStringLiteral("内　容：")) != messages)
                throw std::runtime_error("the Editor does not show every message");
        }
        // The Editor holds the application's state: it goes first.
        close_editor(prompts);
    }
    return best;
}

double editor_open_seconds(const QString& path) {
    AppState state;
    AnsweringPrompts prompts;
    EditorWindow* editor = show_editor(state, nullptr);
    editor->set_prompts(&prompts);
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        editor->rich_text_box1()->clear_text();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        if (!editor->open_file(path)) throw std::runtime_error("the capture cannot be read");
        editor->repaint();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    close_editor(prompts);
    return best;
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
        const double shell = shell_list_seconds(
            runs, database, QDir(scratch).filePath(QStringLiteral("result_list_10k_shell.txt")));
        const double open = result_list_open_seconds(folder, shape.messages);
        report("result_list_10k_open_s", open);
        report("shell_list_10k_s", shell);
        report("result_list_10k_open_ratio", open / shell);

        const QString capture = QDir(scratch).filePath(QStringLiteral("editor_capture_20mb.txt"));
        CaptureOptions options;
        options.messages = 40'000;
        options.seed = 20;
        const int64_t bytes = write_capture(capture, options);
        if (bytes < 0) throw std::runtime_error("cannot write the capture");
        const double platform = best_of(runs, [&] {
            QString text;
            if (!read_text_file(capture, &text, LineEnds::CrLf))
                throw std::runtime_error("the capture cannot be read");
        });
        const double editor = editor_open_seconds(capture);
        report("editor_capture_mb", bytes / (1024.0 * 1024.0));
        report("editor_open_20mb_s", editor);
        report("read_decode_20mb_s", platform);
        report("editor_open_20mb_ratio", editor / platform);
        QFile::remove(capture);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "editor_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
