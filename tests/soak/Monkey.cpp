/*
 * Turns one stream of random numbers into pointer, key, size and focus input for a running app, at
 * most one action for each call of act(). A call first carries on what an earlier one began, a
 * stay in the background or a drag under way, and only then may choose something new. Targets come
 * from walking the live display tree or from asking the level's table for a move, and are passed
 * on as stage points, good only for the layout they were measured in. Since the game's state
 * decides which branches draw numbers, a replay needs the game to behave the same too.
 */
#include "Monkey.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "board/Table.h"
#include "board/Tile.h"
#include "director/AppDirector.h"
#include "level/GamePlayScene.h"
#include "meta/StartMenuScene.h"
#include "runtime/display/Button.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Event.h"
#include "runtime/display/Stage.h"
#include "support/runtime/HeadlessApp.h"

namespace bm::test {

namespace {

// Visits every node shown on the stage that could take a touch (visible and touchable down from the stage).
void forEachTouchable(rt::DisplayObject& node, const std::function<void(rt::DisplayObject&)>& visit) {
    // A hidden or untouchable node ends the walk here, so its whole subtree is skipped even if a
    // child is itself visible and touchable.
    if (!node.visible() || !node.touchable()) return;
    visit(node);
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&node);
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto child = container->getChildAt(i)) forEachTouchable(*child, visit);
}

// The centre of the node in stage pixels when a tap there reaches the node (nothing covers it).
std::optional<rt::Point> reachableCentre(rt::Stage& stage, rt::DisplayObject& node) {
    const rt::Rectangle bounds = node.getBounds(&stage);
    if (bounds.isEmpty()) return std::nullopt;
    const rt::Point centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    // The right and bottom edges are outside: on a stage 1280 wide, x = 1279.5 passes and x = 1280
    // does not.
    if (centre.x < 0 || centre.y < 0 || centre.x >= stage.stageWidth() || centre.y >= stage.stageHeight())
        return std::nullopt;
    rt::DisplayObject* hit = stage.hitTest(centre);
    // The topmost hit may be a child drawn inside the node, so any hit within the node's subtree
    // counts, while a hit on something covering it does not.
    if (!hit || !node.contains(*hit)) return std::nullopt;
    return centre;
}

}  // namespace

Monkey::Monkey(rt::test::HeadlessApp& app, std::uint64_t seed) : _app(app), _random(seed) {}

std::vector<rt::Point> Monkey::reachableButtons(rt::Stage& stage) {
    std::vector<rt::Point> found;
    forEachTouchable(stage, [&](rt::DisplayObject& node) {
        auto* button = dynamic_cast<rt::Button*>(&node);
        if (!button || !button->enabled()) return;
        if (auto centre = reachableCentre(stage, node)) found.push_back(*centre);
    });
    return found;
}

std::vector<rt::Point> Monkey::reachableTouchTargets(rt::Stage& stage) {
    std::vector<rt::Point> found;
    forEachTouchable(stage, [&](rt::DisplayObject& node) {
        // Buttons are left out even when disabled, so the two searches never return the same node.
        if (&node == &stage || dynamic_cast<rt::Button*>(&node)) return;
        if (!node.hasEventListener(rt::Event::TOUCH)) return;
        if (auto centre = reachableCentre(stage, node)) found.push_back(*centre);
    });
    return found;
}

void Monkey::tap(rt::Point at) {
    const auto x = static_cast<float>(at.x), y = static_cast<float>(at.y);
    _app.pointer(0, rt::PointerPhase::Began, x, y);
    _app.pointer(0, rt::PointerPhase::Ended, x, y);
}

// Only the press is sent now; act() plays the queued points one per call. With 3 frames they lie
// at 1/3, 2/3 and the full way, so the release lands on the end point. At least one frame is
// needed, or the queue stays empty and no release follows the press.
void Monkey::drag(rt::Point from, rt::Point to, int frames) {
    _app.pointer(0, rt::PointerPhase::Began, static_cast<float>(from.x), static_cast<float>(from.y));
    _pendingDrag.clear();
    for (int i = 1; i <= frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        _pendingDrag.emplace_back(rt::Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
                                  rt::Point{});
    }
}

rt::Point Monkey::anywhere() {
    auto& stage = _app.app().stage();
    // The braces fix the order of the two draws, x before y; as plain function arguments their
    // order would be up to the compiler and a seed could give other points.
    return {uniform() * stage.stageWidth(), uniform() * stage.stageHeight()};
}

