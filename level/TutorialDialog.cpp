/*
 * Shows a lesson as a looping demonstration on a three by three board. The constructor builds
 * layers, cells and pieces, and playTutorial then starts a cycle: swap, four blink phases, break,
 * an optional finale, a hold, and reset, which calls playTutorial again. Each step hangs on the
 * end of a tween or a delay set by the step before it, so a step that schedules nothing stops the
 * loop. What differs between lessons comes from the lesson's script and from the four optional
 * steps in stepsOf. Pieces keep their starting index in _tileObjects however far they move.
 */
#include "level/TutorialDialog.h"

#include <numbers>
#include <string>

#include "board/Aura.h"
#include "board/BoardArt.h"
#include "board/Fire.h"
#include "board/MagitekTotem.h"
#include "board/Medal.h"
#include "board/Ore.h"
#include "board/Tile.h"
#include "board/TileCrystal.h"
#include "board/TileMagitek.h"
#include "board/TileTreasureBox.h"
#include "board/Totem.h"
#include "level/TutorialLessons.h"
#include "runtime/anim/DisplayProperties.h"
#include "runtime/anim/Juggler.h"
#include "runtime/anim/Transitions.h"
#include "runtime/display/Quad.h"
#include "shell/GameConfig.h"
#include "shell/GlobalState.h"
#include "shell/SH.h"
#include "shell/SoundManager.h"
#include "shell/lang/Localizer.h"

