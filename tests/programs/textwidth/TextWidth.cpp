// keldra-textwidth SIZE: for each line of standard input (one JSON string), the width the server's
// InterWidth gives it at that size, one number a line, for the browser test that holds it against
// what the page draws.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Shared/InterWidth.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const double size = std::atof(argv[1]);
    std::string line;
    while (std::getline(std::cin, line))
        std::printf("%.4f\n", quorvel::InterWidth::semibold(quorvel::parseJSON(line).get<std::string>(), size));
    return 0;
}
