#pragma once
// The SQL statements that run on the thread that watches, on any connection opened after the first
// watch() of the process: a test watches the main thread while a model works and expects nothing.
// The shared rigs hold a MainThreadFree for their whole life, so that every model test finds a
// statement run on the main thread while it serves its queue.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"

namespace quorvel::testing {

class MainThreadStatements {
  public:
    // Starts recording the statements run on the calling thread. Connections opened before the
    // first call of the process are not watched: call it once before the database is opened.
    static void watch() {
        installOnce();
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
    friend class MainThreadFree;
    struct State {
        std::mutex lock;
        bool on = false;
        std::thread::id thread;
        std::vector<std::string> statements;
        // Statements run by a thread while it serves a main queue, kept while a MainThreadFree lives.
        int serving = 0;
        std::vector<std::string> servingStatements;
    };
    static void installOnce() {
        static const bool installed = [] {
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(install));
            return true;
        }();
        (void)installed;
    }
    static State& state() {
        static State shared;
        return shared;
    }
    static int record(unsigned, void*, void* statement, void*) {
        State& s = state();
        std::lock_guard lock(s.lock);
        const bool watched = s.on && std::this_thread::get_id() == s.thread;
        const bool serving = s.serving > 0 && MainQueue::current() != nullptr;
        if (watched || serving)
            if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) {
                if (watched)
                    s.statements.emplace_back(sql);
                if (serving)
                    s.servingStatements.emplace_back(sql);
            }
        return 0;
    }
    static int install(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, record, nullptr);
        return SQLITE_OK;
    }
};

// While it lives, no SQL statement may run on a thread serving a main queue: the models send their
// database work off the main thread. What the test itself runs outside the queue is not counted.
// Made before the database is opened (a rig's first member); fails the test when it goes.
class MainThreadFree {
  public:
    MainThreadFree() {
        MainThreadStatements::installOnce();
        MainThreadStatements::State& s = MainThreadStatements::state();
        std::lock_guard lock(s.lock);
        if (s.serving++ == 0)
            s.servingStatements.clear();
        from_ = s.servingStatements.size();
    }
    ~MainThreadFree() {
        MainThreadStatements::State& s = MainThreadStatements::state();
        std::vector<std::string> ran;
        {
            std::lock_guard lock(s.lock);
            ran.assign(s.servingStatements.begin() + static_cast<std::ptrdiff_t>(from_),
                       s.servingStatements.end());
            if (--s.serving == 0)
                s.servingStatements.clear();
        }
        EXPECT_EQ(ran, std::vector<std::string>{}) << "database statements ran on the main thread";
    }
    MainThreadFree(const MainThreadFree&) = delete;
    MainThreadFree& operator=(const MainThreadFree&) = delete;

  private:
    size_t from_ = 0;
};

}  // namespace quorvel::testing