namespace bm {

namespace {

// When a level is listed more than once, the later assignment wins.
std::map<int, int> shippedTable() {
    std::map<int, int> table;
    for (const auto& entry : GameConfig::tutorialAssignments)
        table[entry.level] = entry.tutorial;
    return table;
}

// Built on first use and shared by all dialogs, so an assignment affects dialogs constructed after
// it; an open one has already stored its type.
std::map<int, int>& tutorialTable() {
    static std::map<int, int> table = shippedTable();
    return table;
}

}  // namespace

void TutorialDialog::assignTutorial(int level, int tutorial) {
    tutorialTable()[level] = tutorial;
}

// Uses find rather than the index operator, so asking about an unknown level adds no entry. 0
// means no tutorial, and assigning 0 to a level therefore switches its tutorial off.
int TutorialDialog::tutorialFor(int level) {
    const auto& table = tutorialTable();
    const auto found = table.find(level);
    return found == table.end() ? 0 : found->second;
}

bool TutorialDialog::hasTutorial(int level) {
    return tutorialFor(level) != 0;
}

void TutorialDialog::resetTutorialsForTests() {
    tutorialTable() = shippedTable();
}

// The order matters: buildBoard makes the layers and cells that addPieces uses, and the lesson's
// set-up may reach for the pieces. The loop cannot be started from here, since then and after call
// shared_from_this, which needs a shared_ptr that already owns the dialog.
TutorialDialog::TutorialDialog(int level)
    : ClosableDialog(DialogSize::Medium), _level(level), _tutorialType(tutorialFor(level)) {
    bg()->setTitleText(Localizer::getLocalizedStringFor("Tutorial"));
    const double width = bg()->width();
    const double height = bg()->height();
    _boardLayer = std::make_shared<rt::Sprite>();
    addChild(_boardLayer);
    buildBoard();
    // Centred on what the cells draw, its lower edge just above the band.
    const auto bounds = _boardLayer->getBounds(_boardLayer.get());
    // The bounds are taken in the layer's own coordinates, so they do not depend on where it
    // stands. They are measured before the pieces are added, so a large piece or effect does not
    // shift the board.
    _boardLayer->setX(-(bounds.x + bounds.width / 2));
    _boardLayer->setY(height * (bandOffsetY - bandHeightShare / 2 - boardGapShare) -
                      (bounds.y + bounds.height));
    addPieces();
    if (const Step setUp = stepsOf(_tutorialType).setUp) (this->*setUp)();
    auto band = std::make_shared<rt::Quad>(width, height * bandHeightShare, bandColour);
    band->alignPivot();
    band->setY(height * bandOffsetY);
    addChild(band);
    _line = std::make_shared<UIText>(
        width * lineWidthShare, height * bandHeightShare,
        Localizer::getLocalizedStringFor("tutorial" + std::to_string(_tutorialType)), "description-1");
    _line->alignPivot();
    _line->setY(height * bandOffsetY);
    addChild(_line);
    _playButton = addActionButton("Play!", playButtonOffsetY);
}

// The play button only closes the dialog, by the same route as the close button.
void TutorialDialog::onTriggered(rt::Event& event) {
    if (isCloseButton(event) || (_playButton && event.target() == _playButton.get()))
        notifyClosed(dialogClosedCallback());
}

// ---- Lessons' own steps ----

const TutorialDialog::LessonSteps& TutorialDialog::stepsOf(int tutorial) {
    static const std::array<LessonSteps, 9> table{{
        {nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr},
        {&TutorialDialog::setUpAuras, &TutorialDialog::spreadAuras, nullptr, &TutorialDialog::hideSideAuras},
        {nullptr, &TutorialDialog::raiseWater, nullptr, &TutorialDialog::drainWater},
        {&TutorialDialog::setUpTotemWater, nullptr, &TutorialDialog::freeTotem,
         &TutorialDialog::clearEffects},
        {&TutorialDialog::setUpCrystals, &TutorialDialog::breakCrystals, &TutorialDialog::freeBox,
         &TutorialDialog::restoreCrystals},
        {&TutorialDialog::setUpMagitek, &TutorialDialog::breakMagitek, &TutorialDialog::freeMagitekTotem,
         &TutorialDialog::restoreMagitek},
        {&TutorialDialog::setUpMedal, nullptr, &TutorialDialog::finishMedal, nullptr},
        {nullptr, &TutorialDialog::makeSquareBomb, nullptr, &TutorialDialog::unmakeSquareBomb},
    }};
    // Maps the tutorial number to a row, the columns being set-up, break effect, finale and
    // restoration. A number outside the range, such as the 0 of a level without a tutorial, falls
    // back to the first row, which has no steps. The table must have a row for each number up to
    // lastTutorial.
    const int index = tutorial >= TutorialLesson::firstTutorial && tutorial <= TutorialLesson::lastTutorial
                          ? tutorial - TutorialLesson::firstTutorial
                          : 0;
    return table[static_cast<std::size_t>(index)];
}

const TutorialLesson& TutorialDialog::lesson() const {
    return TutorialLesson::of(_tutorialType);
}

double TutorialDialog::cellWidth() const {
    return Tile::tileWidth;
}

double TutorialDialog::cellHeight() const {
    return Tile::tileHeight;
}

double TutorialDialog::margin() const {
    return boardMargin * GlobalState::resolutionRatio;
}

// The centre of a column: with a margin of 4 and cells 60 wide, column 2 lies at 4 + 60 * 2.5 =
// 154.
double TutorialDialog::anchorX(int column) const {
    return margin() + cellWidth() * (column + 0.5);
}

// Negative because y grows downwards: row 0 is the bottom row and row 2 the top one.
double TutorialDialog::anchorY(int row) const {
    return -(margin() + cellHeight() * (row + 0.5));
}

void TutorialDialog::playSound(const std::string& name) {
    if (auto* sound = SoundManager::singleton()) sound->playSFX(name);
}

void TutorialDialog::playClip(Layer into, const char* atlas, const char* prefix, double x, double y) {
    auto clip = SH::newAnimation(BoardArt::atlas(atlas), prefix, false, 30);
    clip->setX(x);
    clip->setY(y);
    layer(into)->addChild(clip);
    SH::startAnimation(clip, true);
}

// Takes the piece's present position rather than its home cell, so after a swap the clip plays
// where the piece now stands.
void TutorialDialog::playAtPiece(Layer into, const char* atlas, const char* prefix, int entry) {
    const auto& piece = _tileObjects[static_cast<std::size_t>(entry)];
    playClip(into, atlas, prefix, piece->x(), piece->y());
}

// ---- Building ----

void TutorialDialog::buildBoard() {
    // The layers are added in the order of _layers, which fixes what is drawn over what for the
    // life of the dialog. Later code picks a layer instead of managing depth piece by piece.
    for (auto& sprite : _layers) {
        sprite = std::make_shared<rt::Sprite>();
        _boardLayer->addChild(sprite);
    }
    // A back overhangs its cell by one margin on each side, so neighbours overlap and leave no
    // gap. The outer edge lands on 0: the first centre is the margin plus half a cell, and so is
    // half a back.
    const double backWidth = cellWidth() + 2 * margin();
    const double backHeight = cellHeight() + 2 * margin();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The anchors draw nothing; they hold the cell centres that pieces start from, move to
            // and return to. They are stored row by row, so cell (1,1) is entry 4.
            auto anchor = std::make_shared<rt::Sprite>();
            anchor->setX(anchorX(column));
            anchor->setY(anchorY(row));
            _boardLayer->addChild(anchor);
            _tiles.push_back(anchor);
            auto back = std::make_shared<rt::Quad>(backWidth, backHeight, GameConfig::tableBgColour);
            back->alignPivot();
            back->setX(anchor->x());
            back->setY(anchor->y());
            layer(Layer::Backs)->addChild(back);
            // A chequered pattern: the image goes on the cells whose row and column add up to an
            // even number, five of the nine.
            if ((row % 2 + column) % 2 != 0) continue;
            if (auto image = BoardArt::centredImage("tiles", "tile-bg")) {
                image->setX(anchor->x());
                image->setY(anchor->y());
                layer(Layer::CellTiles)->addChild(image);
            }
        }
    }
}

