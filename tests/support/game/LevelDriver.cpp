#include "support/game/LevelDriver.h"

#include <fstream>

#include "board/Table.h"
#include "meta/LoseGameDialog.h"
#include "meta/WonGameDialog.h"
#include "shell/GameAssets.h"
#include "support/game/BoardPicture.h"

namespace bm::test {

using nlohmann::json;

json gridLevel(int rows, int columns, int levelType) {
    json tiles = json::array();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            json links = json::array();
            static constexpr int dr[8] = {1, 1, 0, -1, -1, -1, 0, 1};
            static constexpr int dc[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            for (int d = 0; d < 8; ++d) {
                const int nr = r + dr[d];
                const int nc = c + dc[d];
                if (nr >= 0 && nr < rows && nc >= 0 && nc < columns) links.push_back({{"r", nr}, {"c", nc}, {"d", d}});
            }
            json cell = {{"r", r},           {"c", c},           {"io", {0, 1, 7}}, {"iow", {0, 1, 7}},
                         {"oo", {4, 3, 5}},  {"oow", {4, 3, 5}}, {"tob", "ore"},    {"ajc", links}};
            if (r == rows - 1) {
                cell["gt"] = 1;
                cell["gd"] = 0;
            }
            tiles.push_back(cell);
        }
    }
    json level = {{"lt", levelType}, {"lm", 20}, {"tables", {{{"tiles", tiles}, {"eoc", {7, 8}}}}}};
    if (levelType == 8) {
        level["njc"] = 1;
        level["nja"] = 30;
    }
    return level;
}

json& cellOf(json& level, int r, int c) {
    for (json& cell : level["tables"][0]["tiles"])
        if (cell["r"] == r && cell["c"] == c) return cell;
    throw std::invalid_argument("no cell at " + std::to_string(r) + ", " + std::to_string(c));
}

LevelDriver::LevelDriver(json level, int levelNumber, LoadedGame::Setup setup)
    : _game(std::move(setup)), _level(levelNumber) {
    if (!_game.loaded) return;
    GameAssets::shared().setJsonObjectForTests("level-" + std::to_string(levelNumber),
                                               std::make_shared<const json>(std::move(level)));
    director().goToGamePlayLevel(levelNumber);
}

std::unique_ptr<LevelDriver> LevelDriver::fromFile(const std::filesystem::path& file, int levelNumber) {
    std::ifstream in(file);
    return std::make_unique<LevelDriver>(json::parse(in, nullptr, false), levelNumber);
}

GamePlayScene* LevelDriver::scene() const {
    if (!_game.loaded) return nullptr;
    return dynamic_cast<GamePlayScene*>(director().currentScene().get());
}

const std::shared_ptr<Table>& LevelDriver::table() const {
    static const std::shared_ptr<Table> none;
    return scene() ? scene()->table() : none;
}

void LevelDriver::step(int frames) {
    app().steps(frames);
}

bool LevelDriver::runUntilPlayable(int limit) {
    for (int i = 0; i < limit; ++i) {
        if (!scene() || ending() != Ending::None) return false;
        if (scene()->swappable() && !scene()->animatingFalling()) return true;
        step();
    }
    return false;
}

bool LevelDriver::swap(int r1, int c1, int r2, int c2) {
    const auto& board = table();
    if (!board) return false;
    return scene()->swapTiles(board->getTileAtRowColumn(r1, c1), board->getTileAtRowColumn(r2, c2));
}

int LevelDriver::runUntilRest(int limit) {
    for (int i = 1; i <= limit; ++i) {
        step();
        if (!scene() || ending() != Ending::None) return i;
        if (!scene()->animatingFalling() && scene()->swappable()) return i;
    }
    return 0;
}

int LevelDriver::movesLeft() const {
    return scene() ? scene()->ingameUI()->remainingMoves() : 0;
}

int LevelDriver::score() const {
    return scene() ? scene()->score() : 0;
}

std::string LevelDriver::counter() const {
    return scene() ? scene()->ingameUI()->getObjectiveCountString() : "";
}

LevelDriver::Ending LevelDriver::ending() const {
    if (!_game.loaded) return Ending::None;
    const auto* dialog = director().currentDialog().get();
    if (dynamic_cast<const WonGameDialog*>(dialog)) return Ending::Won;
    if (dynamic_cast<const LoseGameDialog*>(dialog)) return Ending::Lost;
    return Ending::None;
}

std::vector<std::string> LevelDriver::picture() const {
    std::vector<std::string> rows;
    const auto& board = table();
    if (!board) return rows;
    for (int r = board->getNumberOfRows() - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < board->getNumberOfColumns(); ++c) {
            if (c > 0) line += ' ';
            auto tile = board->getTileAtRowColumn(r, c);
            line += tile ? BoardPicture::token(*tile) : "#";
        }
        rows.push_back(line);
    }
    return rows;
}

}  // namespace bm::test
