// quorvel-agent: the daily measurer started by the systemd user timer. Its job comes with the
// agent job; for now it only sets up the process.
#include <sys/stat.h>

int main() {
    umask(077);
    return 0;
}
