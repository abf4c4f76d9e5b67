#pragma once
// The connection guide of the settings page: for App Store Connect, Google Play and Apple Ads what the
// connection unlocks, the numbered steps through the service's own console and the titles of the links
// to it; the guide's title, lead and close button, and the key-pair buttons of the Apple Ads section.
// The steps keep the consoles' own menu names, partly in English in the French texts.
#include <string>

namespace quorvel::Strings::Guide {

std::string ascUnlocks();
std::string openASC();
std::string asc1();
std::string asc2();
std::string asc3();
std::string asc4();
std::string playUnlocks();
std::string openCloud();
std::string openAPI();
std::string openPlayConsole();
std::string play1();
std::string play2();
std::string play3();
std::string play4();
std::string play5();
std::string play6();
std::string adsUnlocks();
std::string openAppleAds();
std::string ads1();
std::string ads2();
std::string ads3();
std::string ads4();
std::string ads5();
std::string title();
// The secret-store word stands after "PC’s" in English and before "de ce PC" in French.
std::string lead();
std::string howToConnect();
std::string done();
std::string createKeyPair();
std::string copyPublicKey();
std::string publicKeyCopied();
std::string keyPairNote();

}  // namespace quorvel::Strings::Guide
