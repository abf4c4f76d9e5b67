// quorvel-agent: the daily measurer started by the systemd user timer. Its job comes with the
// agent job; for now it only sets up the process.
#include "QuorvelCore/Files.h"

int main() {
    quorvel::Files::useOwnerOnlyMask();
    return 0;
}
