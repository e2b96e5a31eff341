/*
 * Checks how a Table passes game events to functions registered from outside. Each event has a
 * setter that stores one function and a method that calls it with the event's values, or does
 * nothing when none is stored. The tests go from no function, through one for each event, to
 * replacing and clearing a function, including replacement from inside its own call.
 */
#include <gtest/gtest.h>

#include "board/Table.h"
#include "board/Tile.h"
#include "support/game/BoardPicture.h"
#include "support/runtime/LogCapture.h"

namespace bm {
namespace {

using test::BoardPicture;
using test::LogCapture;

TEST(TableCallbacks, AnUnregisteredEventIsSkippedSilently) {
    BoardPicture board({"."});
    const Table& table = *board.table();
    LogCapture log;
    table.increaseScore(60);
    table.gotJewelColour(3, 1, 2);
    table.playMatchSFX(4);
    // Null will do for a tile here, since no function is registered to receive it.
    table.gotWaterAtTile(nullptr);
    table.gotTileTreasureBox(nullptr);
    table.gotBubbleTotem(nullptr);
    table.gotMedal(nullptr);
    table.gotMagitekTotem(nullptr);
    table.destroyedFireAt(board.at(0, 0));
    table.destroyedLightningAt(board.at(0, 0));
    EXPECT_TRUE(log.empty()) << log.text();
}

// All functions append to one list, so the final comparison checks the order and number of calls
// as well as their values.
TEST(TableCallbacks, EachEventReachesItsFunctionWithItsValues) {
    BoardPicture board({".."});
    Table& table = *board.table();
    std::vector<std::string> heard;
    table.setIncreaseScoreFunction([&](int points) { heard.push_back("score " + std::to_string(points)); });
    table.setGotJewelColourFunction([&](int colour, double x, double y) {
        heard.push_back("jewel " + std::to_string(colour) + " " + std::to_string(int(x)) + " " +
                        std::to_string(int(y)));
    });
    table.setPlayMatchSFXFunction([&](int size) { heard.push_back("sfx " + std::to_string(size)); });
    table.setGotWaterAtTileCallback([&](const auto&) { heard.push_back("water"); });
    table.setGotTileTreasureBoxCallback([&](const auto&) { heard.push_back("tbox"); });
    table.setGotBubbleTotemCallback([&](const auto&) { heard.push_back("totem"); });
    table.setGotMedalCallback([&](const auto&) { heard.push_back("medal"); });
    table.setGotMagitekTotemCallback([&](const auto&) { heard.push_back("magitek"); });
    // Fire and lightning read the column of their tile, so these two events need real cells below;
    // the five functions above ignore their argument and can be sent null.
    table.setDestroyedFireCallback([&](const std::shared_ptr<Tile>& tile) {
        heard.push_back("fire " + std::to_string(tile->getColumn()));
    });
    table.setDestroyedLightningCallback([&](const std::shared_ptr<Tile>& tile) {
        heard.push_back("lightning " + std::to_string(tile->getColumn()));
    });

    table.increaseScore(60);
    // A colour far above the jewel numbers and a negative y show that values arrive unaltered. The
    // coordinates are whole numbers, so the casts to int in the function lose nothing.
    table.gotJewelColour(1008, 57, -79);
    table.playMatchSFX(5);
    table.gotWaterAtTile(nullptr);
    table.gotTileTreasureBox(nullptr);
    table.gotBubbleTotem(nullptr);
    table.gotMedal(nullptr);
    table.gotMagitekTotem(nullptr);
    table.destroyedFireAt(board.at(0, 1));
    table.destroyedLightningAt(board.at(0, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"score 60", "jewel 1008 57 -79", "sfx 5", "water", "tbox",
                                               "totem", "medal", "magitek", "fire 1", "lightning 0"}));
}

TEST(TableCallbacks, RegisteringAgainReplacesTheFunction) {
    BoardPicture board({"."});
    Table& table = *board.table();
    int first = 0, second = 0;
    table.setIncreaseScoreFunction([&](int points) { first += points; });
    table.setIncreaseScoreFunction([&](int points) { second += points; });
    table.increaseScore(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 10);
    // Passing nullptr unregisters the function; the event after it is skipped, and the total stays
    // at 10.
    table.setIncreaseScoreFunction(nullptr);
    table.increaseScore(10);
    EXPECT_EQ(second, 10);
}

// Storing a new function normally destroys the old one together with its captures. Here that
// happens halfway through the old one's run, so the table has to keep the running function alive
// until it returns; otherwise the append after the replacement would use a dead reference.
TEST(TableCallbacks, AFunctionMayReplaceItselfWhileItRuns) {
    BoardPicture board({"."});
    Table& table = *board.table();
    std::string seen = "kept";
    table.setIncreaseScoreFunction([&table, &seen](int) {
        table.setIncreaseScoreFunction([&seen](int) { seen += "+second"; });
        // The running function's captures must still be intact here.
        seen += "+first";
    });
    // The first call installs the replacement and then appends "+first"; the replacement does not
    // run until the second call, which appends "+second".
    table.increaseScore(1);
    table.increaseScore(1);
    EXPECT_EQ(seen, "kept+first+second");
}

}  // namespace
}  // namespace bm
