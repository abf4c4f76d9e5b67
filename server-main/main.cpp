// quorvel-server: the back end of the desktop window. Its request loop comes with the server
// protocol; for now it only sets up the process.
#include <sys/stat.h>

int main() {
    umask(077);
    return 0;
}
