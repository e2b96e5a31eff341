#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Rectangle.h"

namespace rt {

// The sub-textures of an atlas as its XML gives them:
//   <TextureAtlas imagePath="huds-v0056.png">
//     <SubTexture name="button-close" x="0" y="0" width="64" height="64"
//                 [frameX="-2" frameY="-3" frameWidth="70" frameHeight="70"]/> ...
//   </TextureAtlas>
// A trimmed frame's pixels sit at (-frameX, -frameY) in an untrimmed box of frameWidth x frameHeight.
struct AtlasLayout {
    struct Region {
        std::string name;
        Rectangle region;
        std::optional<Rectangle> frame;
    };

    std::string imagePath;
    std::vector<Region> regions;
    // Entries that were skipped, each with its reason, for the log.
    std::vector<std::string> problems;

    // nullopt with the reason in `error` when the text is no atlas XML at all.
    static std::optional<AtlasLayout> parse(std::string_view xml, std::string& error);
};

}  // namespace rt