void TutorialDialog::addPieces() {
    using Piece = TutorialLesson::Piece;
    // Each entry adds one piece, even a blank one, which is an ore with alpha 0. That keeps piece
    // and cell indices equal at the start and gives playTutorial the nine pieces it checks for.
    for (int entry = 0; entry < 9; ++entry) {
        const auto start = lesson().pieces[static_cast<std::size_t>(entry)];
        std::shared_ptr<rt::Sprite> piece;
        if (start.piece == Piece::Fire) {
            piece = std::make_shared<Fire>(1);
        } else if (start.piece == Piece::Totem) {
            piece = std::make_shared<Totem>();
        } else if (start.piece == Piece::MagitekTotem) {
            // Kept separately as well, because the finale hides it without knowing its entry.
            _magitekTotem = std::make_shared<MagitekTotem>();
            piece = _magitekTotem;
        } else if (start.piece == Piece::Medal) {
            piece = std::make_shared<Medal>();
        } else {
            auto ore = std::make_shared<Ore>();
            if (start.piece == Piece::Blank)
                ore->setAlpha(0);
            else
                ore->setOreColour(start.colour);
            if (start.piece == Piece::WaterOre) ore->beWaterOre();
            piece = ore;
        }
        piece->setX(_tiles[static_cast<std::size_t>(entry)]->x());
        piece->setY(_tiles[static_cast<std::size_t>(entry)]->y());
        layer(Layer::Pieces)->addChild(piece);
        _tileObjects.push_back(piece);
    }
}

// One aura per column of the middle row, with only the centre one visible. The side ones hold the
// places that spreadAuras fills.
void TutorialDialog::setUpAuras() {
    for (int column = 0; column < 3; ++column) {
        auto aura = std::make_shared<Aura>(0, false);
        aura->setX(anchorX(column));
        aura->setY(anchorY(1));
        aura->setVisible(column == 1);
        layer(Layer::Behind)->addChild(aura);
        _behindTileObjects.push_back(aura);
    }
}

void TutorialDialog::setUpTotemWater() {
    // One unit larger than a cell, so neighbouring pieces of water overlap and show no seam.
    const double w = cellWidth() + 1;
    const double h = cellHeight() + 1;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto square = std::make_shared<rt::Quad>(w, h, Tile::waterColour);
            square->alignPivot();
            square->setX(anchorX(column));
            square->setY(anchorY(row));
            layer(Layer::Behind)->addChild(square);
        }
    }
    for (int column = 0; column < 3; ++column) {
        auto water = SH::newAnimation(BoardArt::atlas("waters"), "water-loop-", true, 30);
        water->setWidth(w);
        water->setHeight(h);
        // Mirrors the middle clip. Negating the scale, instead of setting it to -1, keeps the
        // width set just before.
        if (column == 1) water->setScaleX(-water->scaleX());
        water->setX(anchorX(column));
        water->setY(anchorY(2));
        layer(Layer::Behind)->addChild(water);
        SH::startAnimation(water, false);
        _waterClips.push_back(water);
    }
    for (int column = 0; column < 3; ++column) {
        auto line = BoardArt::centredImage("tiles", "finish-line-" + std::to_string(column % 4));
        if (!line) continue;
        line->setX(anchorX(column));
        // Puts the line's lower edge on the lower edge of row 1: the cell's centre plus half a
        // cell, minus half the line.
        line->setY(anchorY(1) + cellHeight() / 2 - line->height() / 2);
        layer(Layer::Above)->addChild(line);
    }
}

