#include "QuorvelCore/Runtime/OwnPlaces.h"

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

std::vector<std::filesystem::path> ownPlaces(const DataPaths& paths) {
    std::vector<std::filesystem::path> places{paths.root};
    if (const std::filesystem::path usual = DataPaths::from({}, AppIdentity::current()).root;
        usual != paths.root)
        places.push_back(usual);
    places.push_back(Linux::preferencesFile(LanguageChoice::domain()).parent_path());
    places.push_back(Keychain::folder());
    places.push_back(LaunchAgent::unitsFolder() / LaunchAgent::serviceName());
    places.push_back(LaunchAgent::unitsFolder() / LaunchAgent::timerName());
    return places;
}

}  // namespace quorvel
