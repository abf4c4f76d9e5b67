#pragma once
// The SQL statements that run on the thread that watches, on any connection opened after the first
// watch() of the process: a test watches the main thread while a model works and expects nothing.
#include <sqlite3.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::testing {

class MainThreadStatements {
  public:
    // Starts recording the statements run on the calling thread. Connections opened before the
    // first call of the process are not watched: call it once before the database is opened.
    static void watch() {
        static const bool installed = [] {
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(install));
            return true;
        }();
        (void)installed;
        State& s = state();
        std::lock_guard lock(s.lock);
        s.statements.clear();
        s.thread = std::this_thread::get_id();
        s.on = true;
    }
    // Stops recording and answers what ran on the watched thread.
    static std::vector<std::string> stop() {
        State& s = state();
        std::lock_guard lock(s.lock);
        s.on = false;
        return std::move(s.statements);
    }

  private:
    struct State {
        std::mutex lock;
        bool on = false;
        std::thread::id thread;
        std::vector<std::string> statements;
    };
    static State& state() {
        static State shared;
        return shared;
    }
    static int record(unsigned, void*, void* statement, void*) {
        State& s = state();
        std::lock_guard lock(s.lock);
        if (s.on && std::this_thread::get_id() == s.thread)
            if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                s.statements.emplace_back(sql);
        return 0;
    }
    static int install(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, record, nullptr);
        return SQLITE_OK;
    }
};

}  // namespace quorvel::testing
