// Reading and changing the shared preferences file as it grows: one read (Linux::string) and one
// change (Linux::set) of files of 1,000, 20,000 and 35,000 members, half texts and half numbers (the
// largest under the most the program reads of the file, Files::smallFileLimit), each against the plain work
// on the same file in the same rounds. Both should grow with the file's size alone, so that each ratio stays
// near its value at 1,000 members (target at most 2.0x).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "Ratios.h"

namespace {

constexpr const char* domain = "bench.preferences";

std::string fileOf(int members) {
    quorvel::JSON document = quorvel::JSON::object();
    auto& storage = document.get_ref<quorvel::JSON::object_t&>();
    for (int i = 0; i < members; ++i) {
        if (i % 2 == 0)
            storage.emplace_back("count." + std::to_string(i), i);
        else
            storage.emplace_back("text." + std::to_string(i), "a text of member " + std::to_string(i));
    }
    return quorvel::writeJSON(document);
}

struct Figures {
    double readMicros;
    double changeMicros;
    double readToParse;      // a read against a plain parse of the file's text
    double changeToRewrite;  // a change against a plain parse, write and atomic replacement of the text
};

Figures measure(int members, int rounds) {
    const std::filesystem::path file = quorvel::Linux::preferencesFile(domain);
    const std::filesystem::path beside = file.parent_path() / "rewritten.json";
    const std::string text = fileOf(members);
    quorvel::Files::createOwnerOnlyFolder(file.parent_path());
    quorvel::Files::writeAtomically(file, text);
    const auto parse = [&] { benchmark::DoNotOptimize(quorvel::parseStoredJSON(text)); };
    const auto rewrite = [&] {
        quorvel::Files::writeAtomically(beside, quorvel::writeJSON(quorvel::parseStoredJSON(text)));
    };
    const benchratios::Ratio read = benchratios::interleaved(
        [] { benchmark::DoNotOptimize(quorvel::Linux::string("text.1", domain)); }, parse, rounds);
    int turn = 0;
    const benchratios::Ratio change = benchratios::interleaved(
        [&] { quorvel::Linux::set("language", std::string(++turn % 2 ? "fr" : "en"), domain); }, rewrite,
        rounds);
    return {read.oursMicros, change.oursMicros, read.ratio, change.ratio};
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "keldra-bench-prefs-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    std::printf(
        "median of interleaved rounds: a read against a plain parse of the same file, a change\n"
        "against a plain parse, write and replacement of it; growth is each ratio against its\n"
        "value at 1,000 members (target at most 2.0x: flat when the work is linear in the size)\n");
    std::printf("%8s %10s %11s %7s %11s %13s %7s\n", "members", "read us", "read/parse", "growth",
                "change us", "change/write", "growth");
    const Figures base = measure(1000, 60);
    std::printf("%8d %10.0f %10.2fx %7s %11.0f %12.2fx %7s\n", 1000, base.readMicros, base.readToParse,
                "1.00x", base.changeMicros, base.changeToRewrite, "1.00x");
    for (const auto& [members, rounds] : {std::pair{20000, 12}, std::pair{35000, 8}}) {
        const Figures f = measure(members, rounds);
        const double readGrowth = f.readToParse / base.readToParse;
        const double changeGrowth = f.changeToRewrite / base.changeToRewrite;
        std::printf("%8d %10.0f %10.2fx %6.2fx %11.0f %12.2fx %6.2fx  %s\n", members, f.readMicros,
                    f.readToParse, readGrowth, f.changeMicros, f.changeToRewrite, changeGrowth,
                    readGrowth <= 2.0 && changeGrowth <= 2.0 ? "ok" : "OVER");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
