// The sign-on's cryptography on OpenSSL: the RS256 signature check of an access token and
// the random bytes of the PKCE verifier and the state.

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

#include "online/OnlineImpl.h"

namespace {

// Lets a std::unique_ptr free each OpenSSL object with that object's own free function, so every
// early return below releases whatever was made so far.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

// Reads the bytes as an unsigned big-endian number; a null result makes RsaPublicKey give up.
Bignum BignumOf(const QByteArray& bigEndian) {
    return Bignum(BN_bin2bn(reinterpret_cast<const unsigned char*>(bigEndian.constData()),
                            static_cast<int>(bigEndian.size()), nullptr));
}

// The RSA public key of modulus n and exponent e.
Key RsaPublicKey(const QByteArray& n, const QByteArray& e) {
    // Any failed step returns null, which CheckRs256Signature reports as keyBits 0 and holds
    // false.
    const Bignum modulus = BignumOf(n), exponent = BignumOf(e);
    if (!modulus || !exponent) return nullptr;
    const ParamBuilder builder(OSSL_PARAM_BLD_new());
    // The modulus and exponent go into an OSSL_PARAM list under the RSA key's n and e names, the
    // form EVP_PKEY_fromdata reads.
    if (!builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()))
        return nullptr;
    const Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    // EVP_PKEY_fromdata_init must succeed on the context before EVP_PKEY_fromdata may use it.
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0) return nullptr;
    // EVP_PKEY_fromdata allocates the key into this pointer; only on success does Key take
    // ownership.
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return nullptr;
    return Key(key);
}

}  // namespace

Rs256Check CheckRs256Signature(const QByteArray& modulus, const QByteArray& exponent,
                               const QByteArray& data, const QByteArray& signature) {
    Rs256Check check;
    const Key key = RsaPublicKey(modulus, exponent);
    if (!key) return check;
    // The key size is recorded before the signature is tried, so a caller sees it even when the
    // signature fails.
    check.keyBits = EVP_PKEY_get_bits(key.get());
    const DigestContext context(EVP_MD_CTX_new());
    // EVP_DigestVerify gives 1 for a valid signature, 0 for a mismatch and a negative value on
    // error, so only == 1 counts as holding.
    check.holds =
        context &&
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(),
                         reinterpret_cast<const unsigned char*>(signature.constData()),
                         static_cast<std::size_t>(signature.size()),
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<std::size_t>(data.size())) == 1;
    return check;
}

bool SystemRandomBytes(char* bytes, qsizetype count) {
    // RAND_bytes returns 1 only when all count bytes were filled.
    return RAND_bytes(reinterpret_cast<unsigned char*>(bytes), static_cast<int>(count)) == 1;
}
