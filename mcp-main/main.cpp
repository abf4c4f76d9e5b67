// keldra-mcp: the tool server for AI assistants. Its line loop comes with the MCP
// server; for now it only sets up the process.
#include "QuorvelCore/Base/Files.h"

int main() {
    quorvel::Files::useOwnerOnlyMask();
    return 0;
}
