#pragma once
// Where the tests find their fixtures and the built programs. The folders are absolute paths of this
// checkout, so they are compiled into TestPaths.cpp alone: any other file naming them would differ
// between two clones and miss the compiler cache.

namespace quorvel::testpaths {

const char* fixtures();       // tests/fixtures
const char* storeFixtures();  // tests/fixtures/stores, the recorded store answers
const char* binaries();       // where the programs are built

}  // namespace quorvel::testpaths