void TutorialDialog::setUpCrystals() {
    // Its top-left corner on that of (2,1): it lies under (2,1) and (1,1).
    _tbox = std::make_shared<TileTreasureBox>(1);
    _tbox->setX(anchorX(1) - cellWidth() / 2);
    _tbox->setY(anchorY(2) - cellHeight() / 2);
    layer(Layer::Behind)->addChild(_tbox);
    // Cells 0 to 2 are the bottom row and 3 to 5 the middle one. They are added after the box and
    // so cover it. Entry 5 starts at type 3 because breakCrystals lowers it instead of removing
    // it.
    constexpr std::array<int, 6> types{1, 1, 1, 1, 2, 3};
    for (int cell = 0; cell < 6; ++cell) {
        auto crystal = std::make_shared<TileCrystal>(types[static_cast<std::size_t>(cell)]);
        crystal->setX(anchorX(cell % 3));
        crystal->setY(anchorY(cell / 3));
        layer(Layer::Behind)->addChild(crystal);
        _behindTileObjects.push_back(crystal);
    }
}

void TutorialDialog::setUpMagitek() {
    // The covers go in the layer above the pieces, so they are drawn over the bottom row.
    for (int column = 0; column < 3; ++column) {
        auto cover = std::make_shared<TileMagitek>(1);
        cover->setX(anchorX(column));
        cover->setY(anchorY(0));
        layer(Layer::Above)->addChild(cover);
        _aboveTileObjects.push_back(cover);
    }
}

void TutorialDialog::setUpMedal() {
    const auto& pieces = layer(Layer::Pieces);
    // Moves the medal to the end of its layer so that it is drawn over the other pieces when it
    // grows. Its index in _tileObjects stays 4.
    pieces->setChildIndex(*_tileObjects[4], pieces->numChildren() - 1);
    if (auto line = BoardArt::centredImage("tiles", "falling-line")) {
        line->setX(anchorX(1));
        line->setY(anchorY(0) + cellHeight() / 2);
        layer(Layer::Behind)->addChild(line);
    }
}

// ---- The loop ----

void TutorialDialog::then(const std::shared_ptr<rt::Tween>& tween, Step step) {
    // The callback holds the dialog weakly, so a running tween does not keep it alive, and a
    // dialog that is gone or no longer live ends the loop here.
    tween->setOnComplete(
        [weak = std::weak_ptr<TutorialDialog>(std::static_pointer_cast<TutorialDialog>(shared_from_this())),
         step] {
            if (auto dialog = weak.lock(); dialog && dialog->isLive()) ((*dialog).*step)();
        });
}

// The same guard as in then, for a step that waits on time and has no tween to follow.
void TutorialDialog::after(double seconds, Step step) {
    auto self = std::static_pointer_cast<TutorialDialog>(shared_from_this());
    rt::Juggler::shared().delayCall(self, seconds, [weak = std::weak_ptr<TutorialDialog>(self), step] {
        if (auto dialog = weak.lock(); dialog && dialog->isLive()) ((*dialog).*step)();
    });
}

// Returns the tween so that the caller can animate more properties on it or chain a step. The cell
// gives the target only; _tileObjects is not reordered.
std::shared_ptr<rt::Tween> TutorialDialog::moveTo(const std::shared_ptr<rt::Sprite>& piece, int cell,
                                                  double seconds, double (*transition)(double),
                                                  double delay) {
    auto tween = rt::Juggler::shared().tween(piece, seconds, transition);
    tween->animate(rt::prop::x(piece), _tiles[static_cast<std::size_t>(cell)]->x())
        .animate(rt::prop::y(piece), _tiles[static_cast<std::size_t>(cell)]->y())
        .setDelay(delay);
    return tween;
}

// Each index serves as both piece and cell, which holds only because the pieces are at home when a
// cycle starts. Swapping 3 and 4 sends piece 3 to cell 4 and piece 4 to cell 3. Both tweens take
// equally long, so only the second carries the next step; chaining both would run the loop twice.
void TutorialDialog::playTutorial() {
    if (!isLive() || _tileObjects.size() != 9) return;
    ++_cyclesStarted;
    const int from = lesson().swapFrom.index();
    const int to = lesson().swapTo.index();
    moveTo(_tileObjects[static_cast<std::size_t>(from)], to, TutorialLesson::swapSeconds,
           rt::Transitions::easeInOut, TutorialLesson::swapDelaySeconds);
    then(moveTo(_tileObjects[static_cast<std::size_t>(to)], from, TutorialLesson::swapSeconds,
                rt::Transitions::easeInOut, TutorialLesson::swapDelaySeconds),
         &TutorialDialog::blinkStep);
}

