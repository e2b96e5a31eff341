/*
 * Tests the detection of network changes from its sources up to the notifier. One source reads
 * netlink messages, here fed through a socket pair; another compares snapshots of the interface
 * list at intervals, here with a hand-moved clock. Both answer poll() with Quiet, Changed or
 * Broken. The notifier polls its source once per queue drain, calls its handler on a change, and
 * swaps a broken source for a fallback if it was given a way to make one. Scripted sources make
 * that sequence repeatable.
 */
#include "runtime/services/InterfacePollingSource.h"
#include "runtime/services/InterfaceSnapshot.h"
#include "runtime/services/NetlinkChangeSource.h"
#include "runtime/services/NetworkChangeNotifier.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <memory>

namespace {

using namespace std::chrono_literals;
using rt::InterfacePollingSource;
using rt::InterfaceSnapshot;
using rt::NetlinkChangeSource;
using rt::NetworkChangeNotifier;
using rt::NetworkChangeSource;
using Poll = NetworkChangeSource::Poll;

// --- Netlink messages, as the kernel would send them, through one end of a datagram socket pair

std::vector<std::byte> message(std::uint16_t type, bool wireless = false) {
    // The buffer starts zeroed, and the same link body serves for every message type. NLMSG_SPACE
    // includes the 16-byte header and padding: 16 + 16 = 32 bytes, or 40 with the 8 bytes that a
    // 4-byte attribute takes.
    std::vector<std::byte> bytes(NLMSG_SPACE(sizeof(ifinfomsg) + (wireless ? RTA_SPACE(4) : 0)));
    auto* header = reinterpret_cast<nlmsghdr*>(bytes.data());
    header->nlmsg_type = type;
    header->nlmsg_len = static_cast<std::uint32_t>(bytes.size());
    if (wireless) {
        // The attribute follows directly after the link body. Its presence is what sets a wireless
        // event apart from a real link change; its value stays zero.
        auto* attribute = IFLA_RTA(static_cast<ifinfomsg*>(NLMSG_DATA(header)));
        attribute->rta_type = IFLA_WIRELESS;
        attribute->rta_len = RTA_LENGTH(4);
    }
    return bytes;
}

// Puts several messages into one datagram, as netlink may. Each part is already padded to the
// netlink alignment, so the next header starts where a reader expects it.
std::vector<std::byte> joined(std::initializer_list<std::vector<std::byte>> messages) {
    std::vector<std::byte> bytes;
    for (const auto& part : messages)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

class NetlinkChangeSourceTest : public ::testing::Test {
  protected:
    NetlinkChangeSourceTest() {
        int fds[2];
        // Datagram sockets keep message boundaries, as netlink does. Non-blocking mode lets a poll
        // of an empty socket return at once instead of hanging the test.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
        // The source works on this end of the pair; the fixture closes only the other one.
        source = std::make_unique<NetlinkChangeSource>(fds[0]);
        sender = fds[1];
    }
    ~NetlinkChangeSourceTest() override { ::close(sender); }

    void send(const std::vector<std::byte>& datagram) {
        ASSERT_EQ(::send(sender, datagram.data(), datagram.size(), 0), static_cast<ssize_t>(datagram.size()));
    }

    std::unique_ptr<NetlinkChangeSource> source;
    int sender = -1;
};

TEST_F(NetlinkChangeSourceTest, BurstOfMessagesBeforeOnePollIsOneChange) {
    EXPECT_EQ(source->poll(), Poll::Quiet);
    send(message(RTM_NEWLINK));
    send(message(RTM_DELADDR));
    send(message(RTM_NEWADDR));
    // With this one, five messages wait in four datagrams, and a single poll has to read them all.
    send(joined({message(RTM_NEWADDR), message(RTM_NEWADDR)}));
    EXPECT_EQ(source->poll(), Poll::Changed);
    EXPECT_EQ(source->poll(), Poll::Quiet) << "the burst was not read in one poll";
    send(message(RTM_DELLINK));
    EXPECT_EQ(source->poll(), Poll::Changed);
}

TEST_F(NetlinkChangeSourceTest, WirelessEventsOtherTypesAndUnreadableBytesAreNoChange) {
    send(message(RTM_NEWLINK, true));
    send(message(RTM_NEWROUTE));
    send(message(NLMSG_DONE));
    // Three bytes are too few for a message header, and must be ignored without breaking the
    // source.
    send({std::byte{1}, std::byte{2}, std::byte{3}});
    EXPECT_EQ(source->poll(), Poll::Quiet);
    // A real change after wireless noise in the same datagram still counts.
    send(joined({message(RTM_NEWLINK, true), message(RTM_NEWADDR)}));
    EXPECT_EQ(source->poll(), Poll::Changed);
}

TEST(NetlinkChangeSourceParseTest, MessageLongerThanItsDatagramIsNoChange) {
    auto bytes = message(RTM_NEWADDR);
    // The buffer holds 32 bytes but the header now claims 96, so the message cannot be trusted
    // although its type is one that counts.
    reinterpret_cast<nlmsghdr*>(bytes.data())->nlmsg_len = static_cast<std::uint32_t>(bytes.size() + 64);
    EXPECT_FALSE(NetlinkChangeSource::reportsChange(bytes));
    auto cut = message(RTM_NEWADDR);
    // One byte short of a full header, so not even the type and length may be read.
    cut.resize(sizeof(nlmsghdr) - 1);
    EXPECT_FALSE(NetlinkChangeSource::reportsChange(cut));
    // A link message too short to hold its header is still a link change, not a read past the end.
    auto shortLink = message(RTM_NEWLINK);
    shortLink.resize(NLMSG_HDRLEN);
    reinterpret_cast<nlmsghdr*>(shortLink.data())->nlmsg_len = NLMSG_HDRLEN;
    EXPECT_TRUE(NetlinkChangeSource::reportsChange(shortLink));
}

TEST(NetlinkChangeSourceFailureTest, ReadErrorOtherThanNoDataBreaksTheSource) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[1]);
    NetlinkChangeSource source(pipeFds[0]);  // not a socket: recv fails
    // recv on a pipe fails with ENOTSOCK. An empty socket also makes recv fail, but with EAGAIN,
    // and that has to remain Quiet.
    EXPECT_EQ(source.poll(), Poll::Broken);
}

