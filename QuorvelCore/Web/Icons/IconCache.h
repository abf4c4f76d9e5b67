#pragma once
// The folder of app icons: one file per store app, holding the picture bytes exactly as the image
// server sent them, so that an icon already on disk is never requested again. The server reads the
// files through file(); the application model, the first-run flow and the face filler fill the folder
// with fetchMissing(); the daily listing collection keeps a changed icon with save().
//
// A plain value over one folder; every operation works on the folder directly, and nothing is shared
// between calls. Two calls writing the same icon at once each write a whole file; the last one wins.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

class Fetcher;

class IconCache {
  public:
    // What save() throws when the bytes are not a picture of at least 16 x 16 pixels.
    class Failure : public Error {
      public:
        enum class Case { notAnImage };
        static Failure notAnImage() { return Failure(Case::notAnImage); }
        Case value() const { return case_; }

      private:
        explicit Failure(Case value) : Error("not an image of at least 16 x 16 pixels"), case_(value) {}
        Case case_;
    };

    // A picture narrower or lower than this is no icon.
    static constexpr int64_t smallestSide = 16;

    // Builds the cache without touching the disk.
    explicit IconCache(std::filesystem::path directory) : directory(std::move(directory)) {}

    // The folder that holds the icon files.
    std::filesystem::path directory;

    // The icon file of an app (it need not exist): inside `directory`, named by the store's stored
    // value, "-" and the store id made safe, with no extension. An id made only of ASCII letters,
    // digits, ".", "_" and "-" that does not begin with "." is kept as it is ("android-com.example.app").
    // Any other id keeps those characters, less its leading dots, and ends in "~" and 16 hexadecimal
    // digits of its SHA-256, so that ids which clean to the same text ("../x" and "x") never share a
    // file and a name can never leave the folder.
    std::filesystem::path file(Store store, std::string_view storeID) const;

    // Whether the app's icon file exists. Never throws.
    bool has(Store store, std::string_view storeID) const;

    // Keeps the picture as the app's icon: checks its size, creates the folder with its missing parents
    // and replaces the file atomically. Throws Failure::notAnImage (writing nothing) or FileError; a
    // failed write leaves an older file as it was.
    void save(std::string_view image, Store store, std::string_view storeID) const;

    // Downloads, in order, up to `limit` of the wanted icons that have no file yet, and answers how
    // many files it wrote. Entries already on disk, entries whose file an earlier entry already names,
    // and addresses that isFetchable refuses are dropped before the limit counts. One child task per
    // host, each host's icons one after another; a host that finds the machine offline stops, the
    // others go on. Anything that goes wrong skips that icon; it never throws, and stops early when the
    // calling task is cancelled.
    int64_t fetchMissing(const std::vector<IconWanted>& wanted, const Fetcher& fetcher, int64_t limit) const;

    // The request of an icon: a GET of the address with the Safari user agent as its one header.
    static HTTPRequest request(std::string url);

    // Whether an icon address may be requested: an https web address, without user information, whose
    // host is one of the stores' image domains or a name below one.
    static bool isFetchable(std::string_view url);
};

}  // namespace quorvel
