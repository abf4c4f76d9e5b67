// keldra-textwidth SIZE [WEIGHT]: for each line of standard input (one JSON string), the width the server's
// InterWidth gives it at that size and weight (400, 600 or 700; 600 when not given), one number a line, for
// the browser test that holds it against what the page draws.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Shared/InterWidth.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3)
        return 2;
    const double size = std::atof(argv[1]);
    const int weight = argc == 3 ? std::atoi(argv[2]) : 600;
    const quorvel::InterWidth::Face& face = weight == 400   ? quorvel::InterWidth::regularFace
                                            : weight == 700 ? quorvel::InterWidth::boldFace
                                                            : quorvel::InterWidth::semiboldFace;
    std::string line;
    while (std::getline(std::cin, line))
        std::printf("%.4f\n", face.width(quorvel::parseJSON(line).get<std::string>(), size));
    return 0;
}
