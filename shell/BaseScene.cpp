#include "shell/BaseScene.h"

#include "runtime/core/Log.h"
#include "runtime/display/EnterFrameEvent.h"
#include "runtime/display/Texture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace bm {

namespace {

std::string className(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    return full.substr(full.rfind(':') == std::string::npos ? 0 : full.rfind(':') + 1);
}

}  // namespace

BaseScene::BaseScene() {
    // The listener belongs to this node, so it cannot outlive it.
    addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event& event) {
        auto* frame = dynamic_cast<rt::EnterFrameEvent*>(&event);
        updateFrame(frame ? frame->passedTime() : 0.0);
    });
    // Says which screen is up, so a user (and scripts/measure.sh) can follow the game from its log.
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) {
        rt::log().info("scene: {} is up ({} MiB of textures held)", className(typeid(*this)),
                       rt::Texture::decodedBytesHeld() >> 20);
    });
}

}  // namespace bm
