#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BombType.h"
#include "board/TileObject.h"
#include "runtime/display/Image.h"
#include "shell/GameConfig.h"

namespace bm {

// The jewel: the one kind that matches. Its colour is its match index, except on a colour bomb, which
// takes a private index. It may be a water ore or carry a bomb of types 1 to 6, never both.
// Also owns the level's excluded colours and the random colour draw the whole board uses.
class Ore : public TileObject {
  public:
    static constexpr int BLUE = 1;
    static constexpr int BROWN = 2;
    static constexpr int GREEN = 3;
    static constexpr int ORANGE = 4;
    static constexpr int PINK = 5;
    static constexpr int RED = 6;
    static constexpr int YELLOW = 7;
    static constexpr int PURPLE = 8;
    static constexpr int numOfColours = GameConfig::numOfColours;

    // Tries one colour draw may take before it settles for the first allowed colour.
    static constexpr int maxDrawTries = 1000;

    // Excluded colours: never drawn at random, though level files and generators may still place them.
    static void setExcludeOreColours(std::vector<int> colours);
    // None until a level sets a list.
    static const std::optional<std::vector<int>>& getExcludeOreColours() { return _excludeOreColours; }
    // Re-admits the first excluded colour.
    static void decreaseExcludeOreColoursByOne();
    // Test-only: back to no list at all.
    static void resetExcludeOreColoursForTests() { _excludeOreColours.reset(); }

    // A colour 1 to 8 outside the list, one random number per try. A list that leaves no colour gets a
    // colour drawn from all eight (logged): level data must not ask for that.
    static int getRandomOreColoursWithoutExcludeColoursList(const std::vector<int>& list);
    static int getRandomOreColoursWithoutExcludeColours();
    // Excluded colours that `include` names are allowed again for this draw.
    static int getRandomOreColoursWithoutExcludeColoursWithIncludeList(const std::vector<int>& include);
    // An allowed colour other than `colour`; when only `colour` is allowed, any other colour (logged).
    static int getRandomOreColourOtherThan(int colour);

    Ore();

    // Stores the colour (1 to 8), makes it the match index and redraws; another value is refused (logged).
    void setOreColour(int colour);
    int oreColour() const { return _oreColour; }

    void beWaterOre();
    void quitBeingWaterOre();
    bool isWaterOre() const { return _watering > 0; }
    int watering() const { return _watering; }

    BombType getBombType() const { return _bombType; }
    bool isBomb() const { return _bombType != BombType::None; }
    // Only None and types 1 to 6 sit on a jewel; another type is refused (logged). With `animate` and a
    // holding cell the jewel swells and shrinks back (the combine tween).
    void setBombTypeNeedAnimation(BombType type, bool animate);
    void setBombType(BombType type) { setBombTypeNeedAnimation(type, false); }
    void continueCombineTween();

    void beShocked() { _shocked = true; }
    bool wasShocked() const { return _shocked; }
    bool isNewBomb() const { return _newBomb; }
    void clearNewBombFlag() { _newBomb = false; }

    // The current picture, and the texture it shows in atlas "jewels" (none before a colour is set).
    const std::shared_ptr<rt::Image>& body() const { return _body; }
    std::optional<std::string> pictureName() const;

  private:
    static bool leavesAColour(const std::vector<int>& list);
    static int drawColour();
    void redraw();

    static std::optional<std::vector<int>> _excludeOreColours;

    int _oreColour = 0;
    int _watering = 0;
    BombType _bombType = BombType::None;
    bool _newBomb = false;
    bool _shocked = false;
    std::shared_ptr<rt::Image> _body;
};

}  // namespace bm
