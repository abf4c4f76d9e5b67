/*
 * Fills the answer to "hello" from the program's identity and the interface language; the
 * constructor given a model reads nothing of it and delegates to the default one.
 */
#include "QuorvelModels/Server/Hello.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Records/Runtime/Brand.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

Hello::Hello() : name(Brand::name), version(Quorvel::version), language(Strings::french() ? "fr" : "en") {}

Hello::Hello(const AppModel&) : Hello() {}

void to_json(JSON& json, const Hello& hello) {
    json = JSON::object();
    json["name"] = hello.name;
    json["version"] = hello.version;
    json["language"] = hello.language;
}

}  // namespace quorvel
