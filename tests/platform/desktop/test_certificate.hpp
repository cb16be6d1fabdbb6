/*
 * Builds a self-signed P-256 certificate in memory, signs it once its fields are filled, and
 * writes it and its private key to two PEM files. The helpers in the detail namespace release the
 * OpenSSL objects and turn a failed call into an exception. The key, the certificate and the open
 * files belong to unique_ptrs, so an exception halfway releases them.
 */
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace varnolo::platform::desktop {

// A self-signed certificate and its key, as PEM files, for servers that tests start on loopback.
struct TestCertificate {
  std::filesystem::path certificate;
  std::filesystem::path key;
};

namespace test_certificate_detail {

struct FreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeCertificate {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FreeBio {
  void operator()(BIO* bio) const { BIO_free_all(bio); }
};

inline void require(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(std::string("cannot make the test certificate: ") + what);
  }
}

inline void addExtension(X509* certificate, int nid, const std::string& value) {
  X509V3_CTX context;
  // The certificate is passed as both issuer and subject because it signs itself. The subject also
  // supplies the public key that the "hash" value is computed from, so the key must be set before
  // this is called.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  require(extension != nullptr, "extension");
  // X509_add_ext stores a copy, so the extension is freed here in either case. The result is kept
  // first, so that a throw cannot skip the freeing.
  const bool added = X509_add_ext(certificate, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  require(added, "adding an extension");
}

}  // namespace test_certificate_detail

// `altNames` in OpenSSL's form, for example "DNS:localhost,IP:127.0.0.1". `serial` tells certificates apart.
inline TestCertificate makeTestCertificate(const std::filesystem::path& folder, const std::string& commonName,
                                           const std::string& altNames, long serial) {
  using namespace test_certificate_detail;
  constexpr long kValidSeconds = 24L * 60 * 60;
  const std::unique_ptr<EVP_PKEY, FreeKey> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  require(key != nullptr, "key");
  const std::unique_ptr<X509, FreeCertificate> certificate(X509_new());
  require(certificate != nullptr, "certificate");
  X509* cert = certificate.get();
  // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
  require(X509_set_version(cert, 2) == 1, "version");
  require(ASN1_INTEGER_set(X509_get_serialNumber(cert), serial) == 1, "serial");
  // Starting a day in the past tolerates clocks that differ a little.
  require(X509_gmtime_adj(X509_getm_notBefore(cert), -kValidSeconds) != nullptr, "start");
  require(X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds) != nullptr, "end");
  require(X509_set_pubkey(cert, key.get()) == 1, "public key");
  // This pointer belongs to the certificate and must not be freed.
  X509_NAME* name = X509_get_subject_name(cert);
  require(
      X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                 reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1,
      "name");
  // The name is copied, so it has to be complete by now. An issuer equal to the subject marks the
  // certificate as self-signed.
  require(X509_set_issuer_name(cert, name) == 1, "issuer");
  addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert, NID_subject_key_identifier, "hash");
  addExtension(cert, NID_subject_alt_name, altNames);
  // The signature covers the fields above, so nothing may change after it. X509_sign returns the
  // signature's size, hence the test for more than 0.
  require(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signature");

  // Serial 7 gives certificate-7.pem and certificate-7-key.pem. A second call with the same serial
  // and folder overwrites both.
  const std::string stem = "certificate-" + std::to_string(serial);
  TestCertificate files{folder / (stem + ".pem"), folder / (stem + "-key.pem")};
  {
    // The block closes the file, so it is complete before its path is returned.
    const std::unique_ptr<BIO, FreeBio> out(BIO_new_file(files.certificate.c_str(), "w"));
    require(out != nullptr && PEM_write_bio_X509(out.get(), cert) == 1, "writing the certificate");
  }
  {
    const std::unique_ptr<BIO, FreeBio> out(BIO_new_file(files.key.c_str(), "w"));
    require(out != nullptr &&
                PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "writing the key");
  }
  return files;
}

}  // namespace varnolo::platform::desktop
