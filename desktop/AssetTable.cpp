/*
 * Serves the packed page files: a request path is normalised, found by binary search and
 * decompressed into a fresh Asset on each call, with nothing cached. The same table supplies the
 * content-security policy, whose script hashes come from the packer.
 */
#include "desktop/AssetTable.h"

#include <brotli/decode.h>
#include <algorithm>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

// The entries are only viewed, so their array must outlive the table; the hashes are copied.
AssetTable::AssetTable(std::span<const PackedAsset> entries, std::string_view scriptHashes)
    : entries_(entries), scriptHashes_(scriptHashes) {}

std::optional<Asset> AssetTable::find(std::string_view path) const {
    // "/app.js?v=2#top" becomes "/app.js"; "?x" becomes empty and so means the index page.
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty() || path == "/")
        path = "/index.html";
    // Relies on entries sorted by path in byte order, as the packer writes them; out of order, a
    // file that is present could be missed.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const PackedAsset& a, std::string_view p) { return a.path < p; });
    if (it == entries_.end() || it->path != path)
        return std::nullopt;
    Asset asset{std::string(it->unpackedSize, '\0'), std::string(contentTypeOf(path))};
    // Goes in as the buffer's capacity and comes back as the bytes written, so the check below
    // also catches a file that unpacks short.
    std::size_t decoded = asset.bytes.size();
    auto result = BrotliDecoderDecompress(it->size, it->bytes, &decoded,
                                          reinterpret_cast<uint8_t*>(asset.bytes.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != it->unpackedSize)
        throw Error("the built-in file " + std::string(path) + " does not unpack");
    return asset;
}

std::string AssetTable::contentSecurityPolicy(std::string_view scheme) const {
    std::string self = std::string(scheme) + ":";
    std::string policy = "default-src 'none'; script-src " + self;
    // Skipped when there are no inline scripts, leaving only the scheme as a script source.
    if (!scriptHashes_.empty())
        policy += " " + scriptHashes_;
    policy += "; style-src " + self + " 'unsafe-inline'; font-src " + self + "; img-src " + self +
              " data:; connect-src 'none'; frame-src 'none'; object-src 'none'; base-uri 'none';"
              " form-action 'none'";
    return policy;
}

std::string_view contentTypeOf(std::string_view path) {
    static constexpr std::pair<std::string_view, std::string_view> types[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ttf", "font/ttf"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // The match is case-sensitive, so "/A.PNG" gets the fallback type. No listed extension is a
    // suffix of another, so their order does not matter.
    for (auto [extension, type] : types)
        if (path.size() > extension.size() && path.ends_with(extension))
            return type;
    return "application/octet-stream";
}

}  // namespace quorvel
