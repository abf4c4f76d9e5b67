// quorvel-server: the back end of the desktop window. Its request loop comes with the server
// protocol; for now it only sets up the process.
#include "QuorvelCore/Base/Files.h"

int main() {
    quorvel::Files::useOwnerOnlyMask();
    return 0;
}
