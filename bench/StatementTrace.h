#pragma once
// The SELECT statements SQLite runs while a piece of work runs, on any connection of the process, so
// that a benchmark prints the plans of the statements the code really ran. traceEveryConnection()
// goes before the first database is opened.
#include <sqlite3.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace statementtrace {

enum class Text { asWritten, withValues };

struct Timed {
    double milliseconds;
    std::string sql;  // with its bound values
};

struct Recording {
    std::mutex lock;
    bool on = false;
    Text text = Text::asWritten;
    std::vector<std::string> statements;
    bool timing = false;
    std::vector<Timed> timed;  // every statement that ended while timing, as it ran
};

inline Recording& recording() {
    static Recording shared;
    return shared;
}

inline int traceStatement(unsigned kind, void*, void* statement, void* detail) {
    Recording& r = recording();
    std::lock_guard lock(r.lock);
    auto* prepared = static_cast<sqlite3_stmt*>(statement);
    if (kind == SQLITE_TRACE_PROFILE) {
        if (r.timing) {
            char* sql = sqlite3_expanded_sql(prepared);
            r.timed.push_back(Timed{double(*static_cast<sqlite3_int64*>(detail)) / 1e6, sql ? sql : ""});
            sqlite3_free(sql);
        }
        return 0;
    }
    if (!r.on)
        return 0;
    if (r.text == Text::withValues) {
        char* sql = sqlite3_expanded_sql(prepared);
        if (sql && std::string_view(sql).starts_with("SELECT"))
            r.statements.emplace_back(sql);
        sqlite3_free(sql);
    } else if (const char* sql = sqlite3_sql(prepared); sql && std::string_view(sql).starts_with("SELECT")) {
        r.statements.emplace_back(sql);
    }
    return 0;
}

inline int installTrace(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, traceStatement, nullptr);
    return SQLITE_OK;
}

inline void traceEveryConnection() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(installTrace));
}

// The SELECT statements `work` ran, as written (with their placeholders) or with their bound values.
template <typename Work>
std::vector<std::string> selectsOf(Work&& work, Text text = Text::asWritten) {
    Recording& r = recording();
    {
        std::lock_guard lock(r.lock);
        r.statements.clear();
        r.text = text;
        r.on = true;
    }
    work();
    std::lock_guard lock(r.lock);
    r.on = false;
    return r.statements;
}

// Every statement `work` ran, on any thread, with the time SQLite took to run it.
template <typename Work>
std::vector<Timed> timedStatementsOf(Work&& work) {
    Recording& r = recording();
    {
        std::lock_guard lock(r.lock);
        r.timed.clear();
        r.timing = true;
    }
    work();
    std::lock_guard lock(r.lock);
    r.timing = false;
    return std::move(r.timed);
}

}  // namespace statementtrace
