#pragma once
// The page's files as the shell carries them: a table from path ("/index.html") to the file's bytes,
// stored Brotli-compressed inside the program and unpacked only when the web view asks for one. The
// build writes the table's source from the page's build folder (desktop/AssetPacker.cpp).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

struct PackedAsset {
    std::string_view path;
    const unsigned char* bytes;
    std::size_t size;          // stored (compressed) size
    std::size_t unpackedSize;  // size of the file itself
};

struct Asset {
    std::string bytes;
    std::string contentType;
};

class AssetTable {
  public:
    // `scriptHashes` holds the CSP sources ("'sha256-…'") of the inline scripts of /index.html.
    AssetTable(std::span<const PackedAsset> entries, std::string_view scriptHashes);

    // The unpacked file at `path` (a query or fragment is ignored), or nothing when the table has
    // no such file. "/" is "/index.html". Throws quorvel::Error when a stored file does not unpack.
    std::optional<Asset> find(std::string_view path) const;

    // The content-security policy the page is served under: scripts from the app's own scheme and
    // the page's inline bootstrap only, nothing from the network, no eval.
    std::string contentSecurityPolicy(std::string_view scheme) const;

    std::size_t count() const { return entries_.size(); }

  private:
    std::span<const PackedAsset> entries_;  // sorted by path
    std::string scriptHashes_;
};

// The content type of a file, from its extension; "application/octet-stream" when unknown.
std::string_view contentTypeOf(std::string_view path);

// The table the build packed from the page's build folder.
const AssetTable& builtInAssets();

}  // namespace quorvel
