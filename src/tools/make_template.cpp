// Build-time tool: creates the template database from SQL files.
//   make_template OUT.org FILE.sql...
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_template OUT FILE.sql...\n");
        return 2;
    }
    const std::string out = argv[1];
    // Any earlier output is deleted first, so the template is built in an empty database rather
    // than on top of an old one.
    std::remove(out.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(out.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "make_template: cannot create %s\n", out.c_str());
        return 1;
    }
    int status = 0;
    // Every file's statements run between one BEGIN and COMMIT, in a single sqlite3_exec call.
    std::string script = "PRAGMA journal_mode=DELETE; BEGIN;";
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "make_template: cannot read %s\n", argv[i]);
            status = 1;
            // The first unreadable file stops the loop, and status 1 skips the exec.
            break;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script += text.str();
    }
    script += "COMMIT;";
    char* error = nullptr;
    if (status == 0 && sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "make_template: %s\n", error ? error : "failed");
        sqlite3_free(error);
        status = 1;
    }
    sqlite3_close(db);
    // On any failure the output file is deleted, so a broken template is never left behind.
    if (status != 0) std::remove(out.c_str());
    return status;
}
