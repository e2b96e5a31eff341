#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// The addresses of the interfaces that can carry traffic: up and running, not loopback, IPv4 or IPv6.
// Two snapshots differ when an interface came or went, lost its carrier, or changed an address.
class InterfaceSnapshot {
  public:
    // One interface address as the system lists it (getifaddrs).
    struct Entry {
        std::string name;
        unsigned flags = 0;  // IFF_*
        int family = 0;      // AF_INET, AF_INET6, or anything else (ignored)
        std::string address;
    };

    InterfaceSnapshot() = default;
    static InterfaceSnapshot fromEntries(const std::vector<Entry>& entries);
    // The system's interfaces now; empty (and logged) when they can't be read.
    static InterfaceSnapshot current();

    // Interface name and address text.
    const std::set<std::pair<std::string, std::string>>& addresses() const { return _addresses; }

    bool operator==(const InterfaceSnapshot&) const = default;

  private:
    std::set<std::pair<std::string, std::string>> _addresses;
};

}  // namespace rt
