#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <variant>

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/DeveloperAccounts/StoreKeys.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/Values.h"

namespace quorvel {

// Readable failures: the records' fields rather than their bytes.
void PrintTo(const ASCCredentials& c, std::ostream* out) {
    *out << "{" << c.issuerID << " | " << c.keyID << " | " << c.privateKeyPEM << "}";
}
void PrintTo(const PlayServiceAccount& a, std::ostream* out) {
    *out << "{" << a.clientEmail << " | " << a.privateKeyPEM << "}";
}

namespace CredentialsTests {

using testvalues::thrown;

using namespace std::chrono_literals;

// --- Keys made for the tests ----------------------------------------------------------------------

using PKey = std::shared_ptr<EVP_PKEY>;

PKey generated(EVP_PKEY* key) {
    EXPECT_NE(key, nullptr);
    return PKey(key, EVP_PKEY_free);
}

template <typename Write>
std::string written(Write write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    EXPECT_EQ(write(bio.get()), 1);
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

std::string pkcs8(const PKey& key) {
    return written([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

struct Keys {
    PKey p256 = generated(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    PKey p384 = generated(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-384"));
    PKey rsa = generated(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048}));
    std::string p256PEM = pkcs8(p256);
    std::string p256SEC1 = written([&](BIO* bio) {
        return PEM_write_bio_PrivateKey_traditional(bio, p256.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    std::string p256Public = written([&](BIO* bio) { return PEM_write_bio_PUBKEY(bio, p256.get()); });
    std::string p256Encrypted = written([&](BIO* bio) {
        return PEM_write_bio_PKCS8PrivateKey(bio, p256.get(), EVP_aes_256_cbc(), nullptr, 0, nullptr,
                                             const_cast<char*>("passphrase"));
    });
    std::string p384PEM = pkcs8(p384);
    std::string rsaPEM = pkcs8(rsa);
};

// RSA key generation takes a while: every test shares one set.
const Keys& keys() {
    static const Keys made;
    return made;
}

std::string replacing(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The base64 body of a one-block PEM text: the lines between its marker lines, joined by `separator`.
std::string bodyOf(const std::string& pem, std::string_view separator) {
    std::string body;
    size_t start = pem.find('\n') + 1;
    size_t end = pem.find("-----END");
    for (size_t at = start; at < end;) {
        size_t lineEnd = pem.find('\n', at);
        if (!body.empty())
            body += separator;
        body += pem.substr(at, lineEnd - at);
        at = lineEnd + 1;
    }
    return body;
}

// --- Reading tokens back --------------------------------------------------------------------------

struct JWT {
    std::string headerSegment, claimsSegment, signatureSegment;
    std::string header, claims, signature;  // decoded
    std::string signingInput() const { return headerSegment + "." + claimsSegment; }
};

JWT split(const std::string& token) {
    JWT jwt;
    size_t first = token.find('.');
    size_t second = token.find('.', first + 1);
    EXPECT_NE(second, std::string::npos) << "two dots expected";
    EXPECT_EQ(token.find('.', second + 1), std::string::npos) << "exactly two dots expected";
    jwt.headerSegment = token.substr(0, first);
    jwt.claimsSegment = token.substr(first + 1, second - first - 1);
    jwt.signatureSegment = token.substr(second + 1);
    jwt.header = Base64::decodeURL(jwt.headerSegment).value_or("<not base64url>");
    jwt.claims = Base64::decodeURL(jwt.claimsSegment).value_or("<not base64url>");
    jwt.signature = Base64::decodeURL(jwt.signatureSegment).value_or("<not base64url>");
    return jwt;
}

bool verifies(const PKey& key, const std::string& message, const std::string& signature) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                            message.size()) == 1;
}

// A raw r||s signature turned back into the DER form libcrypto verifies.
std::string derFromRaw(const std::string& raw) {
    if (raw.size() != 64)
        return {};
    auto bytes = reinterpret_cast<const unsigned char*>(raw.data());
    ECDSA_SIG* signature = ECDSA_SIG_new();
    ECDSA_SIG_set0(signature, BN_bin2bn(bytes, 32, nullptr), BN_bin2bn(bytes + 32, 32, nullptr));
    unsigned char* der = nullptr;
    int length = i2d_ECDSA_SIG(signature, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    ECDSA_SIG_free(signature);
    return out;
}

const Instant someInstant{1'700'000'000'900ms};

// --- Normalising pasted key text ------------------------------------------------------------------

// A body of 150 base64 characters: two full lines and one of 22.
const std::string sampleBody = [] {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string body;
    for (size_t i = 0; i < 150; ++i)
        body += alphabet[i * 7 % 64];
    return body;
}();
const std::string samplePEM = "-----BEGIN PRIVATE KEY-----\n" + sampleBody.substr(0, 64) + "\n" +
                              sampleBody.substr(64, 64) + "\n" + sampleBody.substr(128) +
                              "\n-----END PRIVATE KEY-----";
const std::string emptyPEM = "-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----";

std::string wrapped(const std::string& body) {
    return replacing(emptyPEM, "\n", "\n" + body + "\n");
}

TEST(ASCCredentials, NormalizesWhatUsersPaste) {
    std::string pemBase64 = Base64::encode(samplePEM + "\n");
    std::string notText = Base64::encode("\xff\xfe\xfd-----BEGIN PRIVATE KEY-----");
    struct Case {
        const char* name;
        std::string pasted;
        std::string expected;
    };
    const Case cases[] = {
        {"PEM as it is, surrounded by spaces and line breaks", "  \n\t" + samplePEM + "\n\n ", samplePEM},
        {"line breaks escaped as backslash-n, with spaces around",
         "  " + replacing(samplePEM, "\n", "\\n") + " ", samplePEM},
        {"CRLF line breaks are kept", replacing(samplePEM, "\n", "\r\n") + "\r\n",
         replacing(samplePEM, "\n", "\r\n")},
        {"foreign marker lines are kept", "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----",
         "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----"},
        {"a PEM whose line breaks were lost is kept",
         "-----BEGIN PRIVATE KEY----- " + sampleBody + " -----END PRIVATE KEY-----",
         "-----BEGIN PRIVATE KEY----- " + sampleBody + " -----END PRIVATE KEY-----"},
        {"body on one line", sampleBody, samplePEM},
        {"body broken over lines with spaces and tabs",
         sampleBody.substr(0, 20) + " \n\t " + sampleBody.substr(20, 90) + "\r\n  " + sampleBody.substr(110),
         samplePEM},
        {"body with Unicode spaces inside and around",
         "\u00A0" + sampleBody.substr(0, 50) + "\u3000" + sampleBody.substr(50) + "\u2028", samplePEM},
        {"body of exactly one line", sampleBody.substr(0, 64),
         "-----BEGIN PRIVATE KEY-----\n" + sampleBody.substr(0, 64) + "\n-----END PRIVATE KEY-----"},
        {"base64 of a whole PEM file", pemBase64, samplePEM},
        {"base64 of a whole PEM file over several lines",
         pemBase64.substr(0, 40) + "\n" + pemBase64.substr(40, 40) + "\n" + pemBase64.substr(80) + "\n",
         samplePEM},
        {"base64 of bytes that are not text", notText, wrapped(notText)},
        {"base64 of text without a begin marker", Base64::encode("hello, key"),
         wrapped(Base64::encode("hello, key"))},
        {"a lower-case begin marker is not one", "-----begin key-----\nabc",
         wrapped("-----beginkey-----abc")},
        {"empty text", "", emptyPEM},
        {"only white space", " \n\t\u00A0\r\n", emptyPEM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ASCCredentials::normalizedPEM(c.pasted), c.expected) << c.name;
}

TEST(ASCCredentials, KeepsWhatItIsGivenInJSON) {
    ASCCredentials credentials{" 69a6de70/x ", "2X9R4HXF34\n", "-----BEGIN PRIVATE KEY-----\nAB"};
    EXPECT_EQ(
        writeJSON(JSON(credentials)),
        R"({"issuerID":" 69a6de70/x ","keyID":"2X9R4HXF34\n","privateKeyPEM":"-----BEGIN PRIVATE KEY-----\nAB"})");
    EXPECT_EQ(parseJSON(writeJSON(JSON(credentials))).get<ASCCredentials>(), credentials);
    EXPECT_EQ(
        parseJSON(R"({"extra":1,"privateKeyPEM":"c","keyID":" b","issuerID":"a"})").get<ASCCredentials>(),
        (ASCCredentials{"a", " b", "c"}));
}

TEST(ASCCredentials, DecodingNeedsAllThreeTexts) {
    const char* refused[] = {
        R"({"issuerID":"a","keyID":"b"})",
        R"({"issuerID":1,"keyID":"b","privateKeyPEM":"c"})",
        R"({"issuerID":"a","keyID":null,"privateKeyPEM":"c"})",
        R"(["a","b","c"])",
    };
    for (const char* text : refused) {
        EXPECT_THROW(parseJSON(text).get<ASCCredentials>(), DecodingError) << text;
    }
}

// --- App Store Connect tokens ---------------------------------------------------------------------

TEST(ASCAuth, TokenHasTheExactHeaderAndClaimsAndVerifies) {
    ASCCredentials credentials{"57246542-96fe/1a63", "KEY/123", keys().p256PEM};
    JWT jwt = split(ASCAuth::token(credentials, someInstant));

    EXPECT_EQ(jwt.header, R"({"alg":"ES256","kid":"KEY/123","typ":"JWT"})");
    EXPECT_EQ(jwt.claims,
              R"({"aud":"appstoreconnect-v1","exp":1700000900,"iat":1700000000,"iss":"57246542-96fe/1a63"})");
    ASSERT_EQ(jwt.signature.size(), 64u);
    EXPECT_TRUE(verifies(keys().p256, jwt.signingInput(), derFromRaw(jwt.signature)));
    for (const auto& segment : {jwt.headerSegment, jwt.claimsSegment, jwt.signatureSegment}) {
        EXPECT_EQ(segment.find_first_of("=+/"), std::string::npos) << segment;
    }
}

TEST(ASCAuth, IssuedAtIsTheInstantInWholeSeconds) {
    ASCCredentials credentials{"issuer", "key", keys().p256PEM};
    const std::pair<Instant, int64_t> cases[] = {
        {Instant{1'700'000'000'000ms}, 1'700'000'000},
        {Instant{1'700'000'000'900ms}, 1'700'000'000},
        {Instant{1'700'000'000'999ms}, 1'700'000'000},
        {Instant{999ms}, 0},
    };
    for (const auto& [instant, seconds] : cases) {
        JSON claims = parseJSON(split(ASCAuth::token(credentials, instant)).claims);
        EXPECT_EQ(claims["iat"], seconds);
        EXPECT_EQ(claims["exp"], seconds + ASCAuth::lifetime);
    }
}

TEST(ASCAuth, SignsWithTheKeyInEveryPastedForm) {
    const std::string& pem = keys().p256PEM;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"PKCS#8 PEM", pem},
        {"line breaks escaped", " " + replacing(pem, "\n", "\\n") + " "},
        {"CRLF line breaks", replacing(pem, "\n", "\r\n")},
        {"bare body over lines", bodyOf(pem, " \n ")},
        {"bare body on one line", bodyOf(pem, "")},
        {"base64 of the PEM file", Base64::encode(pem)},
        {"SEC 1 EC private key", keys().p256SEC1},
        {"parameters block before the key",
         "-----BEGIN EC PARAMETERS-----\nBggqhkjOPQMBBw==\n-----END EC PARAMETERS-----\n" + keys().p256SEC1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JWT jwt = split(ASCAuth::token({"issuer", "key", c.text}, someInstant));
        EXPECT_TRUE(verifies(keys().p256, jwt.signingInput(), derFromRaw(jwt.signature)));
    }
}

TEST(ASCAuth, RefusesWhatIsNotAP256PrivateKey) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"random text", "this is not a key"},
        {"markers around damaged data",
         "-----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMGByqGSM49AgEG\n-----END PRIVATE KEY-----"},
        {"a cut key", keys().p256PEM.substr(0, keys().p256PEM.size() / 2) + "\n-----END PRIVATE KEY-----"},
        {"a public key", keys().p256Public},
        {"an encrypted key", keys().p256Encrypted},
        {"a P-384 key", keys().p384PEM},
        {"an RSA key", keys().rsaPEM},
    };
    for (const auto& c : cases) {
        auto error = thrown<ASCError>([&] { ASCAuth::token({"issuer", "key", c.text}, someInstant); });
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), ASCError::Kind::unreadableKey) << c.name;
    }
}

// --- Google service accounts ----------------------------------------------------------------------

// A key file as Google issues it, with the members the system does not keep.
std::string googleKeyFile(const std::string& clientEmail, const std::string& privateKey) {
    JSON file = {
        {"type", "service_account"},
        {"project_id", "sample-project"},
        {"private_key_id", "0123456789abcdef"},
        {"private_key", privateKey},
        {"client_email", clientEmail},
        {"client_id", "123456789012345678901"},
        {"auth_uri", "https://accounts.google.com/o/oauth2/auth"},
        {"token_uri", "https://oauth2.googleapis.com/token"},
    };
    return writeJSON(file, JSONStyle{JSONStyle::Keys::declared, false, true});
}

TEST(PlayAuth, AssertionHasTheExactHeaderAndClaimsAndVerifies) {
    PlayServiceAccount account{"keldra@sample-project.iam.gserviceaccount.com", keys().rsaPEM};
    const std::string scopes[] = {std::string(PlayAuth::scope),
                                  "https://www.googleapis.com/auth/playdeveloperreporting"};
    for (const auto& scope : scopes) {
        std::string assertion = PlayAuth::assertion(account, someInstant, scope);
        JWT jwt = split(assertion);
        EXPECT_EQ(jwt.header, R"({"alg":"RS256","typ":"JWT"})");
        EXPECT_EQ(jwt.claims,
                  R"({"aud":"https://oauth2.googleapis.com/token","exp":1700003600,"iat":1700000000,)"
                  R"("iss":"keldra@sample-project.iam.gserviceaccount.com","scope":")" +
                      scope + R"("})");
        EXPECT_TRUE(verifies(keys().rsa, jwt.signingInput(), jwt.signature));
        EXPECT_EQ(assertion.find_first_of("=+/"), std::string::npos);
    }
}

TEST(PlayAuth, RefusesWhatIsNotAnRSAPrivateKey) {
    const std::string texts[] = {
        "", "not PEM at all", keys().p256PEM, keys().p256Public,
        "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n-----END PRIVATE KEY-----"};
    for (const auto& text : texts) {
        auto error = thrown<PlayError>([&] {
            PlayAuth::assertion({"a@b.c", text}, someInstant, PlayAuth::scope);
        });
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->kind(), PlayError::Kind::unreadableKey);
    }
}

TEST(PlayServiceAccount, KeepsOnlyTheTwoMembers) {
    PlayServiceAccount minimal = PlayServiceAccount::decode(
        R"({"client_email":"a@b.iam.gserviceaccount.com","private_key":"K\nL\n"})");
    EXPECT_EQ(PlayServiceAccount::decode(googleKeyFile("a@b.iam.gserviceaccount.com", "K\nL\n")), minimal);
    EXPECT_EQ(minimal, (PlayServiceAccount{"a@b.iam.gserviceaccount.com", "K\nL\n"}));
    EXPECT_EQ(writeJSON(JSON(minimal)),
              R"({"client_email":"a@b.iam.gserviceaccount.com","private_key":"K\nL\n"})");
}

TEST(PlayServiceAccount, DecodingFailsWithoutQuotingTheBytes) {
    const char* refused[] = {
        R"({"client_email":"a@b"})",
        R"({"client_email":"a@b","private_key":7})",
        R"({"client_email":null,"private_key":"MIIsecretbody"})",
        R"(["a@b","MIIsecretbody"])",
        R"({"client_email":"a@b","private_key":"MIIsecretbody",,})",
        "MIIsecretbody",
    };
    for (const char* bytes : refused) {
        auto error = thrown<DecodingError>([&] { PlayServiceAccount::decode(bytes); });
        ASSERT_TRUE(error) << bytes;
        EXPECT_EQ(std::string(error->what()).find("secret"), std::string::npos) << error->what();
    }
}

// --- Keys the user enters -------------------------------------------------------------------------

TEST(StoreKeys, AppStoreConnectTrimsTheIdsAndNormalizesTheKey) {
    std::string keyFile = "\n " + replacing(keys().p256PEM, "\n", "\\n") + " \n";
    ASCCredentials credentials =
        StoreKeys::appStoreConnect("  69a6de70-03db\n", "\t2X9R4HXF34 \r\n", keyFile);
    EXPECT_EQ(credentials, (ASCCredentials{"69a6de70-03db", "2X9R4HXF34", keys().p256PEM}));
}

TEST(StoreKeys, AppStoreConnectRefusesEmptyIdsAndUnreadableKeys) {
    const std::string badCredentials =
        "App Store Connect refused the keys: check the issuer, the key ID and the .p8 key in Settings, and "
        "that this "
        "PC’s date and time are right.";
    const std::string unreadableKey =
        "The .p8 key can’t be read: paste the AuthKey_….p8 file as it is, with its BEGIN and END lines.";
    struct Case {
        const char* name;
        std::string issuerID, keyID, keyFile;
        ASCError::Kind kind;
        const std::string& text;
    };
    const Case cases[] = {
        {"empty key id", "issuer", "", keys().p256PEM, ASCError::Kind::badCredentials, badCredentials},
        {"issuer id of white space", " \n\t", "KEY", keys().p256PEM, ASCError::Kind::badCredentials,
         badCredentials},
        {"ids are checked before the key", "issuer", "\u00A0\u2003", "not a key",
         ASCError::Kind::badCredentials, badCredentials},
        {"random text", "issuer", "KEY", "Lorem ipsum dolor sit amet", ASCError::Kind::unreadableKey,
         unreadableKey},
        {"a certificate", "issuer", "KEY",
         "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----",
         ASCError::Kind::unreadableKey, unreadableKey},
        {"a public key", "issuer", "KEY", keys().p256Public, ASCError::Kind::unreadableKey, unreadableKey},
        {"an RSA key", "issuer", "KEY", keys().rsaPEM, ASCError::Kind::unreadableKey, unreadableKey},
        {"an empty key file", "issuer", "KEY", "", ASCError::Kind::unreadableKey, unreadableKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto error = thrown<ASCError>([&] { StoreKeys::appStoreConnect(c.issuerID, c.keyID, c.keyFile); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->message(), c.text);
    }
}

TEST(StoreKeys, PlayServiceAccountIsTheDecodedAccountWhenItSigns) {
    auto result =
        StoreKeys::playServiceAccount(googleKeyFile(" keldra@p.iam.gserviceaccount.com ", keys().rsaPEM));
    ASSERT_TRUE(std::holds_alternative<PlayServiceAccount>(result));
    EXPECT_EQ(std::get<PlayServiceAccount>(result),
              (PlayServiceAccount{" keldra@p.iam.gserviceaccount.com ", keys().rsaPEM}));
}

TEST(StoreKeys, PlayServiceAccountProblems) {
    using Problem = StoreKeys::PlayKeyProblem;
    const std::string rsa = keys().rsaPEM;
    struct Case {
        const char* name;
        std::string json;
        Problem problem;
    };
    const Case cases[] = {
        {"an OAuth client file",
         R"({"installed":{"client_id":"1.apps.googleusercontent.com","client_secret":"x"}})",
         Problem::notAServiceAccount},
        {"a JSON array", "[]", Problem::notAServiceAccount},
        {"an empty object", "{}", Problem::notAServiceAccount},
        {"not JSON", "-----BEGIN PRIVATE KEY-----", Problem::notAServiceAccount},
        {"a number as the e-mail", writeJSON(JSON{{"client_email", 42}, {"private_key", rsa}}),
         Problem::notAServiceAccount},
        {"an empty private key", googleKeyFile("a@b.iam.gserviceaccount.com", ""),
         Problem::notAServiceAccount},
        {"an empty e-mail", googleKeyFile("", rsa), Problem::notAServiceAccount},
        {"a private key that is not PEM", googleKeyFile("a@b.iam.gserviceaccount.com", "not a key"),
         Problem::unreadableKey},
        {"an EC private key", googleKeyFile("a@b.iam.gserviceaccount.com", keys().p256PEM),
         Problem::unreadableKey},
    };
    for (const auto& c : cases) {
        auto result = StoreKeys::playServiceAccount(c.json);
        ASSERT_TRUE(std::holds_alternative<Problem>(result)) << c.name;
        EXPECT_EQ(std::get<Problem>(result), c.problem) << c.name;
    }
}

TEST(StoreKeys, TextsOfTheProblemsInBothLanguages) {
    using Problem = StoreKeys::PlayKeyProblem;
    struct Case {
        UILanguage language;
        std::string notAServiceAccount, unreadablePlayKey, badCredentials, unreadableASCKey;
    };
    const Case cases[] = {
        {UILanguage::en, "This file isn't a service account's key: it has no client_email and private_key.",
         "The service account key can’t be read: paste Google’s JSON file as it is.",
         "App Store Connect refused the keys: check the issuer, the key ID and the .p8 key in Settings, and "
         "that this "
         "PC’s date and time are right.",
         "The .p8 key can’t be read: paste the AuthKey_….p8 file as it is, with its BEGIN and END lines."},
        {UILanguage::fr,
         "Ce fichier n'est pas la clé d'un compte de service : il n'a pas de client_email ni de private_key.",
         "La clé du compte de service ne se lit pas : colle le fichier JSON de Google tel quel.",
         "Clés App Store Connect refusées : vérifie l'émetteur, l'identifiant de clé et la clé .p8 dans "
         "Réglages, et "
         "que la date et l'heure de ce PC sont justes.",
         "La clé .p8 ne se lit pas : colle le fichier AuthKey_….p8 tel quel, avec ses lignes BEGIN et END."},
    };
    for (const auto& c : cases) {
        Strings::scoped.withValue(c.language, [&] {
            EXPECT_EQ(StoreKeys::message(Problem::notAServiceAccount), c.notAServiceAccount);
            EXPECT_EQ(StoreKeys::message(Problem::unreadableKey), c.unreadablePlayKey);
            EXPECT_EQ(PlayError::unreadableKey().message(), c.unreadablePlayKey);
            EXPECT_EQ(ASCError::badCredentials().message(), c.badCredentials);
            EXPECT_EQ(ASCError::unreadableKey().message(), c.unreadableASCKey);
        });
    }
}

}  // namespace CredentialsTests
}  // namespace quorvel
