// keldra-mcp: the MCP tool server that an AI assistant starts; MCPProgram holds the whole program.
#include "QuorvelCore/MCP/MCPProgram.h"

int main() {
    return quorvel::MCPProgram::main();
}
