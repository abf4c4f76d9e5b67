// The settings page of a power user, presented and written as its answer, against the reads the
// presenter makes on every run (the language choice and keldra-mcp beside the program). The data
// folder holds a fortnight of daily copies and 30 days of raw answers, 3,000 searches a day (300
// keywords in 10 countries), under the working folder (made once); what it keeps is measured once,
// as the page's arrival does off the main thread, and that walk's time is printed beside. Three App
// Store Connect keys are listed and the guide is open. The page asks for the view on every change
// event, so the whole should stay under 16 ms.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Runtime/DataKeeping.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Settings/SettingsKeys.h"
#include "QuorvelModels/Settings/SettingsPresenter.h"
#include "Ratios.h"
#include "support/AccountRigs.h"
#include "support/ModelHandle.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

std::string hexName(int value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016x", value);
    return text;
}

constexpr int archiveDays = 30;
constexpr int searchesPerDay = 3000;
constexpr int copies = 14;
const char* const countries[] = {"us", "fr", "de", "gb", "it", "es", "br", "jp", "ca", "au"};

void touch(const fs::path& file, size_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
}

// The data folder, made once: daily copies and the raw archive's day folders.
fs::path dataFolder() {
    const fs::path root = fs::absolute("bench-settings-data");
    if (fs::exists(root / "ready"))
        return root;
    std::fprintf(stderr, "making %s: %d archived answers...\n", root.c_str(), archiveDays * searchesPerDay);
    for (int d = 0; d < copies; ++d)
        touch(root / "backups" / ("quorvel-2025-06-" + std::to_string(10 + d) + ".sqlite"), 4096);
    for (int d = 0; d < archiveDays; ++d) {
        const std::string day = "2025-06-" + std::string(d + 1 < 10 ? "0" : "") + std::to_string(d + 1);
        for (int s = 0; s < searchesPerDay; ++s)
            touch(root / "raw" / day / "ios" / countries[s % 10] / (hexName(s) + ".gz"), 64);
    }
    touch(root / "ready", 0);
    return root;
}

}  // namespace

int main() {
    const fs::path root = dataFolder();
    MainQueue queue;
    auto model = makeAppModel(queue, [&] {
        return Runtime::live(DataPaths{root, root / "logs"}, Calendar::utc(), 1);
    });
    const testing::ModelHandle handle(model);
    if (!handle.runtime())
        throw std::runtime_error("no runtime over " + root.string());
    handle.page = Page::settings();

    SettingsKeys::Services services;
    services.secrets = std::make_shared<testing::KeyringInMemory>();
    services.marks = std::make_shared<PreferencesHealthMarks>();
    services.transport = [](double, double) -> std::shared_ptr<HTTPTransport> { return nullptr; };
    services.copy = [](std::string) {};
    SettingsKeys keys(queue, services);
    for (const char* keyID : {"KEY1", "KEY2", "KEY3"})
        keys.saveKey("issuer", keyID, testing::p256KeyPEM());
    keys.seen.mutate([](auto& seen) { seen["appstoreconnect:KEY1"] = "Sees 3 apps: Alpha, Beta and Gamma"; });
    keys.guide = ConnectionGuide::Service::googlePlay;
    std::optional<DataKeeping> kept;
    const auto walkStart = std::chrono::steady_clock::now();
    kept = DataKeeping::read(handle.runtime()->paths);
    const double walk =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - walkStart).count();
    keys.keeping = kept;

    size_t bytes = 0;
    const benchratios::Ratio ratio = benchratios::interleaved(
        [&] { bytes = writeJSON(JSON(*SettingsPresenter::present(*model, keys))).size(); },
        [&] {
            (void)Linux::string(LanguageChoice::storageKey, LanguageChoice::domain());
            (void)SettingsPresenter::aiAssistant();
        },
        40);
    const double millis = ratio.oursMicros / 1000;
    std::printf(
        "settings, %d archived answers, %d copies, %zu keys: presenter + JSON %.2f ms (%s 16 ms) | its reads "
        "alone %.2f ms | ratio %.2fx | %zu bytes | the arrival's walk of the data folder, off the main "
        "thread, "
        "%.0f ms\n",
        archiveDays * searchesPerDay, copies, keys.keys.untracked().size(), millis,
        millis < 16 ? "under" : "OVER", ratio.baselineMicros / 1000, ratio.ratio, bytes, walk);
    return millis < 16 ? 0 : 1;
}
