#pragma once
// quorvel-server's tables: the window's own requests and every screen's, one line each
// (ScreenTables.cpp). A screen's folder holds its requests and its window state; a new screen adds
// its line there.
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::ScreenTables {

ServerTables standard();

}  // namespace quorvel::ScreenTables