// A swap the board offers, from the first cell's centre to the second's, in stage pixels.
std::optional<std::pair<rt::Point, rt::Point>> Monkey::boardMove() const {
    AppDirector* director = AppDirector::singleton();
    auto* scene = director ? dynamic_cast<GamePlayScene*>(director->currentScene().get()) : nullptr;
    if (!scene || !scene->table() || !scene->swappable()) return std::nullopt;
    auto move = scene->table()->getBiggestMoves();
    // Both cells are read below, so a move naming fewer than two is treated as no move.
    if (!move || move->move.size() < 2) return std::nullopt;
    auto& stage = _app.app().stage();
    auto centreOf = [&](const Tile& tile) {
        const rt::Rectangle b = tile.getBounds(&stage);
        return rt::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    return std::pair{centreOf(*move->move[0]), centreOf(*move->move[1])};
}

std::string Monkey::act() {
    if (_backgroundFrames > 0) {
        if (--_backgroundFrames == 0) {
            _app.focus(true);
            return "foreground";
        }
        return "";
    }
    // Nothing new is chosen until the queue is empty, so no tap, turn or loss of focus from here
    // cuts into a drag. The point is removed before the phase is picked, which makes the last one
    // the release.
    if (!_pendingDrag.empty()) {
        const rt::Point at = _pendingDrag.front().first;
        _pendingDrag.erase(_pendingDrag.begin());
        const auto phase = _pendingDrag.empty() ? rt::PointerPhase::Ended : rt::PointerPhase::Moved;
        _app.pointer(0, phase, static_cast<float>(at.x), static_cast<float>(at.y));
        return "";
    }
    // Most frames a player only watches.
    if (uniform() < 0.7) return "";
    auto& stage = _app.app().stage();
    AppDirector* director = AppDirector::singleton();
    const bool onStartMenu =
        director && dynamic_cast<StartMenuScene*>(director->currentScene().get()) != nullptr;
    // One roll picks the action by bands: 0.55 falls between 0.50 and 0.62 and means a touch
    // target. A band with nothing to act on gives an idle frame instead of trying the next.
    const double roll = uniform();
    if (roll < 0.50) {
        auto buttons = reachableButtons(stage);
        if (buttons.empty()) return "";
        // The distribution includes its upper bound, hence size - 1, which would wrap round to a
        // huge index without the check for an empty list.
        tap(buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(_random)]);
        return "tap on a button";
    }
    if (roll < 0.62) {
        auto targets = reachableTouchTargets(stage);
        if (targets.empty()) return "";
        tap(targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(_random)]);
        return "tap on a touch target";
    }
    if (roll < 0.70) {
        tap(anywhere());
        return "tap anywhere";
    }
    if (roll < 0.86) {
        // The second number is drawn only when a move exists; about one time in five the move is
        // passed over for a random drag.
        if (auto move = boardMove(); move && uniform() < 0.8) {
            drag(move->first, move->second, 3);
            return "drag along a move";
        }
        const rt::Point from = anywhere();
        // The length runs from 20 to 420 pixels over 1 to 8 frames, and the end may lie outside
        // the window.
        const double angle = uniform() * 2 * M_PI, length = 20 + uniform() * 400;
        drag(from, {from.x + std::cos(angle) * length, from.y + std::sin(angle) * length},
             1 + static_cast<int>(uniform() * 8));
        return "drag";
    }
    if (roll < 0.92) {
        // At the start menu the back key leaves the game, as it should: not a fault to look for.
        if (onStartMenu) return "";
        _app.key(rt::DeviceKey::Back);
        return "back key";
    }
    if (roll < 0.95) {
        _app.key(rt::DeviceKey::Menu);
        return "menu key";
    }
    if (roll < 0.98) {
        _portrait = !_portrait;
        if (_portrait)
            _app.resize(landscapeHeight, landscapeWidth);
        else
            _app.resize(landscapeWidth, landscapeHeight);
        return _portrait ? "turn to portrait" : "turn to landscape";
    }
    _app.focus(false);
    // Gives 1 to 60; with 1 the very next call brings the focus back.
    _backgroundFrames = 1 + static_cast<int>(uniform() * 60);
    return "background";
}

}  // namespace bm::test