TEST(NetlinkChangeSourceSystemTest, RealSubscriptionPollsWithoutBreaking) {
    auto source = NetlinkChangeSource::open();
    if (!source) GTEST_SKIP() << "netlink is not available here";
    // Only Broken is ruled out, because the machine's network may really change during the test.
    EXPECT_NE(source->poll(), Poll::Broken);
}

// --- The interface list compared, for systems without netlink

constexpr unsigned upRunning = IFF_UP | IFF_RUNNING;

TEST(InterfaceSnapshotTest, KeepsOnlyAddressesOfUpRunningNonLoopbackInterfaces) {
    // An entry counts if its interface is up, running and not loopback, and its address is not
    // empty. The result is a set of name and address pairs, so eth0 appears once for each of its
    // two addresses.
    auto snapshot = InterfaceSnapshot::fromEntries({
        {"lo", upRunning | IFF_LOOPBACK, AF_INET, "127.0.0.1"},
        {"eth0", upRunning, AF_INET, "192.168.1.20"},
        {"eth0", upRunning, AF_INET6, "fe80::1"},
        {"eth0", upRunning, AF_PACKET, ""},
        {"eth1", IFF_UP, AF_INET, "10.0.0.5"},  // no carrier
        {"wlan0", 0, AF_INET, "10.1.0.5"},      // down
        {"tun0", upRunning, AF_INET, ""},       // unreadable address
    });
    EXPECT_EQ(snapshot.addresses(),
              (std::set<std::pair<std::string, std::string>>{{"eth0", "192.168.1.20"}, {"eth0", "fe80::1"}}));
}

