#pragma once
// The answer of "hello": the program's name, version and interface language.
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

class AppModel;

struct Hello {
    std::string name;      // Brand::name
    std::string version;   // Quorvel::version
    std::string language;  // "fr" when the interface is French, else "en"

    // Nothing of the model nor of the database: hello is answered before the database is open.
    Hello();
    explicit Hello(const AppModel& model);

    bool operator==(const Hello&) const = default;
};

void to_json(JSON& json, const Hello& hello);

}  // namespace quorvel
