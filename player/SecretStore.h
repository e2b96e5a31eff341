#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace bm {

// Keeps secrets in the desktop session's Secret Service (libsecret on the session bus), when the
// session offers one; without a running session bus it is unavailable from the start. Every call is bounded
// in time: a bus on which no keyring answers costs one wait, after which the store counts as unavailable and
// is not asked again.
class SecretStore {
  public:
    explicit SecretStore(std::chrono::milliseconds timeout = std::chrono::seconds(2));

    // False once a call has failed or timed out.
    bool available() const { return _available; }

    // True when the service now holds `secret` under `key`.
    bool store(const std::string& key, const std::string& secret);

    // None when the service can't be asked; "" when it holds nothing under `key`.
    std::optional<std::string> lookup(const std::string& key);

  private:
    void markUnavailable(const std::string& reason);

    std::chrono::milliseconds _timeout;
    bool _available = true;
    std::optional<std::pair<std::string, std::string>> _lastStored;  // spares a round trip per save
};

}  // namespace bm
