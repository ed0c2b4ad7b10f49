// tobrin-cli reflow: rewraps standard input to a line width, so the reflow works on any
// text file. The output keeps the input's encoding (UTF-8, else code page 932) and its
// line ends (CR LF, or LF when the input has no carriage return).
#include <QFile>
#include <cstdio>
#include <limits>

#include "cli/cli_command.h"
#include "editor/reflow.h"
#include "platform/cp932.h"
#include "platform/text_file.h"

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace tobrin::cli {

namespace {

// Reads the width and the --cut flag, then reads all of standard input as bytes and decodes it
// with CR LF line ends while noting its encoding. It reflows the text with reflow_text and writes
// it back in the same encoding and line-end style. Bad arguments give exit_usage. Unreadable
// input, text that cannot be encoded back to code page 932, or a failed write give exit_failed. On
// every failure nothing is written to standard output.
const QString command_name = QStringLiteral("tobrin-cli reflow: ");

int usage_error(const QString& message) {
    print_error(command_name + message);
    print_error(QStringLiteral("usage: tobrin-cli reflow --width N [--cut]"));
    return exit_usage;
}

int run_reflow(const QStringList& args) {
    int width = 0;
    bool have_width = false;
    int cut_flags = reflow_cut::none;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString& arg = args[k];
        if (arg == QLatin1String("--cut")) {
            // --cut may be repeated; it only sets the blanks flag.
            cut_flags = reflow_cut::blanks;
        } else if (arg == QLatin1String("--width") || arg.startsWith(QLatin1String("--width="))) {
            QString value;
            // The value follows '=' in the same word or is the next word, so '--width=40' and
            // '--width 40' both give 40; '--width=' leaves an empty value, which toInt refuses.
            if (arg.contains(u'=')) {
                value = arg.section(u'=', 1);
            } else if (k + 1 < args.size()) {
                value = args[++k];
            } else {
                return usage_error(QStringLiteral("--width の後に文字数を指定してください。"));
            }
            bool ok = false;
            width = value.toInt(&ok);
            // The width must lie in 2..32767, the int16_t maximum named in the message; a later
            // --width replaces an earlier one.
            if (!ok || width < 2 || width > std::numeric_limits<int16_t>::max())
                return usage_error(
                    QStringLiteral("文字数は 2 から 32767 までの整数で指定してください: ") + value);
            have_width = true;
        } else {
            return usage_error(QStringLiteral("不明な引数です: ") + arg);
        }
    }
    if (!have_width)
        return usage_error(QStringLiteral("--width で一行の文字数を指定してください。"));

#ifdef Q_OS_WIN
    // Binary mode on Windows stops the C runtime from translating line ends, so the bytes checked
    // for '\r' and the bytes written are exactly what the streams carry.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        print_error(command_name + QStringLiteral("標準入力を読めません。"));
        return exit_failed;
    }
    const QByteArray bytes = input.readAll();
    TextEncoding encoding = TextEncoding::Utf8;
    const QString text = decode_text(bytes, LineEnds::CrLf, &encoding);
    QString result = reflow_text(text, width, cut_flags);
    // The reflow works on CR LF text; when the input held no carriage return at all, the output
    // goes back to LF, e.g. 'a\nb' is reflowed as CR LF and written with LF.
    if (!bytes.contains('\r')) result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QByteArray output;
    // UTF-8 input is written as UTF-8, with the marker bytes put back in front when the encoding
    // was Utf8Marked; every other encoding is written as code page 932.
    if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Marked) {
        output = result.toUtf8();
        if (encoding == TextEncoding::Utf8Marked) output.prepend("\xEF\xBB\xBF");
    } else {
        bool ok = true;
        output = to_cp932(result, &ok);
        // Only bytes that were not valid code page 932 to begin with can fail here.
        if (!ok) {
            print_error(command_name +
                        QStringLiteral("入力に UTF-8 でも Shift-JIS (コードページ 932) "
                                       "でも読めないバイトがあります。何も出力しません。"));
            return exit_failed;
        }
    }
    QFile out;
    // A failed open, a short write or a failed flush all count as a write failure.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(output) != output.size() ||
        !out.flush()) {
        print_error(command_name + QStringLiteral("標準出力に書けません。"));
        return exit_failed;
    }
    return exit_ok;
}

const CliCommandRegistration registration{
    {"reflow",
     "reflow --width N [--cut]  標準入力を一行 N 文字（全角）に改行し直して標準出力へ"
     "（--cut: 空白とタブを削除）",
     run_reflow}};

}  // namespace

}  // namespace tobrin::cli
