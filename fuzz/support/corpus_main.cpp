// The plain build's stand-in for libFuzzer: runs every file of the folders (or the files)
// given on the command line through the target once, so each corpus file, and every input
// that ever crashed, is a regression case without clang.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool run_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "%s\n", qPrintable(path));  // names the input before a crash
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int ran = 0;
    for (int a = 1; a < argc; ++a) {
        const QString path = QFile::decodeName(argv[a]);
        if (!QFileInfo(path).isDir()) {
            if (!run_file(path)) return 1;
            ++ran;
            continue;
        }
        const QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (!run_file(QDir(path).filePath(name))) return 1;
            ++ran;
        }
    }
    std::fprintf(stderr, "%d inputs ran\n", ran);
    // An empty or misplaced corpus would otherwise pass without running anything.
    return ran > 0 ? 0 : 1;
}
