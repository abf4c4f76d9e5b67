/*
 * Sets up the server record and keeps its write budget, which every copy reaches through one
 * shared pointer.
 */
#include "QuorvelCore/MCP/MCPServer.h"

#include <utility>

#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/MCP.h"

namespace quorvel {

MCPServer::MCPServer(std::shared_ptr<QuorvelDatabase> db, std::function<Day()> today, Calendar calendar,
                     std::optional<MCPStoreAccess> store, int64_t writes)
    : db(std::move(db)),
      today(std::move(today)),
      calendar(std::move(calendar)),
      store(std::move(store)),
      writes(std::make_shared<WriteBudget>(writes)) {}

int64_t MCPServer::WriteBudget::left() const {
    std::lock_guard guard(lock_);
    return left_;
}

// The test and the decrement share one lock, so two calls cannot both take the last unit. With a
// size of 2, the third call throws.
void MCPServer::WriteBudget::take() {
    std::lock_guard guard(lock_);
    if (left_ <= 0)
        throw ToolError(Strings::MCP::budgetSpent(size_));
    --left_;
}

std::string MCPServer::ToolError::plainText() const {
    return description_.empty() ? Strings::Errors::unexpected() : description_;
}

}  // namespace quorvel