// Even phases fade out and odd ones fade back, so phases 0 to 3 make two blinks and end at full
// alpha. The last tween leads to the next step, so a lesson's blinkSet needs at least one entry.
void TutorialDialog::blink(int phase) {
    const bool fading = phase % 2 == 0;
    std::shared_ptr<rt::Tween> last;
    for (const int entry : lesson().blinkSet) {
        const auto& piece = _tileObjects[static_cast<std::size_t>(entry)];
        last = rt::Juggler::shared().tween(piece, TutorialLesson::blinkPhaseSeconds,
                                           fading ? rt::Transitions::easeIn : rt::Transitions::easeOut);
        last->animate(rt::prop::alpha(piece), fading ? TutorialLesson::blinkAlpha : 1.0);
    }
    static constexpr std::array<Step, 4> next{&TutorialDialog::blinkStep2, &TutorialDialog::blinkStep3,
                                              &TutorialDialog::blinkStep4, &TutorialDialog::breakStep};
    then(last, next[static_cast<std::size_t>(phase)]);
}

void TutorialDialog::blinkStep() {
    blink(0);
}

void TutorialDialog::blinkStep2() {
    blink(1);
}

void TutorialDialog::blinkStep3() {
    blink(2);
}

void TutorialDialog::blinkStep4() {
    blink(3);
}

// The clips for put-out and broken pieces are placed before any move starts, while the pieces
// still stand where the swap left them. Of the moves, only that of lastMover leads on to
// afterBreak.
void TutorialDialog::breakStep() {
    const auto& script = lesson();
    for (const int entry : script.putOut) {
        _tileObjects[static_cast<std::size_t>(entry)]->setVisible(false);
        playAtPiece(Layer::Effects, "fires", "fire-disappear-1-", entry);
    }
    for (const int entry : script.broken) {
        _tileObjects[static_cast<std::size_t>(entry)]->setVisible(false);
        playAtPiece(Layer::Effects, "ingame", "jewel-break-", entry);
    }
    for (const auto& move : script.moves) {
        // Linear moves rise at an even speed over their own duration; the others drop into place
        // with a bounce.
        auto tween = move.linear ? moveTo(_tileObjects[static_cast<std::size_t>(move.entry)], move.to.index(),
                                          TutorialLesson::totemRiseSeconds, rt::Transitions::linear)
                                 : moveTo(_tileObjects[static_cast<std::size_t>(move.entry)], move.to.index(),
                                          TutorialLesson::breakSeconds, rt::Transitions::easeOutBounce);
        if (move.entry == script.lastMover) then(tween, &TutorialDialog::afterBreak);
    }
    for (const auto& sound : script.breakSounds)
        playSound(sound);
    if (const Step effect = stepsOf(_tutorialType).breakEffect) (this->*effect)();
}

// A finale has to call holdBeforeReset itself once it is done; without one the hold starts at
// once.
void TutorialDialog::afterBreak() {
    if (const Step finale = stepsOf(_tutorialType).finale)
        (this->*finale)();
    else
        holdBeforeReset();
}

void TutorialDialog::holdBeforeReset() {
    after(TutorialLesson::holdSeconds, &TutorialDialog::reset);
}

// Brings back what the steps share: position, scale and visibility. Alpha is left alone, because
// the blinks end at 1 and a blank piece must stay at 0. The lesson's own restoration runs
// afterwards and so has the last word. A second hold shows the restored board before the next
// swap.
void TutorialDialog::reset() {
    for (std::size_t entry = 0; entry < _tileObjects.size(); ++entry) {
        const auto& piece = _tileObjects[entry];
        piece->setX(_tiles[entry]->x());
        piece->setY(_tiles[entry]->y());
        piece->setScale(1);
        piece->setVisible(true);
    }
    if (const Step restore = stepsOf(_tutorialType).restore) (this->*restore)();
    after(TutorialLesson::holdSeconds, &TutorialDialog::playTutorial);
}

// ---- Break effects ----

