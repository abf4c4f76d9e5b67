// keldra-mcp: the tool server for AI assistants. Its line loop comes with the MCP
// server; for now it only sets up the process.
#include <sys/stat.h>

int main() {
    umask(077);
    return 0;
}
