#pragma once

#include <filesystem>
#include <string>

namespace bm::test {

// A fresh self-signed certificate and its private key, made with OpenSSL when constructed and written as
// PEM files into a temporary directory that the destructor removes. The certificate names one IP address.
class TestCertificate {
  public:
    explicit TestCertificate(std::string ipAddress = "127.0.0.1");
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    std::string certificatePath() const { return (_directory / "certificate.pem").string(); }
    std::string privateKeyPath() const { return (_directory / "key.pem").string(); }
    const std::string& ipAddress() const { return _ipAddress; }

  private:
    void generate();

    std::string _ipAddress;
    std::filesystem::path _directory;
};

}  // namespace bm::test