void TutorialDialog::spreadAuras() {
    // Replaces the two side auras with fresh ones. The new aura takes the old one's index, which
    // has to be read while the old one is still a child, so the drawing order stays the same. The
    // local copy of the pointer keeps the old aura alive until it is removed.
    for (const std::size_t side : {std::size_t{0}, std::size_t{2}}) {
        const auto old = _behindTileObjects[side];
        auto aura = std::make_shared<Aura>(0, true);
        aura->setX(old->x());
        aura->setY(old->y());
        const auto& behind = layer(Layer::Behind);
        behind->addChildAt(aura, behind->getChildIndex(*old));
        old->removeFromParent(true);
        _behindTileObjects[side] = aura;
    }
}

void TutorialDialog::raiseWater() {
    // Fills the bottom row with clips that are not stored anywhere; drainWater finds them by
    // emptying the layer.
    for (int column = 0; column < 3; ++column) {
        auto water = SH::newAnimation(BoardArt::atlas("waters"), "water-up-", false, 30);
        water->setWidth(cellWidth() + 1);
        water->setHeight(cellHeight() + 1);
        water->setX(anchorX(column));
        water->setY(anchorY(0));
        layer(Layer::Behind)->addChild(water);
        SH::startAnimation(water, true);
    }
}

void TutorialDialog::breakCrystals() {
    // The whole middle row plays the clip, but only entries 3 and 4 vanish. Entry 5 drops from
    // type 3 to type 1 and stays.
    for (int column = 0; column < 3; ++column)
        playClip(Layer::Behind, "breaks-1", "break-crystal-", anchorX(column), anchorY(1));
    _behindTileObjects[3]->setVisible(false);
    _behindTileObjects[4]->setVisible(false);
    std::static_pointer_cast<TileCrystal>(_behindTileObjects[5])->setCrystalType(1);
}

void TutorialDialog::breakMagitek() {
    // The covers are hidden and not removed, so restoreMagitek can show the same ones again.
    for (const auto& cover : _aboveTileObjects) {
        cover->setVisible(false);
        playClip(Layer::Above, "breaks-1", "break-magitek-", cover->x(), cover->y());
    }
}

void TutorialDialog::makeSquareBomb() {
    // Three pieces slide into cell 1 while fading out, as if merging into the bomb. The alpha is
    // added to the tween that moveTo returns, so both end together.
    for (const int entry : {0, 3, 4}) {
        const auto& piece = _tileObjects[static_cast<std::size_t>(entry)];
        moveTo(piece, 1, TutorialLesson::breakSeconds, rt::Transitions::easeOut)
            ->animate(rt::prop::alpha(piece), 0);
    }
    // The cast requires entry 2 to be an ore. It starts at 1.2 and settles to 1 while the others
    // arrive. Its tween goes straight to the hold, so this lesson must not also reach afterBreak,
    // or two loops would run.
    auto bomb = std::static_pointer_cast<Ore>(_tileObjects[2]);
    bomb->setScale(1.2);
    bomb->setBombType(BombType::BombObstruction);
    const auto& pieces = layer(Layer::Pieces);
    pieces->setChildIndex(*bomb, pieces->numChildren() - 1);
    auto shrink =
        rt::Juggler::shared().tween(bomb, TutorialLesson::breakSeconds, rt::Transitions::easeOutBounce);
    shrink->animate(rt::prop::scale(bomb), 1);
    then(shrink, &TutorialDialog::holdBeforeReset);
}

// ---- Finales ----

void TutorialDialog::freeTotem() {
    // Hides the piece and grows a separate crown in its place from half to full size. reset shows
    // the piece again, and clearEffects removes the crown.
    _tileObjects[1]->setVisible(false);
    const double x = anchorX(1);
    const double y = anchorY(1);
    if (auto crown = BoardArt::centredImage("jewels", "totem-pure")) {
        crown->setX(x);
        crown->setY(y);
        crown->setScale(0.5);
        layer(Layer::Effects)->addChild(crown);
        auto grow =
            rt::Juggler::shared().tween(crown, lesson().finaleSeconds, rt::Transitions::easeOutBounce);
        grow->animate(rt::prop::scale(crown), 1);
        then(grow, &TutorialDialog::holdBeforeReset);
    } else {
        // Waits as long as the crown would have grown, so a missing picture does not stop the
        // loop.
        after(lesson().finaleSeconds, &TutorialDialog::holdBeforeReset);
    }
    playClip(Layer::Effects, "waters", "break-bubble-totem-", x, y);
    playSound("totem-finish-line");
}

