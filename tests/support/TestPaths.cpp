/*
 * Returns folder paths that the build passes in as macros.
 */
#include "support/TestPaths.h"

namespace quorvel::testpaths {

const char* fixtures() {
    return KELDRA_FIXTURES;
}
const char* storeFixtures() {
    return KELDRA_STORE_FIXTURES;
}
// Only this macro may be undefined; without either fixture macro the file fails to compile.
const char* binaries() {
#ifdef KELDRA_BIN_DIR
    return KELDRA_BIN_DIR;
#else
    return "";
#endif
}

}  // namespace quorvel::testpaths
