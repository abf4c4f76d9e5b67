#pragma once
// The MCP tool server of keldra-mcp: JSON-RPC 2.0 messages, one a line, answered one at a time, and the
// nine tools an AI assistant calls on the user's data. The record is a plain value built once per
// process; its copies share one write budget.
//
// handle() never throws: every problem is an answer (or no answer). A tool that fails answers a tool
// result marked as an error, with the failure's text, never a JSON-RPC error. Tools read and write
// through the database's own queries, so what the window reads is what they read.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/MCP/MCPStoreAccess.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

class QuorvelDatabase;

class MCPServer {
  public:
    // A tool call that cannot be served, with the sentence the caller is told; it describes itself
    // with that sentence.
    class ToolError : public DescribedError {
      public:
        std::string plainText() const override;

        explicit ToolError(std::string description)
            : DescribedError(description), description_(std::move(description)) {}

        const std::string& description() const { return description_; }

      private:
        std::string description_;
    };

    // The additions one process may make, shared by every copy of the record; exact under concurrent
    // calls.
    class WriteBudget {
      public:
        explicit WriteBudget(int64_t size) : size_(size), left_(size > 0 ? size : 0) {}

        int64_t size() const { return size_; }
        int64_t left() const;
        // Takes one unit, or throws the ToolError that names the size when none is left.
        void take();

      private:
        const int64_t size_;
        int64_t left_;
        mutable std::mutex lock_;
    };

    // The protocol versions accepted, the first being the default.
    static const std::vector<std::string>& versions();
    // Longest request line read; a longer one is dropped unread and answered refused().
    static constexpr size_t lineLimit = size_t{16} << 20;

    std::shared_ptr<QuorvelDatabase> db;
    std::function<Day()> today;  // called at the start of every tool call
    Calendar calendar;
    std::optional<MCPStoreAccess> store;  // none: the tools that need the stores say so
    std::shared_ptr<WriteBudget> writes;

    MCPServer(std::shared_ptr<QuorvelDatabase> db, std::function<Day()> today, Calendar calendar,
              std::optional<MCPStoreAccess> store, int64_t writes);

    // Protocol (MCPServer+Protocol.cpp)
    // One received line in, its answer line (no line end) out, or nothing when it needs none. Blocks
    // while a tool reads the store.
    std::optional<std::string> handle(std::string line) const;
    // The answer to a line that was too long to read: Invalid Request with id null.
    static std::string refused();
    // Compact, keys sorted, "/" unescaped; nothing when the value cannot be written.
    static std::optional<std::string> encode(const JSON& object);
    // A tool result's text: pretty-printed, keys sorted, "/" unescaped; "{}" when it cannot be written.
    static std::string pretty(const JSON& value);

    // Tool list and argument check (MCPServer+Tools.cpp)
    // The nine tools with their schemas and hints, built anew on every call.
    static JSON tools();
    // Checks the arguments against the named tool's schema; checks nothing for a name that is no tool.
    static void check(std::string_view name, const JSON& arguments);

    // Argument readers (MCPServer+Arguments.cpp). Each takes the member's value, null when absent.
    // The member of an object, or null when absent or when `object` is no object.
    static const JSON* member(const JSON& object, std::string_view name);
    // A JSON number that is finite, has no fraction and is below 9e15 in magnitude; never a boolean.
    static std::optional<int64_t> integer(const JSON* value);
    // The string member trimmed of white space at both ends; nothing when absent, not a string or
    // empty; throws when longer than `limit` characters or not one line of visible text.
    static std::optional<std::string> words(const JSON& arguments, std::string_view name, int64_t limit);
    // The longest keyword a tool takes, in characters.
    static constexpr int64_t phraseLimit = 100;
    // The two-letter code, lower-cased, of a country the store sells in; nothing when absent or blank.
    static std::optional<std::string> country(const JSON* value, Store store);
    // A store language code such as pt or pt-BR, as given; nothing when absent or blank.
    static std::optional<std::string> language(const JSON* value);
    // The app a call is about, from "app_id" and "store".
    TrackedApp pick(const JSON& arguments) const;
    // The market a new keyword is measured in.
    Market market(Store store, std::string_view country, const std::optional<std::string>& language) const;

    // Reading tools (MCPServer+Reading.cpp)
    // Runs the named tool on arguments that passed check(); the current day is read once.
    JSON call(std::string_view name, const JSON& arguments) const;
    // The status object of a grid cell or a day of a keyword's history.
    static JSON status(const std::optional<ObservationStatus>& status);

    // Adding tools (MCPServer+Adding.cpp)
    JSON track(const JSON& arguments, const TrackedApp& app, Day day) const;
    JSON follow(const JSON& arguments, Day day) const;

  private:
    JSON apps() const;
    JSON statusOf(const JSON& arguments, Day today) const;
    JSON todayOf(const JSON& arguments, Day today) const;
    JSON gridOf(const JSON& arguments, Day today) const;
    JSON history(const JSON& arguments, Day today) const;
    JSON competitors(const JSON& arguments, Day today) const;
    JSON ideas(const JSON& arguments) const;
    JSON toolCall(const JSON& params) const;
};

}  // namespace quorvel
