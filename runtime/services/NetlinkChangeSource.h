#pragma once

#include "runtime/services/NetworkChangeSource.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>

namespace rt {

// Link and address changes from the kernel's routing netlink socket, read without blocking.
class NetlinkChangeSource : public NetworkChangeSource {
  public:
    // Bounds the datagrams read per poll, so a flood can't stall a frame; the rest is read next poll.
    static constexpr int maxDatagramsPerPoll = 256;

    // Subscribed to link, IPv4 and IPv6 address changes; nothing when netlink can't be opened.
    static std::unique_ptr<NetlinkChangeSource> open();

    // Takes ownership of a non-blocking datagram socket (tests hand in one end of a socket pair).
    explicit NetlinkChangeSource(int fd) : _fd(fd) {}
    ~NetlinkChangeSource() override;
    NetlinkChangeSource(const NetlinkChangeSource&) = delete;
    NetlinkChangeSource& operator=(const NetlinkChangeSource&) = delete;

    Poll poll() override;
    const char* name() const override { return "netlink"; }

    // Whether a datagram tells of a change of a link or an address. Wireless-extension events (frequent,
    // and no change of connectivity) and anything unreadable do not count.
    static bool reportsChange(std::span<const std::byte> datagram);

  private:
    int _fd;
    alignas(8) std::array<std::byte, 16 * 1024> _buffer{};
};

}  // namespace rt
