#include "runtime/assets/PictureDecoder.h"

#include <SDL_image.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <spdlog/fmt/fmt.h>

namespace rt {

namespace {

std::uint32_t byteAt(std::span<const std::byte> b, std::size_t i) {
    return std::to_integer<std::uint32_t>(b[i]);
}

std::uint32_t bigEndian(std::span<const std::byte> b, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | byteAt(b, at + i);
    return v;
}

std::optional<PictureHeader> pngHeader(std::span<const std::byte> b) {
    static constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24) return std::nullopt;
    for (std::size_t i = 0; i < signature.size(); ++i)
        if (byteAt(b, i) != signature[i]) return std::nullopt;
    // The first chunk is IHDR: length (4), type (4), width (4), height (4).
    if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    std::uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return std::nullopt;
    return PictureHeader{PictureFormat::Png, int(w), int(h)};
}

// Why the PNG's chunks can't be read as they stand, if they can't. The decoder reads past the end of the
// bytes as if they went on, so a chunk that claims more bytes than are left would have it skip up to 2 GiB
// of nothing, for minutes; and without an end chunk it would read a next chunk out of nothing.
std::optional<std::string> pngChunkProblem(std::span<const std::byte> b) {
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = bigEndian(b, at, 4);
        if (length > 0x7FFFFFFFu || length > b.size() - at - 12)
            return fmt::format("a PNG chunk at byte {} claims {} bytes, more than the file holds", at,
                               length);
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return std::nullopt;
        at += 12 + length;
    }
    return "the PNG ends before its end chunk";
}

bool isStartOfFrame(std::uint32_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> jpegHeader(std::span<const std::byte> b) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8 || byteAt(b, 2) != 0xFF)
        return std::nullopt;
    // Walk the segments up to the frame header, which holds the size.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byteAt(b, at) != 0xFF) return std::nullopt;
        std::uint32_t marker = byteAt(b, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image ends or data starts: no frame
        std::uint32_t length = bigEndian(b, at + 2, 2);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (at + 9 > b.size()) return std::nullopt;
            std::uint32_t h = bigEndian(b, at + 5, 2), w = bigEndian(b, at + 7, 2);
            if (w == 0 || h == 0) return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, int(w), int(h)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> PictureDecoder::readHeader(std::span<const std::byte> bytes) {
    if (auto png = pngHeader(bytes)) return png;
    return jpegHeader(bytes);
}

DecodedPicture PictureDecoder::decode(std::span<const std::byte> bytes, int maxSide) {
    auto header = readHeader(bytes);
    if (!header) return {nullptr, "neither a PNG nor a JPEG picture"};
    if (header->width > maxSide || header->height > maxSide)
        return {nullptr, fmt::format("{}x{} is larger than the {} pixels allowed on a side", header->width,
                                     header->height, maxSide)};
    if (bytes.size() > std::size_t(INT_MAX)) return {nullptr, "too many bytes"};
    if (header->format == PictureFormat::Png) {
        if (auto problem = pngChunkProblem(bytes)) return {nullptr, "corrupt PNG: " + *problem};
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return {nullptr, SDL_GetError()};
    SurfacePtr decoded(header->format == PictureFormat::Png ? IMG_LoadPNG_RW(source)
                                                            : IMG_LoadJPG_RW(source));
    SDL_RWclose(source);
    if (!decoded)
        return {nullptr, fmt::format("corrupt {}: {}", header->format == PictureFormat::Png ? "PNG" : "JPEG",
                                     IMG_GetError())};
    if (decoded->w != header->width || decoded->h != header->height)
        return {nullptr, "the decoded size differs from the header"};
    // The renderers' own format, so the upload on the main thread is a copy.
    if (decoded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!decoded) return {nullptr, std::string("conversion failed: ") + SDL_GetError()};
    }
    return {std::move(decoded), {}};
}

}  // namespace rt