TEST(InterfaceSnapshotTest, DiffersExactlyWhenTheUsableAddressesDiffer) {
    const std::vector<InterfaceSnapshot::Entry> base{{"eth0", upRunning, AF_INET, "192.168.1.20"},
                                                     {"wlan0", upRunning, AF_INET, "10.1.0.5"}};
    // Neither the order of the entries nor an added loopback address may look like a change.
    auto reordered = base;
    std::swap(reordered[0], reordered[1]);
    reordered.push_back({"lo", upRunning | IFF_LOOPBACK, AF_INET6, "::1"});
    EXPECT_EQ(InterfaceSnapshot::fromEntries(base), InterfaceSnapshot::fromEntries(reordered));

    auto readdressed = base;
    readdressed[1].address = "10.1.0.6";
    auto unplugged = base;
    // Drops IFF_RUNNING but stays up, as when a cable is pulled. The address is still listed, yet
    // no longer usable.
    unplugged[0].flags = IFF_UP;
    auto gone = base;
    gone.pop_back();
    for (const auto& changed : {readdressed, unplugged, gone})
        EXPECT_NE(InterfaceSnapshot::fromEntries(base), InterfaceSnapshot::fromEntries(changed));
}

TEST(InterfaceSnapshotTest, SystemListHoldsNoLoopbackAddress) {
    const InterfaceSnapshot snapshot = InterfaceSnapshot::current();
    // Passes without a single check on a machine that has no usable interface.
    for (const auto& [name, address] : snapshot.addresses()) {
        EXPECT_NE(address, "127.0.0.1") << name;
        EXPECT_NE(address, "::1") << name;
    }
}

class InterfacePollingSourceTest : public ::testing::Test {
  protected:
    // The source reads the list and the time through these callbacks, so a test changes entries
    // and now after building it. The callbacks keep a pointer to the fixture.
    InterfacePollingSource makeSource() {
        return InterfacePollingSource(
            [this] {
                ++reads;
                return InterfaceSnapshot::fromEntries(entries);
            },
            5s, [this] { return now; });
    }

    std::vector<InterfaceSnapshot::Entry> entries{{"eth0", upRunning, AF_INET, "192.168.1.20"}};
    // Stands in for the steady clock and moves only when a test adds to it, so no test really
    // waits.
    std::chrono::steady_clock::time_point now{};
    int reads = 0;
};

TEST_F(InterfacePollingSourceTest, ComparesWithTheLastListOncePerInterval) {
    auto source = makeSource();
    EXPECT_EQ(reads, 1) << "the first list is the baseline";

    entries[0].address = "192.168.1.21";
    now += 4s;
    EXPECT_EQ(source.poll(), Poll::Quiet) << "checked before the interval passed";
    EXPECT_EQ(reads, 1);
    // 4 s + 1 s reaches the interval exactly, and that is enough to trigger a read.
    now += 1s;
    EXPECT_EQ(source.poll(), Poll::Changed);
    EXPECT_EQ(reads, 2);
    // The list read at 5 s has become the new baseline, so the comparison at 10 s finds no
    // difference.
    now += 5s;
    EXPECT_EQ(source.poll(), Poll::Quiet) << "the same change reported twice";

    // Losing the last address is a change too, not a failed read.
    entries.clear();
    now += 5s;
    EXPECT_EQ(source.poll(), Poll::Changed);
    now += 1s;
    EXPECT_EQ(source.poll(), Poll::Quiet);
    // One read at construction and one each at 5, 10 and 15 s. The poll at 16 s came too early for
    // another.
    EXPECT_EQ(reads, 4);
}

TEST_F(InterfacePollingSourceTest, NoChangeMeansNoNotice) {
    auto source = makeSource();
    for (int i = 0; i < 5; ++i) {
        now += 5s;
        EXPECT_EQ(source.poll(), Poll::Quiet);
    }
    // The baseline plus five polls, each a full interval apart.
    EXPECT_EQ(reads, 6);
}

// --- The notifier over a scripted source

struct Script {
    // Answers are taken from the front, one per poll. The test and the source share the script, so
    // it can still be examined after the notifier has destroyed the source.
    std::deque<Poll> answers;
    int polls = 0;
};

class ScriptedSource : public NetworkChangeSource {
  public:
    explicit ScriptedSource(std::shared_ptr<Script> script) : _script(std::move(script)) {}
    Poll poll() override {
        // Counted before the answer is chosen, so polls after the script has run out are counted
        // as well. Those answer Quiet.
        ++_script->polls;
        if (_script->answers.empty()) return Poll::Quiet;
        Poll answer = _script->answers.front();
        _script->answers.pop_front();
        return answer;
    }
    const char* name() const override { return "scripted"; }

