#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "level/GamePlayScene.h"
#include "meta/HUDs.h"
#include "meta/LobbyScene.h"
#include "meta/StartMenuScene.h"
#include "player/Player.h"
#include "runtime/audio/AudioEngine.h"
#include "runtime/display/Stage.h"
#include "shell/UIDialog.h"
#include "support/game/DirectorTestSupport.h"

namespace bm::test {

enum class Where { Menu, Map, Level };

// The real generated tree on a 1920 x 1080 stage and a local player with full energy; the director's
// dialogs are driven through its openers, their close buttons, the cover and the clock.
class DialogModel : public ::testing::Test {
  protected:
    void start(std::function<void(ScriptedPlatform&)> seed = {}, int width = 1920, int height = 1080) {
        game = std::make_unique<LoadedGame>(LoadedGame::Setup{
            .width = width, .height = height, .playableLevels = true, .seed = [seed](ScriptedPlatform& p) {
                PlayerStates row;
                row.energy = 5;
                row.maxEnergy = 5;
                p.db.savePlayerStates(row);
                if (seed) seed(p);
            }});
        ASSERT_TRUE(game->loaded);
    }
    void TearDown() override {
        game.reset();
        GlobalState::gotNewLevel = false;
        GlobalState::level = -1;
    }

    AppDirector& d() const { return game->director(); }
    Player& player() const { return *Player::singleton(); }
    HUDs::LayoutState hud() const { return d().huds()->state(); }
    template <class T>
    T* current() const {
        return dynamic_cast<T*>(d().currentDialog().get());
    }
    template <class Scene>
    Scene* scene() const {
        return dynamic_cast<Scene*>(d().currentScene().get());
    }

    // Frames of 1/30 s until at least `seconds` have passed.
    void wait(double seconds) const { game->app().steps(static_cast<int>(std::ceil(seconds * 30 - 1e-9))); }

    void go(Where where) {
        switch (where) {
            case Where::Menu:
                if (!scene<StartMenuScene>()) {
                    if (!scene<LobbyScene>()) d().gotoLobbyScene();
                    d().exitGame();
                }
                return;
            case Where::Map:
                if (!scene<LobbyScene>()) d().gotoLobbyScene();
                return;
            case Where::Level:
                player().gotEnergyFromWonGame(player().maxEnergy());
                d().goToGamePlayLevel(1);
                return;
        }
    }

    // Every dialog away (the back key, as a player would), the marks with them, and the slides done.
    void reset() {
        go(Where::Map);
        for (int i = 0; i < 4 && d().currentDialog(); ++i)
            d().handleBackButton();
        d().removeSyncScene();
        wait(1);
        GlobalState::gotNewLevel = false;
    }

    static void trigger(rt::DisplayObject& target) {
        rt::Event event(rt::Event::TRIGGERED, true);
        target.dispatchEvent(event);
    }
    static void close(const std::shared_ptr<UIDialog>& dialog) {
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->closeButton(), nullptr);
        trigger(*dialog->closeButton());
    }

    // A tap at the bottom centre of the stage, below any dialog and clear of the HUD.
    void tapCover() const {
        auto& stage = game->app().app().stage();
        const float x = static_cast<float>(stage.stageWidth() / 2);
        const float y = static_cast<float>(stage.stageHeight() - 4);
        game->app().pointer(0, rt::PointerPhase::Began, x, y);
        game->app().pointer(0, rt::PointerPhase::Ended, x, y);
        game->app().step();
    }

    static int played(const std::string& effect) {
        const auto& history = rt::AudioEngine::shared().history();
        return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const rt::AudioEvent& e) {
            return e.kind == rt::AudioEvent::Kind::EffectStarted && e.sound == effect + "-sfx";
        }));
    }

    std::unique_ptr<LoadedGame> game;
};

}  // namespace bm::test
