#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "runtime/display/SurfacePtr.h"

namespace rt {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format;
    int width;
    int height;
};

struct DecodedPicture {
    SurfacePtr surface;  // ARGB8888, ready to upload; null on failure
    std::string error;   // why, for the log
};

// Decodes PNG or JPEG bytes, told apart by their content (never by a name or a content type). Pictures
// wider or taller than maxSide are refused from their header, before any pixel is decoded. Any thread.
class PictureDecoder {
  public:
    static std::optional<PictureHeader> readHeader(std::span<const std::byte> bytes);
    static DecodedPicture decode(std::span<const std::byte> bytes, int maxSide);
};

}  // namespace rt
