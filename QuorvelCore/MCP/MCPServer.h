#pragma once
// The MCP tool server of keldra-mcp. ToolError: a tool call that cannot be served, with the sentence
// the caller is told; it describes itself with that sentence.
#include <string>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class MCPServer {
  public:
    class ToolError : public Error {
      public:
        explicit ToolError(std::string description)
            : Error(description), description_(std::move(description)) {}

        const std::string& description() const { return description_; }

      private:
        std::string description_;
    };
};

}  // namespace quorvel
