/*
 * Holds an OpenSSL RSA key and does RS256 work with it. A key comes in either as the public
 * numbers of a JWK or as a fresh pair, and the RsaKey object then owns the EVP_PKEY and frees it.
 * Signing and verifying change nothing in the object, since each call makes its own digest
 * context. The public numbers go out in the encoding that FromJwk reads, so an exported key can be
 * loaded again for verifying.
 */
#include "RsaKey.h"

#include "TokenCrypto.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <stdexcept>
#include <vector>

namespace bumpfall::server {
namespace {

struct DigestContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
};

// Reads the bytes as a big-endian unsigned number. The result is newly allocated, so the caller
// must free it.
BIGNUM* ToBignum(const std::string& bytes) {
    return BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                     nullptr);
}

}  // namespace

std::shared_ptr<RsaKey> RsaKey::FromJwk(std::string_view n, std::string_view e) {
    const auto modulus = Base64UrlDecode(n);
    const auto exponent = Base64UrlDecode(e);
    // Keys shorter than 2048 bits are not safe for signatures any more.
    if (!modulus || !exponent || modulus->size() < 256 || exponent->empty()) {
        return nullptr;
    }
    // From here on there is no early return: whatever was allocated, even in part, must reach the
    // frees below.
    BIGNUM* bnN = ToBignum(*modulus);
    BIGNUM* bnE = ToBignum(*exponent);
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    if (bnN && bnE && builder && ctx && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, bnN) == 1 &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, bnE) == 1 &&
        (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr && EVP_PKEY_fromdata_init(ctx) == 1) {
        if (EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) != 1) {
            key = nullptr;
        }
    }
    // These functions all accept null, so a step that failed above needs no case of its own. The
    // key holds its own copy of the numbers.
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(builder);
    BN_free(bnN);
    BN_free(bnE);
    return key ? std::make_shared<RsaKey>(key) : nullptr;
}

std::shared_ptr<RsaKey> RsaKey::Generate() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) {
        throw std::runtime_error("RSA key generation failed");
    }
    return std::make_shared<RsaKey>(key);
}

RsaKey::~RsaKey() {
    EVP_PKEY_free(key_);
}

bool RsaKey::Verify(std::string_view message, std::string_view signature) const {
    DigestContext d;
    return d.ctx && EVP_DigestVerifyInit(d.ctx, nullptr, EVP_sha256(), nullptr, key_) == 1 &&
           EVP_DigestVerify(d.ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::string RsaKey::Sign(std::string_view message) const {
    DigestContext d;
    size_t length = 0;
    // With a null buffer the call only reports the room a signature needs, 256 bytes for a
    // 2048-bit key.
    if (!d.ctx || EVP_DigestSignInit(d.ctx, nullptr, EVP_sha256(), nullptr, key_) != 1 ||
        EVP_DigestSign(d.ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1) {
        throw std::runtime_error("RSA signing failed");
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(d.ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
        throw std::runtime_error("RSA signing failed");
    }
    signature.resize(length);
    return signature;
}

std::string RsaKey::PublicNumber(const char* name) const {
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(key_, name, &bn) != 1) {
        throw std::runtime_error("RSA key has no public numbers");
    }
    // BN_num_bytes leaves out leading zeros, as a JWK wants: 65537 takes three bytes, 01 00 01,
    // and encodes as AQAB.
    std::string bytes(static_cast<size_t>(BN_num_bytes(bn)), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(bn);
    return Base64UrlEncode(bytes);
}

std::string RsaKey::ModulusBase64Url() const {
    return PublicNumber(OSSL_PKEY_PARAM_RSA_N);
}

std::string RsaKey::ExponentBase64Url() const {
    return PublicNumber(OSSL_PKEY_PARAM_RSA_E);
}

}  // namespace bumpfall::server
