// quorvel-server: the back end of the desktop window, JSON lines on standard input and output.
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Window/ScreenTables.h"

int main() {
    quorvel::QuorvelServer::main(quorvel::ScreenTables::standard());
}
