/*
 * Subscribes to the kernel's link and address messages and reduces them to one answer per poll.
 * open() creates and binds the socket and hands it to the object, whose destructor closes it.
 * poll() drains waiting datagrams into the buffer and passes each to reportsChange(), which walks
 * the messages packed inside.
 */
#include "runtime/services/NetlinkChangeSource.h"

#include "runtime/core/Log.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

namespace {

// Looks for a wireless attribute behind the fixed ifinfomsg part. The length check comes first
// because a shorter message has no complete ifinfomsg to step over; such a message counts as not
// wireless.
bool isWirelessEvent(const nlmsghdr* header) {
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return false;
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    int length = static_cast<int>(IFLA_PAYLOAD(header));
    for (const rtattr* attribute = IFLA_RTA(info); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == IFLA_WIRELESS) return true;
    }
    return false;
}

// NLMSG_OK, without its comparison of an unsigned length with an int.
bool messageFits(const nlmsghdr* header, int length) {
    return length >= static_cast<int>(sizeof(nlmsghdr)) && header->nlmsg_len >= sizeof(nlmsghdr) &&
           header->nlmsg_len <= static_cast<unsigned>(length);
}

}  // namespace

std::unique_ptr<NetlinkChangeSource> NetlinkChangeSource::open() {
    // Non-blocking, so a poll with nothing waiting returns at once, and close-on-exec, so child
    // programs don't inherit the socket.
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        log().warn("Network changes: netlink socket unavailable: {}", std::strerror(errno));
        return nullptr;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        log().warn("Network changes: netlink subscription refused: {}", std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    // From here the object owns the descriptor; the failure paths above have to deal with it
    // themselves.
    return std::make_unique<NetlinkChangeSource>(fd);
}

NetlinkChangeSource::~NetlinkChangeSource() {
    if (_fd >= 0) ::close(_fd);
}

bool NetlinkChangeSource::reportsChange(std::span<const std::byte> datagram) {
    // NLMSG_NEXT works on an int length and a mutable pointer; neither writes.
    int length = static_cast<int>(datagram.size());
    auto* header = reinterpret_cast<nlmsghdr*>(const_cast<std::byte*>(datagram.data()));
    // NLMSG_NEXT subtracts the length rounded up to 4, so the rest can turn negative: a last
    // message of 17 bytes takes 20 and leaves -3. messageFits() compares as signed and stops
    // before reading the header.
    for (; messageFits(header, length); header = NLMSG_NEXT(header, length)) {
        switch (header->nlmsg_type) {
            case RTM_NEWLINK:
                // A wireless event doesn't end the walk, as a real change may follow in the same
                // datagram.
                if (!isWirelessEvent(header)) return true;
                break;
            case RTM_DELLINK:
            case RTM_NEWADDR:
            case RTM_DELADDR:
                return true;
            default:
                break;
        }
    }
    return false;
}

NetworkChangeSource::Poll NetlinkChangeSource::poll() {
    bool changed = false;
    for (int i = 0; i < maxDatagramsPerPoll; ++i) {
        // MSG_TRUNC: the datagram's full length, so a cut one is noticed.
        sockaddr_nl sender{};
        socklen_t senderSize = sizeof sender;
        ssize_t received = ::recvfrom(_fd, _buffer.data(), _buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&sender), &senderSize);
        if (received < 0) {
            // An interrupted read also uses up one of the tries, so the loop stays bounded.
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            // The kernel dropped messages for us: something changed.
            if (errno == ENOBUFS) {
                changed = true;
                continue;
            }
            log().error("Network changes: netlink read failed: {}", std::strerror(errno));
            return Poll::Broken;
        }
        // Only the kernel (port 0) speaks for the network; another process's datagram is ignored.
        if (senderSize >= sizeof sender && sender.nl_family == AF_NETLINK && sender.nl_pid != 0) {
            log().warn("Network changes: ignored a netlink message from port {}", sender.nl_pid);
            continue;
        }
        auto size = static_cast<std::size_t>(received);
        // With MSG_TRUNC the size can exceed what was stored: a 20000-byte datagram fills only the
        // 16384 bytes of the buffer. The size test must come first, as it keeps the span within
        // the buffer; a cut datagram counts as a change.
        if (size > _buffer.size() || reportsChange(std::span(_buffer.data(), size))) changed = true;
    }
    return changed ? Poll::Changed : Poll::Quiet;
}

}  // namespace rt
