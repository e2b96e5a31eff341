#include "shell/BaseScene.h"

#include "runtime/display/EnterFrameEvent.h"

namespace bm {

BaseScene::BaseScene() {
    // The listener belongs to this node, so it cannot outlive it.
    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event& event) {
        auto* frame = dynamic_cast<rt::EnterFrameEvent*>(&event);
        updateFrame(frame ? frame->passedTime() : 0.0);
    });
}

}  // namespace bm
