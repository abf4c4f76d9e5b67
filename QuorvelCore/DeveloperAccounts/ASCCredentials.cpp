#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

namespace {

constexpr std::string_view beginMarkerOpening = "-----BEGIN";
constexpr std::string_view pkcs8Begin = "-----BEGIN PRIVATE KEY-----";
constexpr std::string_view pkcs8End = "-----END PRIVATE KEY-----";
constexpr size_t pemLineLength = 64;

int32_t length(std::string_view text) {
    return static_cast<int32_t>(text.size());
}

std::string removingWhitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    int32_t i = 0;
    while (i < length(text)) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(text.data(), i, length(text), c);
        if (c >= 0 && u_isUWhiteSpace(c))
            continue;
        out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    }
    return out;
}

std::string replacingEscapedLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string wrappedAsPKCS8(std::string_view body) {
    std::string pem(pkcs8Begin);
    for (size_t at = 0; at < body.size(); at += pemLineLength) {
        pem += '\n';
        pem += body.substr(at, pemLineLength);
    }
    pem += '\n';
    pem += pkcs8End;
    return pem;
}

}  // namespace

std::string ASCCredentials::normalizedPEM(std::string_view text) {
    std::string pem = replacingEscapedLineBreaks(trimmingWhitespace(text));
    if (pem.find(beginMarkerOpening) != std::string::npos)
        return pem;

    std::string compact = removingWhitespace(pem);
    if (auto decoded = Base64::decode(compact)) {
        if (isValidUTF8(*decoded) && decoded->find(beginMarkerOpening) != std::string::npos) {
            return trimmingWhitespace(*decoded);
        }
    }
    return wrappedAsPKCS8(compact);
}

void to_json(JSON& json, const ASCCredentials& credentials) {
    json = JSON::object();
    json["issuerID"] = credentials.issuerID;
    json["keyID"] = credentials.keyID;
    json["privateKeyPEM"] = credentials.privateKeyPEM;
}

void from_json(const JSON& json, ASCCredentials& credentials) {
    credentials.issuerID = decodeString(requiredMember(json, "issuerID"));
    credentials.keyID = decodeString(requiredMember(json, "keyID"));
    credentials.privateKeyPEM = decodeString(requiredMember(json, "privateKeyPEM"));
}

}  // namespace quorvel