void TutorialDialog::freeBox() {
    // A second box in the effects layer makes the flight, because the first lies behind the pieces
    // and has to keep its place for the next cycle.
    _tbox->setVisible(false);
    _pureTbox = std::make_shared<TileTreasureBox>(1);
    _pureTbox->setX(_tbox->x());
    _pureTbox->setY(_tbox->y());
    layer(Layer::Effects)->addChild(_pureTbox);
    auto fly = rt::Juggler::shared().tween(_pureTbox, lesson().finaleSeconds, rt::Transitions::easeInOut);
    // A quarter turn, a growth to 1.25 and a shift of one and a half cells run together. The box
    // is placed by its corner and not its centre, so the turn alone would swing it away from its
    // column.
    fly->animate(rt::prop::rotation(_pureTbox), std::numbers::pi / 2)
        .animate(rt::prop::scale(_pureTbox), 1.25)
        .animate(rt::prop::x(_pureTbox), _tbox->x() + 1.5 * cellWidth());
    then(fly, &TutorialDialog::holdBeforeReset);
    playSound("found-tbox");
}

void TutorialDialog::freeMagitekTotem() {
    // The totem is also one of the nine pieces, so reset makes it visible again; only the crown is
    // left for restoreMagitek to clear.
    _magitekTotem->setVisible(false);
    if (auto crown = BoardArt::centredImage("jewels", "magitek-totem")) {
        crown->setX(anchorX(1));
        crown->setY(anchorY(0));
        layer(Layer::Effects)->addChild(crown);
        auto grow =
            rt::Juggler::shared().tween(crown, lesson().finaleSeconds, rt::Transitions::easeOutBounce);
        grow->animate(rt::prop::scale(crown), 1.5);
        then(grow, &TutorialDialog::holdBeforeReset);
    } else {
        after(lesson().finaleSeconds, &TutorialDialog::holdBeforeReset);
    }
    playSound("totem-magitek-finish");
}

// Grows the piece itself, and reset puts the scale back to 1, so this lesson needs no restoration
// step.
void TutorialDialog::finishMedal() {
    const auto& medal = _tileObjects[4];
    auto grow = rt::Juggler::shared().tween(medal, lesson().finaleSeconds, rt::Transitions::easeOutBounce);
    grow->animate(rt::prop::scale(medal), 1.5);
    then(grow, &TutorialDialog::holdBeforeReset);
    playSound("medal-finish");
}

// ---- Restorations ----

void TutorialDialog::hideSideAuras() {
    // Hides the auras that spreadAuras added. They keep their places in the list, and the next
    // cycle replaces them.
    _behindTileObjects[0]->setVisible(false);
    _behindTileObjects[2]->setVisible(false);
}

void TutorialDialog::drainWater() {
    // Empties the whole layer, which works because this lesson has no set-up step that puts
    // anything lasting there.
    layer(Layer::Behind)->removeChildren(true);
}

void TutorialDialog::clearEffects() {
    layer(Layer::Effects)->removeChildren(true);
}

void TutorialDialog::restoreCrystals() {
    // Undoes breakCrystals and freeBox: the crystals and the covered box return, and the flying
    // copy is dropped so that the next cycle can make a new one.
    _behindTileObjects[3]->setVisible(true);
    _behindTileObjects[4]->setVisible(true);
    std::static_pointer_cast<TileCrystal>(_behindTileObjects[5])->setCrystalType(3);
    _tbox->setVisible(true);
    if (_pureTbox) _pureTbox->removeFromParent(true);
    _pureTbox.reset();
}

void TutorialDialog::restoreMagitek() {
    clearEffects();
    for (const auto& cover : _aboveTileObjects)
        cover->setVisible(true);
}

void TutorialDialog::unmakeSquareBomb() {
    // Entries 0 to 4 must be ores for this cast. It clears the bomb type of entry 2 and restores
    // the alpha of the three merged pieces, which reset does not touch.
    for (std::size_t entry = 0; entry < 5; ++entry) {
        auto ore = std::static_pointer_cast<Ore>(_tileObjects[entry]);
        ore->setBombType(BombType::None);
        ore->setAlpha(1);
    }
}

}  // namespace bm
