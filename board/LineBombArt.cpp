/*
 * Lays out the beams of a line bomb and ties their frames to hits on the board. The steps are
 * separate so that a caller can add the clips, register the hits on one of them, and start them
 * last. Nothing is kept here between calls; the effect holds the clips as children.
 */
#include "board/LineBombArt.h"

#include <numbers>

#include "board/BoardArt.h"
#include "board/BombEffect.h"
#include "shell/SH.h"

namespace bm {

std::vector<std::shared_ptr<AnimationWithSound>> LineBombArt::addBeams(BombEffect& effect,
                                                                       const std::string& atlas,
                                                                       const std::string& prefix,
                                                                       const std::vector<Heading>& headings) {
    std::vector<std::shared_ptr<AnimationWithSound>> clips;
    for (Heading heading : headings) {
        auto clip = SH::newAnimation(BoardArt::atlas(atlas), prefix);
        // Anchored at its right end: unturned, the beam reaches left from the cell.
        clip->setPivotX(clip->width());
        clip->setScale(scale);
        switch (heading) {
            case Heading::Left:
                break;
            case Heading::Right:
                // A negative scale mirrors the beam about its pivot, so it reaches right while the
                // anchored end stays on the cell.
                clip->setScaleX(-scale);
                break;
            case Heading::Up:
                clip->setRotation(std::numbers::pi / 2);
                break;
            case Heading::Down:
                clip->setRotation(-std::numbers::pi / 2);
                break;
        }
        effect.addChild(clip);
        clips.push_back(clip);
    }
    return clips;
}

void LineBombArt::registerHits(AnimationWithSound& clip, const std::weak_ptr<BombEffect>& effect,
                               std::function<void(BombEffect&)> core,
                               std::function<void(BombEffect&, int)> target) {
    if (core) {
        // The clip is a child of the effect and stores this action, so a strong pointer would make
        // a cycle and keep both alive.
        clip.addFrameAction(coreFrame, [effect, core] {
            if (auto live = effect.lock(); live && !live->hasReportedDone()) core(*live);
        });
    }
    clip.addFrameAction(targetFrame, [effect, target] {
        auto live = effect.lock();
        if (!live || live->hasReportedDone()) return;
        // One frame delivers the whole line, nearest cell first; an effect gone or already
        // reported done delivers none.
        for (int d = 1; d <= reach; ++d)
            target(*live, d);
    });
}

void LineBombArt::start(const std::vector<std::shared_ptr<AnimationWithSound>>& clips) {
    for (const auto& clip : clips)
        SH::startAnimation(clip, true);
}

}  // namespace bm
