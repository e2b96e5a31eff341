/*
 * Tests the friend picker from opening to closing, on a game whose platform layer is scripted and
 * whose web service is a loopback peer. Friends are stored before the game loads; a test then
 * opens the picker, searches, selects and sends, and itself hands back the result of each request
 * dialog. That result drives the next step: a sent batch is reported to the service in the modes
 * that report and is followed by the next batch, while a failed one ends the send. Further tests
 * cover lazy pictures, the search field's position, one run on the desktop Facebook layer, and
 * screenshots in two screen shapes.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MetaDialogTestSupport.h"
#include "director/AppDirector.h"
#include "meta/SelectableDialog.h"
#include "player/FriendInfo.h"
#include "player/Player.h"
#include "player/WebServiceClient.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SurfacePtr.h"
#include "runtime/services/DesktopFacebook.h"
#include "shell/GameAssets.h"
#include "shell/Helper.h"
#include "shell/WebImage.h"
#include "support/game/DialogModelSupport.h"
#include "support/game/ScriptedLogin.h"
#include "support/runtime/LoopbackPeer.h"
#include "support/runtime/PeerClientOptions.h"
#include "support/runtime/ShotFolder.h"
#include "support/runtime/TestCertificate.h"

namespace bm {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using test::Where;

struct Invitable {
    std::string id;
    std::string name;
    // Empty for the friends made by invitableNamed; the picture test fills it in.
    std::string pictureUrl;
};

// A request dialog the picker asked the platform for.
struct RequestDialog {
    SelectableDialog::Mode mode;
    // Friend ids joined by commas in one string, as handed over by the picker.
    std::string ids;
};

// The scripted platform with invitable friends and a record of the request dialogs; results are handed
// back by the test.
class PickerPlatform : public test::ScriptedPlatform {
  public:
    using ScriptedPlatform::ScriptedPlatform;

    std::vector<Invitable> invitable;
    std::vector<RequestDialog> dialogs;

    int getNumberOfInvitableFriends() override { return static_cast<int>(invitable.size()); }
    // Uses at(), so an index outside the list throws instead of reading past its end.
    std::string getInvitableFriendIdAtIndex(int i) override { return invitable.at(i).id; }
    std::string getInvitableFriendNameAtIndex(int i) override { return invitable.at(i).name; }
    // Searches by id, not by index; an unknown id gives an empty address, the same as a friend
    // without a picture.
    std::string getInvitableFriendPictureUrlFromUid(const std::string& id) override {
        for (const auto& f : invitable)
            if (f.id == id) return f.pictureUrl;
        return "";
    }
    // This and the two calls below only record the request. No result comes back by itself, so the
    // picker waits until the test calls answer().
    void inviteFriendsWithFriendIds(const std::string& ids) override {
        dialogs.push_back({SelectableDialog::Mode::Invite, ids});
    }
    void requestEnergyWithFriendIds(const std::string& ids) override {
        dialogs.push_back({SelectableDialog::Mode::Ask, ids});
    }
    void sendEnergyWithFriendIds(const std::string& ids) override {
        dialogs.push_back({SelectableDialog::Mode::Send, ids});
    }
};

// Ids count up from 2001 in the order of the names: the first friend is "2001", the third "2003".
// Tests rely on this when they compare the ids reported to the service.
std::vector<FriendInfo> friendsNamed(const std::vector<std::string>& names) {
    std::vector<FriendInfo> friends;
    for (std::size_t i = 0; i < names.size(); ++i)
        friends.push_back({std::to_string(2001 + i), names[i], 3});
    return friends;
}

std::vector<FriendInfo> numberedFriends(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("Friend " + std::to_string(i));
    return friendsNamed(names);
}

// Ids are "inv-" and the index from 0, so an id in a request tells the friend's place in the
// original list.
std::vector<Invitable> invitableNamed(const std::vector<std::string>& names) {
    std::vector<Invitable> list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list.push_back({"inv-" + std::to_string(i), names[i], ""});
    return list;
}

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<FriendSelectorSlot>>& slots) {
    std::vector<std::string> names;
    for (const auto& slot : slots)
        names.push_back(slot->getFbName());
    return names;
}

// One more than the number of commas: "inv-1,inv-3" has one comma and two ids. The empty string is
// handled apart, as it would otherwise count as one.
std::size_t idCount(const std::string& ids) {
    return ids.empty() ? 0 : std::count(ids.begin(), ids.end(), ',') + 1;
}

// The whole game on a scripted platform, for a player with an account on the game web service (a loopback
// peer) and the friends in the game the test chooses.
class FriendPicker : public test::DialogModel {
  protected:
    void startWith(std::vector<FriendInfo> friends, std::vector<Invitable> invitable = {}, int width = 1920,
                   int height = 1080) {
        // The old game goes before the new one is built, so the two do not exist side by side when
        // a test starts twice. It also leaves the raw platform pointer dangling until the new
        // platform is made.
        game.reset();
        game = std::make_unique<test::LoadedGame>(test::LoadedGame::Setup{
            .width = width,
            .height = height,
            .generatedTree = true,
            .makePlatform = [&](const std::filesystem::path& storage) -> std::unique_ptr<PlatformInterface> {
                // The enclosing lambda captures the friend lists by reference. It must therefore
                // run while startWith is still on the stack, that is, during loading.
                auto made = std::make_unique<PickerPlatform>(storage);
                PlayerStates row;
                row.energy = 5;
                row.maxEnergy = 5;
                row.playerId = 7;
                row.secret = "srv";
                made->db.savePlayerStates(row);
                // Account and friends are written to the database before the platform is handed
                // over, so that the loading game finds them there.
                made->db.saveFriendInfos(friends);
                made->invitable = invitable;
                // A borrowed pointer: ownership passes to the game with the return, and the
                // pointer is good until the next startWith.
                platform = made.get();
                return made;
            }});
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(game->loaded);
        // After the start-up's guard has reset them.
        Helper::resetForTests(test::peerClientOptions(2000ms));
        WebServiceClient::setBaseUrlForTests(peer.url("/"));
        go(Where::Map);
    }

    SelectableDialog* picker() const { return current<SelectableDialog>(); }

    // A picker of the test's own over these invitable friends, not shown.
    std::shared_ptr<SelectableDialog> inviting(const std::vector<std::string>& names) const {
        // The list has to be on the platform before the picker is built, because the build reads
        // it from there.
        platform->invitable = invitableNamed(names);
        auto made = std::make_shared<SelectableDialog>();
        made->buildInvitableFriends();
        return made;
    }

    // Sets the text first and then announces the change, since filtering works on the field's
    // text. It returns void because the ASSERT macro needs that.
    static void search(SelectableDialog& p, const std::string& text) {
        ASSERT_NE(p.searchField(), nullptr);
        p.searchField()->setText(text);
        p.searchField()->dispatchEventWith(rt::TextInput::CHANGE);
    }

    // Hands a result to the director, the way a platform layer reports that a request dialog has
    // ended.
    void answer(const FacebookUIResult& result) { d().onFacebookUICallback(result); }
    static FacebookUIResult sent() { return {{"request", "9001"}}; }
    static FacebookUIResult failed() { return {{"error_code", "4201"}}; }

    // Answers every dialog as sent until the picker opens no further one.
    void answerAllSent() {
        // The size is read again on each pass, because an answer can make the picker open another
        // dialog. With 100 friends selected, three answers go out for 48, 48 and 4. The limit of
        // 10 stops a picker that would go on opening dialogs.
        for (std::size_t answered = 0; answered < platform->dialogs.size() && answered < 10; ++answered)
            answer(sent());
    }

    // The peer's requests to the path, from the from-th request on.
    std::vector<test::PeerRequest> requestsTo(const std::string& path, std::size_t from = 0) const {
        std::vector<test::PeerRequest> found;
        // Taken once, so that size and elements agree even if the peer receives more meanwhile.
        const auto all = peer.requests();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].path == path) found.push_back(all[i]);
        return found;
    }

    // Lets the service calls reach the peer.
    void settle() {
        const auto before = peer.requests().size();
        // Waits for at least one request beyond those already counted. The outcome is not checked
        // here; if none comes, the caller's own check on the requests fails.
        test::stepUntil(game->app(), [&] { return peer.requests().size() > before; });
        wait(0.2);
    }

    test::LoopbackPeer peer;
    // Belongs to the game; replaced by each startWith.
    PickerPlatform* platform = nullptr;
};

// --- Openers

TEST_F(FriendPicker, OpenersPickTheModeAndTitleByTheFriendsInTheGame) {
    using Mode = SelectableDialog::Mode;
    const struct {
        const char* name;
        std::function<void(AppDirector&)> open;
        Mode withFriends;
        const char* titleWithFriends;
    } openers[] = {
        {"request", [](AppDirector& d) { d.showRequestEnergyDialog(); }, Mode::Ask, "Ask For Energies!"},
        {"send", [](AppDirector& d) { d.showSendEnergiesDialog(); }, Mode::Send, "Send Energies!"},
        {"invite", [](AppDirector& d) { d.showInviteFriendsDialog(); }, Mode::Invite, "Invite friends"},
    };
    // Friends already in the game decide the mode. With them each opener keeps its own mode;
    // without them the other two fall back to inviting as well.
    for (const bool hasFriends : {true, false}) {
        startWith(hasFriends ? friendsNamed({"Kim", "Lee", "Mo"}) : std::vector<FriendInfo>{},
                  invitableNamed({"Ann", "Ben"}));
        for (const auto& opener : openers) {
            SCOPED_TRACE(std::string(opener.name) + (hasFriends ? " with friends" : " without friends"));
            reset();
            opener.open(d());
            ASSERT_NE(picker(), nullptr);
            // Says which list to expect: the friends in the game for asking and sending, the
            // invitable ones for an invitation, whether chosen or fallen back to.
            const bool asksFriends = hasFriends && opener.withFriends != Mode::Invite;
            EXPECT_EQ(picker()->mode(), hasFriends ? opener.withFriends : Mode::Invite);
            EXPECT_EQ(picker()->titleText(), hasFriends ? opener.titleWithFriends : "Invite friends");
            EXPECT_EQ(namesOf(picker()->listedSlots()), asksFriends
                                                            ? (std::vector<std::string>{"Kim", "Lee", "Mo"})
                                                            : (std::vector<std::string>{"Ann", "Ben"}));
        }
    }
}

// --- Search

TEST_F(FriendPicker, SearchFiltersByLowerCaseCodePointsAndReturnsSlotsReversed) {
    startWith({});
    // The second row shows the order after clearing. "b" keeps Bob and Deb and hides Alan, Cid and
    // Eve; the empty query leaves the two in front and appends the hidden ones last to first,
    // giving Bob, Deb, Eve, Cid, Alan. The later rows need case folding beyond ASCII, such as
    // "ÉMI" finding "Émile".
    const struct {
        const char* name;
        std::vector<std::string> friends;
        std::vector<std::string> queries;
        std::vector<std::string> listed;
    } cases[] = {
        {"matching b and d", {"Alan", "Bob", "Cid", "Deb", "Eve"}, {"b"}, {"Bob", "Deb"}},
        {"then cleared",
         {"Alan", "Bob", "Cid", "Deb", "Eve"},
         {"b", ""},
         {"Bob", "Deb", "Eve", "Cid", "Alan"}},
        {"capitals in the query", {"Alan", "Bob", "Cid"}, {"BO"}, {"Bob"}},
        {"Latin-1", {"Emil", "Émile", "Zoé"}, {"émi"}, {"Émile"}},
        {"Latin capital query", {"Émile", "Zoé"}, {"ÉMI"}, {"Émile"}},
        {"Cyrillic", {"Анна", "Борис", "Ivan"}, {"ан"}, {"Анна"}},
        {"Greek", {"Ζωή", "Νίκος"}, {"ζω"}, {"Ζωή"}},
        {"Latin Extended-A", {"Łukasz", "Ilse"}, {"łu"}, {"Łukasz"}},
        {"nobody", {"Alan", "Bob"}, {"zz"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = inviting(c.friends);
        // Applied one after the other to the same picker, since the order after clearing depends
        // on what the earlier query had hidden.
        for (const auto& query : c.queries)
            search(*p, query);
        EXPECT_EQ(namesOf(p->listedSlots()), c.listed);
        for (const auto& slot : p->listedSlots())
            EXPECT_TRUE(slot->visible());
        for (const auto& slot : p->hiddenSlots())
            EXPECT_FALSE(slot->visible());
        // Listed and hidden slots together make up the full list, so filtering neither loses nor
        // doubles anyone.
        EXPECT_EQ(p->listedSlots().size() + p->hiddenSlots().size(), c.friends.size());
    }
}

TEST_F(FriendPicker, TheFirstFocusClearsThePromptAndHidesTheMagnifier) {
    startWith({});
    auto p = inviting({"Alan"});
    ASSERT_NE(p->searchField(), nullptr);
    ASSERT_NE(p->magnifier(), nullptr);
    // The prompt is real text in the field, so it has to be removed before typing.
    EXPECT_EQ(p->searchField()->text(), "Search friend");
    p->searchField()->dispatchEventWith(rt::TextInput::FOCUS_IN);
    EXPECT_EQ(p->searchField()->text(), "");
    EXPECT_FALSE(p->magnifier()->visible());
    // A later focus keeps what was typed.
    p->searchField()->setText("al");
    // The second focus must not take the typed "al" for the prompt; clearing happens once.
    p->searchField()->dispatchEventWith(rt::TextInput::FOCUS_IN);
    EXPECT_EQ(p->searchField()->text(), "al");
}

TEST_F(FriendPicker, ASearchChangeStopsTheScrollAndLaysTheListOutAgain) {
    startWith({});
    std::vector<std::string> names;
    // Names alternate between "Even 0" and "Odd 1", so the query "odd" keeps exactly 20 of the 40.
    for (int i = 0; i < 40; ++i)
        names.push_back((i % 2 ? "Odd " : "Even ") + std::to_string(i));
    auto p = inviting(names);
    const double fullHeight = p->listHeight();
    search(*p, "odd");
    ASSERT_EQ(p->listedSlots().size(), 20u);
    EXPECT_DOUBLE_EQ(p->scrollOffset(), 0);
    EXPECT_LT(p->listHeight(), fullHeight);
    // The spacing is scaled like the rest of the layout, so the expected positions below hold for
    // any ratio.
    const double gap = SelectableDialog::slotGap * GlobalState::resolutionRatio;
    const auto& slots = p->listedSlots();
    const double centre = p->listArea().width / 2;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        const double h = slots[i]->slotHeight();
        EXPECT_DOUBLE_EQ(slots[i]->y(), gap + (gap + h) * static_cast<double>(i / 2));
        // The columns lie on either side of the centre: the left one ends a gap before it, the
        // right one starts a gap after it, leaving two gaps between them.
        if (i % 2 == 0)
            EXPECT_DOUBLE_EQ(slots[i]->x() + slots[i]->slotWidth(), centre - gap);
        else
            EXPECT_DOUBLE_EQ(slots[i]->x(), centre + gap);
    }
    // From the first slot's top to the last one's, plus one slot and a gap above and below. With
    // the same numbers, ten lines put the last slot at 1000 and the first at 10, so the list is
    // 990 + 20 + 100 = 1110 high.
    EXPECT_DOUBLE_EQ(p->listHeight(),
                     slots.back()->y() - slots.front()->y() + 2 * gap + slots[0]->slotHeight());
    // With nobody listed the list keeps its height.
    const double before = p->listHeight();
    search(*p, "nobody");
    EXPECT_DOUBLE_EQ(p->listHeight(), before);
}

// --- Selection

TEST_F(FriendPicker, SelectAllFollowsTheListedSlots) {
    startWith({});
    auto p = inviting({"Alan", "Bob", "Cid"});
    ASSERT_NE(p->selectAllButton(), nullptr);
    // Not checked at build.
    EXPECT_FALSE(p->selectAll());

    trigger(*p->selectAllButton());
    EXPECT_TRUE(p->selectAll());
    for (const auto& slot : p->listedSlots())
        EXPECT_TRUE(slot->isSelected());
    // The tick is animated, so its scale is compared only after the animation has had time to end.
    wait(0.3);
    EXPECT_DOUBLE_EQ(p->selectAllTick()->scaleX(), 1);

    // A tap on a slot flips it and runs the check.
    trigger(*p->listedSlots()[1]);
    // One deselected slot is enough to end select-all, and selecting it again restores it without
    // the button.
    EXPECT_FALSE(p->listedSlots()[1]->isSelected());
    EXPECT_FALSE(p->selectAll());
    trigger(*p->listedSlots()[1]);
    EXPECT_TRUE(p->selectAll());

    // With everything selected the same button works the other way and deselects the listed slots.
    trigger(*p->selectAllButton());
    EXPECT_FALSE(p->selectAll());
    for (const auto& slot : p->listedSlots())
        EXPECT_FALSE(slot->isSelected());
    wait(0.3);
    EXPECT_DOUBLE_EQ(p->selectAllTick()->scaleX(), 0);

    // A search that lists nobody counts as all selected.
    search(*p, "zz");
    // No listed slot is unselected, so the condition holds for an empty list.
    EXPECT_TRUE(p->selectAll());
}

TEST_F(FriendPicker, AnEmptyPickerShowsTheTickOffUntilTheFirstSearchChange) {
    startWith({});
    auto p = inviting({});
    // The check does not run at build, so the empty list does not yet count as fully selected; the
    // search change below runs it.
    EXPECT_FALSE(p->selectAll());
    search(*p, "a");
    EXPECT_TRUE(p->selectAll());
}

TEST_F(FriendPicker, HiddenSelectedSlotsAreNeitherSentNorDeselected) {
    startWith({}, invitableNamed({"Alan", "Bob", "Cid", "Deb", "Eve"}));
    d().showInviteFriendsDialog();
    ASSERT_NE(picker(), nullptr);
    // Selects all five while they are listed; the search then hides Alan, Cid and Eve with their
    // selection intact.
    trigger(*picker()->selectAllButton());
    search(*picker(), "b");
    ASSERT_EQ(namesOf(picker()->listedSlots()), (std::vector<std::string>{"Bob", "Deb"}));
    // Select-all off and on again touches the listed slots only.
    trigger(*picker()->selectAllButton());
    for (const auto& slot : picker()->hiddenSlots())
        EXPECT_TRUE(slot->isSelected()) << slot->getFbName();
    // Selects Bob and Deb again, so that there is something to send.
    trigger(*picker()->selectAllButton());

    trigger(*picker()->sendButton());
    ASSERT_EQ(platform->dialogs.size(), 1u);
    // The indices of Bob and Deb in the original list. The three hidden friends are left out
    // although they are still selected.
    EXPECT_EQ(platform->dialogs[0].ids, "inv-1,inv-3");
    for (const auto& slot : picker()->hiddenSlots())
        EXPECT_TRUE(slot->isSelected()) << slot->getFbName();
}

// --- Sending

struct BatchCase {
    int selected;
    // Expected number of ids in each request dialog, in order. Nobody selected means no dialog at
    // all, yet the picker must still close.
    std::vector<std::size_t> batches;
};

class FriendPickerBatches : public FriendPicker, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(FriendPickerBatches, SendsAtMost48IdsPerDialogThenCloses) {
    const BatchCase& c = GetParam();
    std::vector<std::string> names;
    // Three friends more than are selected, so the batches are shown to follow the selection and
    // not the length of the list.
    for (int i = 0; i < c.selected + 3; ++i)
        names.push_back("Friend " + std::to_string(i));
    startWith({}, invitableNamed(names));
    d().showInviteFriendsDialog();
    ASSERT_NE(picker(), nullptr);
    std::weak_ptr<UIDialog> opened = d().currentDialog();
    // Lets the picker finish sliding in before the slots are tapped.
    wait(0.6);
    // The first `selected` friends, tapped one by one.
    for (int i = 0; i < c.selected; ++i)
        trigger(*picker()->listedSlots()[i]);

    trigger(*picker()->sendButton());
    // A new dialog opens only after the previous one is answered: 49 selected go out as 48 and,
    // after the first answer, 1.
    answerAllSent();
    std::vector<std::size_t> batches;
    for (const auto& dialog : platform->dialogs) {
        EXPECT_EQ(dialog.mode, SelectableDialog::Mode::Invite);
        batches.push_back(idCount(dialog.ids));
    }
    EXPECT_EQ(batches, c.batches);
    // Every selected friend once, in list order.
    std::string all;
    // Joining the batches and comparing with the full sequence catches an id that is lost,
    // repeated or out of order where one batch ends and the next begins.
    for (const auto& dialog : platform->dialogs)
        all += (all.empty() ? "" : ",") + dialog.ids;
    std::string expected;
    for (int i = 0; i < c.selected; ++i)
        expected += (i ? ",inv-" : "inv-") + std::to_string(i);
    EXPECT_EQ(all, expected);

    wait(1);
    EXPECT_TRUE(opened.expired()) << "the picker did not close";
    EXPECT_EQ(d().currentDialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(FriendPicker, FriendPickerBatches,
                         ::testing::Values(BatchCase{0, {}}, BatchCase{49, {48, 1}},
                                           BatchCase{100, {48, 48, 4}}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             return "Selected" + std::to_string(info.param.selected);
                         });

TEST_F(FriendPicker, AFailedSecondDialogEndsTheSendAfterReportingOnlyTheFirst) {
    // Ids 2001 to 2100, which need three batches of 48, 48 and 4.
    startWith(numberedFriends(100));
    d().showRequestEnergyDialog();
    ASSERT_NE(picker(), nullptr);
    std::weak_ptr<UIDialog> opened = d().currentDialog();
    wait(0.6);
    trigger(*picker()->selectAllButton());
    trigger(*picker()->sendButton());
    // This success is what makes the picker open the second dialog.
    answer(sent());
    ASSERT_EQ(platform->dialogs.size(), 2u);
    // The failure comes with the third batch of 4 still outstanding; it must not be offered.
    answer(failed());
    EXPECT_EQ(platform->dialogs.size(), 2u) << "a batch went out after the failure";
    settle();
    wait(1);
    EXPECT_TRUE(opened.expired());

    const auto asks = requestsTo("/send_fb_requests");
    // Exactly one report: the first batch had been sent, the second had not.
    ASSERT_EQ(asks.size(), 1u);
    const std::string rfuids = asks[0].field("rfuids").value_or("");
    // The ids are a JSON array, so 48 of them are parted by 47 commas. A missing field reads as
    // empty text and fails here with 0.
    EXPECT_EQ(std::count(rfuids.begin(), rfuids.end(), ','), 47);
    EXPECT_TRUE(rfuids.starts_with(R"(["2001","2002",)")) << rfuids;
}

TEST_F(FriendPicker, EachModeReportsTheWholeBatchToTheService) {
    const struct {
        const char* name;
        std::function<void(AppDirector&)> open;
        // Null for invitations, which are not reported to the service.
        const char* endpoint;
    } cases[] = {
        {"ask", [](AppDirector& d) { d.showRequestEnergyDialog(); }, "/send_fb_requests"},
        {"send", [](AppDirector& d) { d.showSendEnergiesDialog(); }, "/reply_fb_requests"},
        {"invite", [](AppDirector& d) { d.showInviteFriendsDialog(); }, nullptr},
    };
    startWith(friendsNamed({"Kim", "Lee", "Mo"}), invitableNamed({"Ann", "Ben"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Marks where this case's requests begin, since the peer goes on recording across the
        // three cases.
        const std::size_t from = peer.requestCount();
        platform->dialogs.clear();
        c.open(d());
        ASSERT_NE(picker(), nullptr);
        trigger(*picker()->selectAllButton());
        trigger(*picker()->sendButton());
        ASSERT_EQ(platform->dialogs.size(), 1u);
        // Whatever recipients the result lists, the whole batch is reported.
        answer({{"request", "9001"}, {"to[0]", "2001"}});
        // Skipped for invitations: no request would come, and the wait would run to its limit.
        if (c.endpoint) settle();
        wait(0.5);
        // Both endpoints are looked at in every case, so a report sent to the wrong one is
        // noticed.
        for (const char* endpoint : {"/send_fb_requests", "/reply_fb_requests"}) {
            const auto reports = requestsTo(endpoint, from);
            // Turned into a string so that the texts are compared and not the two pointers.
            if (c.endpoint && std::string(endpoint) == c.endpoint) {
                ASSERT_EQ(reports.size(), 1u);
                // Three ids although the result names only 2001 as a recipient.
                EXPECT_EQ(reports[0].field("rfuids"), R"(["2001","2002","2003"])");
            } else {
                EXPECT_TRUE(reports.empty()) << endpoint;
            }
        }
    }
}

TEST_F(FriendPicker, OfflineThePickerInvitesNobodyAndSendCloses) {
    // No friends in the game and none to invite, so the picker falls back to inviting with an
    // empty list.
    startWith({});
    d().showSendEnergiesDialog();
    ASSERT_NE(picker(), nullptr);
    std::weak_ptr<UIDialog> opened = d().currentDialog();
    EXPECT_EQ(picker()->mode(), SelectableDialog::Mode::Invite);
    EXPECT_TRUE(picker()->listedSlots().empty());
    wait(0.6);
    // With nothing selected Send opens no request dialog and goes straight to closing.
    trigger(*picker()->sendButton());
    EXPECT_TRUE(platform->dialogs.empty());
    wait(1);
    EXPECT_TRUE(opened.expired());
}

// --- Pictures

TEST_F(FriendPicker, PicturesLoadLazilyForTheLinesInViewAndOnceEach) {
    // Declared before the peer that uses it, so it is destroyed after that peer.
    test::TestCertificate certificate;
    test::LoopbackPeer pictures{certificate};
    std::vector<Invitable> invitable;
    // Far more lines than fit the view, so loading everything would be plain to see. Every friend
    // has an address of their own, which lets a repeated fetch be told from two friends sharing a
    // picture.
    for (int i = 0; i < 300; ++i) {
        const std::string id = "inv-" + std::to_string(i);
        invitable.push_back({id, "Friend " + std::to_string(i), pictures.url("/pictures/" + id + ".png")});
    }
    startWith({}, invitable);
    // The picture store of the run, trusting the picture host.
    WebImage::resetForTests();
    // The store is set up again before the picker opens, because the slots ask for their pictures
    // as soon as it is built.
    rt::AssetManagerOptions options;
    options.http = test::peerClientOptions(3s, certificate.certificatePath());
    WebImage::initializeWebImageSystem(options);
    WebImage::setPlaceholderLookup([](const std::string& atlas, const std::string& name) {
        return GameAssets::shared().getTextureFromTextureAtlas(atlas, name);
    });
    d().showInviteFriendsDialog();
    ASSERT_NE(picker(), nullptr);
    const SelectableDialog& p = *picker();
    const auto& slots = p.listedSlots();
    ASSERT_EQ(slots.size(), 300u);
    const double h = slots[0]->slotHeight();
    const double areaHeight = p.listArea().height;
    // Works out from the layout which pictures are due, independently of the picker. The offset is
    // negative once the list has moved up: with an offset of -220, a slot at y 230 has its top at
    // 10 and counts, while one at y 120 has its top at -100 and does not. The lower limit reaches
    // one slot height past the area, which takes in the line about to appear.
    auto expectedInView = [&] {
        std::vector<std::string> names;
        for (const auto& slot : slots) {
            const double top = slot->y() + p.scrollOffset();
            if (top >= 0 && top <= areaHeight + h) names.push_back("fbpp-" + slot->getFbUid());
        }
        return names;
    };
    // Names known to the picture store, gathered in list order so that they can be compared
    // directly with the expected ones.
    auto requested = [&] {
        std::vector<std::string> names;
        for (const auto& slot : slots)
            if (WebImage::loadedImageNames().contains("fbpp-" + slot->getFbUid()))
                names.push_back("fbpp-" + slot->getFbUid());
        return names;
    };
    const auto first = expectedInView();
    // The lines in view and the one below them, two slots a line.
    const auto lines = static_cast<std::size_t>(
                           areaHeight / (h + SelectableDialog::slotGap * GlobalState::resolutionRatio)) +
                       1;
    // Keeps the expectation itself in bounds, so that an empty or far too long set could not agree
    // with an equally wrong picker.
    EXPECT_GE(first.size(), 2 * lines);
    EXPECT_LE(first.size(), 2 * (lines + 2));
    EXPECT_EQ(requested(), first);

    // A flick up the list: the pictures of the lines it comes to rest on follow.
    wait(0.6);
    const rt::Rectangle bounds = p.listLayer()->getBounds(nullptr);
    // On the left column, clear of the gap between the columns.
    const auto x = static_cast<float>(bounds.x + bounds.width / 4);
    float y = static_cast<float>(game->app().app().stage().stageHeight() / 2);
    game->app().pointer(0, rt::PointerPhase::Began, x, y);
    // Five moves of 60 make 300 upwards, each with a frame of its own so that the scroller sees a
    // movement and not one jump.
    for (int i = 0; i < 5; ++i) {
        y -= 60;
        game->app().pointer(0, rt::PointerPhase::Moved, x, y);
        game->app().step();
    }
    game->app().pointer(0, rt::PointerPhase::Ended, x, y);
    // The list may run on after the release; the lines in view are settled only when it rests.
    ASSERT_TRUE(test::stepUntil(game->app(), [&] { return !p.scroller().moving(); }));
    // Requires more than one slot of travel, so that the second set differs from the first.
    ASSERT_LT(p.scrollOffset(), -h);
    // The union of what was in view at the start and what is in view at rest. A picture requested
    // for a line merely passed on the way would be one too many.
    auto second = first;
    for (const auto& name : expectedInView())
        if (std::find(second.begin(), second.end(), name) == second.end()) second.push_back(name);
    std::sort(second.begin(), second.end());
    // Sorted because the union puts the new names at its end, while the picker's are in list
    // order.
    auto got = requested();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, second);

    // A search change asks again for what is in view; nothing is fetched twice.
    search(*picker(), "");
    wait(0.5);
    ASSERT_TRUE(test::stepUntil(game->app(), [&] { return pictures.requestCount() >= second.size(); }));
    // Extra time after the expected number has come in, so that a surplus request would still be
    // caught.
    wait(0.3);
    std::vector<std::string> fetched;
    for (const auto& request : pictures.requests())
        if (request.path.starts_with("/pictures/")) fetched.push_back(request.path);
    // Sorting brings equal paths together, which adjacent_find needs in order to find a repeat.
    std::sort(fetched.begin(), fetched.end());
    EXPECT_EQ(std::adjacent_find(fetched.begin(), fetched.end()), fetched.end())
        << "a picture was fetched twice";
    EXPECT_EQ(fetched.size(), second.size());
}

// --- The search field

TEST_F(FriendPicker, TheSearchFieldFollowsTheTabAndGoesWithThePicker) {
    startWith({}, invitableNamed({"Ann"}));
    d().showInviteFriendsDialog();
    ASSERT_NE(picker(), nullptr);
    ASSERT_NE(picker()->searchTab(), nullptr);
    // A shared pointer of the test's own, so the field can still be asked whether it was disposed
    // once the picker is gone.
    const std::shared_ptr<rt::TextInput> field = picker()->searchField();
    ASSERT_NE(field, nullptr);
    std::vector<double> tops;
    // The frames fall in the slide-in. The field is placed by its own view port, so it has to be
    // moved along with the tab on each of them, not just at the end.
    for (int frame = 0; frame < 15; ++frame) {
        game->app().step();
        ASSERT_NE(picker(), nullptr);
        const rt::Rectangle tab = picker()->searchTab()->getBounds(nullptr);
        EXPECT_TRUE(field->visible());
        EXPECT_DOUBLE_EQ(field->viewPort().x, tab.x);
        EXPECT_DOUBLE_EQ(field->viewPort().y, tab.y);
        EXPECT_DOUBLE_EQ(field->viewPort().width, tab.width);
        EXPECT_DOUBLE_EQ(field->viewPort().height, tab.height);
        tops.push_back(tab.y);
    }
    // The tab's y has fallen, so the dialog really moved while the positions were compared.
    EXPECT_GT(tops.front(), tops.back()) << "the dialog did not slide up";
    EXPECT_EQ(field->format().font, "Nunito Medium");
    EXPECT_DOUBLE_EQ(field->format().size, 24 * GlobalState::resolutionRatio);

    close(d().currentDialog());
    wait(1);
    EXPECT_EQ(d().currentDialog(), nullptr);
    EXPECT_TRUE(field->isDisposed());
}

// --- The whole road on the real platform layer

json graphFriends(int pals, int others) {
    // Pals come first and ids count up from 3001: 49 pals and 3 others give 3001 to 3049 for the
    // pals and 3050 to 3052 for the rest.
    json data = json::array();
    for (int i = 0; i < pals + others; ++i)
        data.push_back(
            {{"id", std::to_string(3001 + i)}, {"name", (i < pals ? "Pal " : "Zed ") + std::to_string(i)}});
    return {{"data", data}};
}

TEST_F(FriendPicker, AQuerySelectAllAndSendReachDesktopFacebookAndTheService) {
    // 49 pals are one more than a batch holds, so the send needs two dialogs; the 3 others must be
    // filtered out by the search.
    test::ScriptedLogin login{3s, {graphFriends(49, 3), json::object()}};
    login.peer.on("POST", "/service/login_facebook", test::ScriptedLogin::acceptedLogin());
    login.peer.on("POST", "/service/send_fb_requests", test::jsonReply({{"mt", "sfbrqs"}}));

    std::vector<std::size_t> dialogSizes;
    game = std::make_unique<test::LoadedGame>(test::LoadedGame::Setup{
        .generatedTree = true,
        .makePlatform = [&](const std::filesystem::path& storage) -> std::unique_ptr<PlatformInterface> {
            // The build's energy object is empty, and an ask for energy needs one.
            auto layer = login.makePlatform(*rt::Application::instance(), storage, "777");
            login.facebook->setDialogResponder([&](const rt::AppRequestDialog& dialog) {
                // Answers at once as sent to all recipients, so the second batch follows without
                // the test stepping in. The sizes are kept for the check at the end.
                dialogSizes.push_back(dialog.recipients.size());
                return rt::AppRequestResult::sent("req-" + std::to_string(dialogSizes.size()),
                                                  dialog.recipients);
            });
            return layer;
        }});
    ASSERT_TRUE(game->loaded);
    login.aimGameAtPeer();

    d().loginFacebook();
    ASSERT_TRUE(test::stepUntil(game->app(), [&] { return !d().loggingFacebook(); }));
    ASSERT_TRUE(player().loggedInSuccess());
    // Pals and others together, 49 + 3, before any search.
    ASSERT_EQ(player().getNumberOfFriends(), 52);
    reset();

    d().showRequestEnergyDialog();
    ASSERT_NE(picker(), nullptr);
    std::weak_ptr<UIDialog> opened = d().currentDialog();
    wait(0.6);
    // Capitals in the query, so the match with "Pal" depends on folding the case.
    search(*picker(), "PAL");
    ASSERT_EQ(picker()->listedSlots().size(), 49u);
    trigger(*picker()->selectAllButton());
    trigger(*picker()->sendButton());

    auto asks = [&] {
        std::vector<test::PeerRequest> found;
        for (const auto& request : login.peer.requests())
            if (request.path == "/service/send_fb_requests") found.push_back(request);
        return found;
    };
    // Waits for both ends of the send: the two reports at the service and the picker freed.
    ASSERT_TRUE(test::stepUntil(game->app(), [&] { return asks().size() == 2 && opened.expired(); }));
    EXPECT_EQ(dialogSizes, (std::vector<std::size_t>{48, 1}));
    const auto reports = asks();
    const std::string first = reports[0].field("rfuids").value_or("");
    EXPECT_EQ(std::count(first.begin(), first.end(), ','), 47) << first;
    // The 49th pal alone makes up the second batch.
    EXPECT_EQ(reports[1].field("rfuids"), R"(["3049"])");
}

// --- Screenshots

std::string solidPng(SDL_Color color) {
    rt::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    // A fixed 64 KiB to write into. The memory stream does not grow, so an image that did not fit
    // would fail to save.
    std::vector<char> buffer(1 << 16);
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 leaves the stream open after saving; its position is needed on the next line.
    if (IMG_SavePNG_RW(surface.get(), memory, 0) != 0) ADD_FAILURE() << IMG_GetError();
    // After writing, the stream's position is the number of bytes used, so the unused rest of the
    // buffer is left out.
    std::string bytes(buffer.data(), static_cast<std::size_t>(SDL_RWtell(memory)));
    SDL_RWclose(memory);
    return bytes;
}

struct ScreenSize {
    int width;
    int height;
};

std::string sizeName(const ScreenSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

class FriendPickerShot : public FriendPicker, public ::testing::WithParamInterface<ScreenSize> {
  protected:
    // The picker slid in: its background and the search field lie on the screen; the frame is kept.
    void shoot(const std::string& name) {
        wait(0.6);
        ASSERT_NE(picker(), nullptr);
        const ScreenSize& s = GetParam();
        // The search field is checked by its own view port beside the background.
        for (const rt::Rectangle& box :
             {picker()->bg()->getBounds(nullptr), picker()->searchField()->viewPort()}) {
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            // The tiny allowance takes up rounding in the scaled positions at the right and bottom
            // edges.
            EXPECT_LE(box.x + box.width, s.width + 1e-6);
            EXPECT_LE(box.y + box.height, s.height + 1e-6);
        }
        // The list stays inside the background.
        const rt::Rectangle bg = picker()->bg()->getBounds(nullptr);
        // The mask is measured and not the layer, because the full list can be longer than the
        // part it lets through.
        const rt::Rectangle list = picker()->listLayer()->mask()->getBounds(nullptr);
        EXPECT_GE(list.y, bg.y);
        EXPECT_LE(list.y + list.height, bg.y + bg.height);
        EXPECT_TRUE(
            game->app().saveScreenshot(shots.file("friend-picker-" + name + "-" + sizeName(s) + ".png")));
    }

    const test::ShotFolder shots;
};

TEST_P(FriendPickerShot, OfflineAskWithPicturesAndAFilteredSearch) {
    const ScreenSize& s = GetParam();
    // The first of two starts: nobody in the game and nobody to invite, for the picture of the
    // empty picker. The later start replaces this game with one that has friends.
    startWith({}, {}, s.width, s.height);
    d().showRequestEnergyDialog();
    shoot("offline");

    test::TestCertificate certificate;
    test::LoopbackPeer pictures{certificate};
    const std::vector<std::string> names = {"Ayla",  "Bo",    "Cyrus", "Dana", "Émile", "Farah", "Greta",
                                            "Hiro",  "Ilse",  "Jonas", "Kira", "Liam",  "Анна",  "Nora",
                                            "Oskar", "Priya", "Quinn", "Rosa", "Ζωή",   "Tomás"};
    startWith(friendsNamed(names), {}, s.width, s.height);
    WebImage::resetForTests();
    rt::AssetManagerOptions options;
    options.http = test::peerClientOptions(3s, certificate.certificatePath());
    WebImage::initializeWebImageSystem(options);
    WebImage::setPlaceholderLookup([](const std::string& atlas, const std::string& name) {
        return GameAssets::shared().getTextureFromTextureAtlas(atlas, name);
    });
    // The friends' pictures, fetched earlier in the run (as the map does): the slots show them at once.
    std::vector<std::shared_ptr<WebImage>> earlier;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Matches the ids that friendsNamed gives out, so that each picture is stored under the
        // name its friend's slot will ask for.
        const std::string uid = std::to_string(2001 + i);
        // Runs from 60 to 60 + 9 * 19 = 231 over the 20 friends, which stays within a byte and
        // gives each picture a different colour.
        const auto shade = static_cast<Uint8>(60 + 9 * i);
        pictures.on("GET", "/" + uid + ".png",
                    test::PeerReply::respond(200, solidPng({shade, 120, 200, 255}), "image/png"));
        earlier.push_back(std::make_shared<WebImage>(pictures.url("/" + uid + ".png"), "fbpp-" + uid, "huds",
                                                     "player-icon-default", false));
    }
    ASSERT_TRUE(test::stepUntil(game->app(), [&] {
        // The names serve only to count: the captured number starts at 2001 and moves up one with
        // each call. A new lambda is made for each check, so it starts over every frame.
        return std::all_of(names.begin(), names.end(), [&, i = 2001](const std::string&) mutable {
            return WebImage::assets()->texture("fbpp-" + std::to_string(i++)) != nullptr;
        });
    }));
    d().showRequestEnergyDialog();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->mode(), SelectableDialog::Mode::Ask);
    // Checked before any frame is stepped, which shows that the slot took the picture from the
    // store instead of waiting for a fetch.
    EXPECT_TRUE(picker()->listedSlots()[0]->picture()->completed());
    // Taps Bo and Émile, so the screenshot shows selected and unselected slots side by side.
    // Neither name contains an "a", so the search below hides both.
    trigger(*picker()->listedSlots()[1]);
    trigger(*picker()->listedSlots()[4]);
    shoot("ask");

    search(*picker(), "a");
    trigger(*picker()->selectAllButton());
    shoot("search");
}

INSTANTIATE_TEST_SUITE_P(FriendPicker, FriendPickerShot,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{600, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // Gives names such as 1280x720, which hold only letters and digits as
                             // test names require.
                             return sizeName(info.param);
                         });

}  // namespace
}  // namespace bm
