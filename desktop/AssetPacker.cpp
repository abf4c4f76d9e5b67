// asset-packer: writes the C++ source of an asset table from a folder of page files.
// Usage: asset-packer <page folder> <output .cpp> <function name>
// Each file is stored Brotli-compressed under its path from the folder ("/index.html"); the inline
// scripts of /index.html are hashed for the page's content-security policy.
#include <brotli/encode.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/SHA256.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof())
        throw std::runtime_error("cannot read " + path.string());
    return bytes.str();
}

std::string compress(const std::string& bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("brotli refused a file");
    out.resize(size);
    return out;
}

// The CSP hash sources of every <script> without a src attribute.
std::string inlineScriptHashes(const std::string& html) {
    std::string hashes;
    std::size_t at = 0;
    while ((at = html.find("<script", at)) != std::string::npos) {
        std::size_t close = html.find('>', at);
        if (close == std::string::npos)
            break;
        std::string tag = html.substr(at, close - at);
        std::size_t end = html.find("</script>", close);
        if (end == std::string::npos)
            break;
        if (tag.find(" src=") == std::string::npos) {
            std::string body = html.substr(close + 1, end - close - 1);
            auto digest = quorvel::SHA256::digest(body);
            std::string raw(reinterpret_cast<const char*>(digest.data()), digest.size());
            if (!hashes.empty())
                hashes += ' ';
            hashes += "'sha256-" + quorvel::Base64::encode(raw) + "'";
        }
        at = end;
    }
    return hashes;
}

std::string cString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: asset-packer <page folder> <output .cpp> <function name>\n";
        return 64;
    }
    try {
        fs::path root = argv[1];
        std::vector<std::pair<std::string, fs::path>> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files.emplace_back("/" + fs::relative(entry.path(), root).generic_string(), entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty())
            throw std::runtime_error("no page files in " + root.string());

        std::ostringstream out;
        out << "// Written by asset-packer from the page's build folder; do not edit.\n"
            << "#include \"desktop/AssetTable.h\"\n\nnamespace quorvel {\nnamespace {\n";
        std::string hashes;
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string bytes = readFile(files[i].second);
            if (files[i].first == "/index.html")
                hashes = inlineScriptHashes(bytes);
            std::string packed = compress(bytes);
            out << "const unsigned char file" << i << "[] = {";
            for (std::size_t b = 0; b < packed.size(); ++b)
                out << (b % 40 == 0 ? "\n" : "") << unsigned(static_cast<unsigned char>(packed[b])) << ',';
            out << "};\n";
            files[i].second = std::to_string(bytes.size());
        }
        out << "const PackedAsset entries[] = {\n";
        for (std::size_t i = 0; i < files.size(); ++i)
            out << "    {" << cString(files[i].first) << ", file" << i << ", sizeof file" << i << ", "
                << files[i].second.string() << "},\n";
        out << "};\n}  // namespace\n\nconst AssetTable& " << argv[3] << "() {\n"
            << "    static const AssetTable table(entries, " << cString(hashes) << ");\n"
            << "    return table;\n}\n\n}  // namespace quorvel\n";

        std::string temporary = std::string(argv[2]) + ".partial";
        std::ofstream(temporary, std::ios::binary) << out.str();
        fs::rename(temporary, argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "asset-packer: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