  private:
    std::shared_ptr<Script> _script;
};

TEST(NetworkChangeNotifierTest, OneNoticePerDrainThatSawAChange) {
    rt::CompletionQueue queue;
    auto script = std::make_shared<Script>(Script{{Poll::Quiet, Poll::Changed, Poll::Quiet, Poll::Changed}});
    NetworkChangeNotifier notifier(std::make_unique<ScriptedSource>(script), nullptr, queue);
    std::vector<int> noticedAt;
    // Stores the poll count at each notice, which shows the drain that caused it.
    notifier.setHandler([&] { noticedAt.push_back(script->polls); });
    for (int i = 0; i < 6; ++i)
        queue.drain();
    // Six drains make six polls. The second and fourth answers are Changed, and the last two polls
    // find the script empty.
    EXPECT_EQ(noticedAt, (std::vector<int>{2, 4}));
    EXPECT_EQ(script->polls, 6);
}

TEST(NetworkChangeNotifierTest, BrokenSourceIsReplacedByItsFallbackWithOneNotice) {
    rt::CompletionQueue queue;
    auto primary = std::make_shared<Script>(Script{{Poll::Broken}});
    auto fallback = std::make_shared<Script>(Script{{Poll::Quiet, Poll::Changed}});
    int made = 0;
    // The second argument makes the fallback. It is called when the primary breaks, not in
    // advance, and the counter shows that it runs only once.
    NetworkChangeNotifier notifier(
        std::make_unique<ScriptedSource>(primary),
        [&]() -> std::unique_ptr<NetworkChangeSource> {
            ++made;
            return std::make_unique<ScriptedSource>(fallback);
        },
        queue);
    int notices = 0;
    notifier.setHandler([&] { ++notices; });
    // This drain finds the primary broken, puts the fallback in place and gives one notice, since
    // changes may have been missed. The fallback is not polled yet: its Quiet and Changed answers
    // belong to the next two drains.
    queue.drain();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(notices, 1) << "changes missed while broken were not reported";
    queue.drain();
    queue.drain();
    EXPECT_EQ(primary->polls, 1);
    EXPECT_EQ(fallback->polls, 2);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(made, 1);
}

TEST(NetworkChangeNotifierTest, BrokenSourceWithoutFallbackStopsQuietly) {
    rt::CompletionQueue queue;
    // The Changed answer must stay unread, because a broken source is dropped after its first
    // poll.
    auto script = std::make_shared<Script>(Script{{Poll::Broken, Poll::Changed}});
    NetworkChangeNotifier notifier(std::make_unique<ScriptedSource>(script), nullptr, queue);
    queue.drain();
    queue.drain();
    EXPECT_EQ(script->polls, 1);
    EXPECT_STREQ(notifier.sourceName(), "none");
}

TEST(NetworkChangeNotifierTest, HandlerMayDestroyTheNotifierAndADestroyedOneIsNotPolled) {
    rt::CompletionQueue queue;
    auto script = std::make_shared<Script>(Script{{Poll::Changed, Poll::Changed}});
    auto notifier =
        std::make_unique<NetworkChangeNotifier>(std::make_unique<ScriptedSource>(script), nullptr, queue);
    int notices = 0;
    notifier->setHandler([&] {
        ++notices;
        // Destroys the notifier from inside its own handler. The second Changed answer is still in
        // the script, so another poll during the next drain would show in both counts.
        notifier.reset();
    });
    queue.drain();
    queue.drain();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(script->polls, 1);
}

TEST(NetworkChangeNotifierTest, DeviceNotifierUsesNetlinkOrTheInterfaceList) {
    rt::CompletionQueue queue;
    NetworkChangeNotifier notifier(queue);
    std::string name = notifier.sourceName();
    // Which source is chosen depends on the system, so either name passes. The drain after it only
    // has to run without failing.
    EXPECT_TRUE(name == "netlink" || name == "interface polling") << name;
    queue.drain();
}

}  // namespace
