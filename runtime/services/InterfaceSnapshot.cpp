/*
 * Turns the system's interface list into a set of name and address pairs that can be compared with
 * another. current() only gathers raw entries; fromEntries() does all the filtering, so the rules
 * can be run on made-up lists too.
 */
#include "runtime/services/InterfaceSnapshot.h"

#include "runtime/core/Log.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace rt {

// The result is a set, so neither the listing order nor a duplicate entry makes two snapshots
// differ.
InterfaceSnapshot InterfaceSnapshot::fromEntries(const std::vector<Entry>& entries) {
    InterfaceSnapshot snapshot;
    for (const auto& entry : entries) {
        // Running: an unplugged cable leaves the interface up but without a carrier.
        bool usable = (entry.flags & IFF_UP) && (entry.flags & IFF_RUNNING) && !(entry.flags & IFF_LOOPBACK);
        bool ip = entry.family == AF_INET || entry.family == AF_INET6;
        if (usable && ip && !entry.address.empty()) snapshot._addresses.emplace(entry.name, entry.address);
    }
    return snapshot;
}

InterfaceSnapshot InterfaceSnapshot::current() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        log().warn("Network changes: interface list unreadable: {}", std::strerror(errno));
        return {};
    }
    std::vector<Entry> entries;
    for (const ifaddrs* item = list; item; item = item->ifa_next) {
        // getifaddrs may list an interface without an address, and the family is read through this
        // pointer.
        if (!item->ifa_addr) continue;
        Entry entry{item->ifa_name ? item->ifa_name : "", item->ifa_flags, item->ifa_addr->sa_family, {}};
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = nullptr;
        if (entry.family == AF_INET) raw = &reinterpret_cast<const sockaddr_in*>(item->ifa_addr)->sin_addr;
        if (entry.family == AF_INET6) raw = &reinterpret_cast<const sockaddr_in6*>(item->ifa_addr)->sin6_addr;
        // Other families leave raw null and the address empty, which fromEntries() then drops.
        if (raw && ::inet_ntop(entry.family, raw, text, sizeof text)) entry.address = text;
        entries.push_back(std::move(entry));
    }
    ::freeifaddrs(list);
    return fromEntries(entries);
}

}  // namespace rt
