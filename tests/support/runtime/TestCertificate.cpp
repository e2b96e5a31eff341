/*
 * Builds a throwaway TLS identity with OpenSSL: a P-256 key and a certificate signed by that same
 * key, both saved as PEM. The constructor makes the directory and then runs generate(), which
 * fills in the certificate, signs it and writes the two files. OpenSSL objects are mostly held by
 * unique_ptr with the small deleters below, and failed steps go through check(), which throws.
 */
#include "support/runtime/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bm::test {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ExtensionDeleter {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bm-cert-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so afterwards pattern holds the real
    // directory name.
    check(mkdtemp(pattern.data()) != nullptr, "no temporary directory");
    return pattern;
}

void addExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself. The context
    // lets values such as "hash" be worked out from the certificate's own key.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionDeleter> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    // X509_add_ext stores a copy, so the unique_ptr still frees the extension made here; -1
    // appends it at the end.
    check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension refused");
}

void writePem(const std::filesystem::path& path, const std::function<int(BIO*)>& write) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_file(path.c_str(), "w"));
    check(bio && write(bio.get()) == 1, "cannot write PEM file");
}

}  // namespace

TestCertificate::TestCertificate(std::string ipAddress)
    : _ipAddress(std::move(ipAddress)), _directory(makeTemporaryDirectory()) {
    // If generate() throws, the destructor does not run because the object was never fully
    // constructed, so the directory is removed here before the exception goes on.
    try {
        generate();
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(_directory, ignored);
        throw;
    }
}

void TestCertificate::generate() {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    check(key != nullptr, "no key");
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    check(certificate != nullptr, "no certificate");
    X509* cert = certificate.get();

    unsigned char serial[8];
    check(RAND_bytes(serial, sizeof serial) == 1, "no random serial");
    serial[0] &= 0x7F;  // positive
    ASN1_INTEGER* serialNumber = X509_get_serialNumber(cert);
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    check(number && BN_to_ASN1_INTEGER(number, serialNumber) != nullptr, "serial refused");
    BN_free(number);

    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    check(X509_set_version(cert, 2) == 1, "version refused");
    // Offsets are seconds from now: valid from one hour ago until 24 hours ahead, so a slightly
    // slow clock still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    // Has to precede the subject key identifier extension, whose "hash" is computed from this
    // public key.
    check(X509_set_pubkey(cert, key.get()) == 1, "public key refused");
    X509_NAME* name = X509_get_subject_name(cert);
    const auto* commonName = reinterpret_cast<const unsigned char*>("Brightmoss test peer");
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0) == 1, "name refused");
    check(X509_set_issuer_name(cert, name) == 1, "issuer refused");

    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert, NID_ext_key_usage, "serverAuth");
    addExtension(cert, NID_subject_key_identifier, "hash");
    addExtension(cert, NID_subject_alt_name, "IP:" + _ipAddress);
    // Signing comes last because the signature covers the fields and extensions set above;
    // changing one afterwards would invalidate it.
    check(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signing failed");

    writePem(certificatePath(), [cert](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
    writePem(privateKeyPath(), [&key](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    std::filesystem::remove_all(_directory, ignored);
}

}  // namespace bm::test
