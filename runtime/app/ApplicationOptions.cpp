/*
 * Turns the command line into start-up options and fits a window size to the screen. fromArguments
 * walks the arguments once: isOption picks the branch, optionValue takes the text after the equals
 * sign or the next argument, and a parser checks it. The loop index is shared with optionValue,
 * which moves it past a value it consumes. A value that fails its check is logged and leaves its
 * field as it was, so a later valid repeat of an option replaces an earlier one.
 */
#include "runtime/app/ApplicationOptions.h"

#include <algorithm>

#include "runtime/core/Log.h"

#include <charconv>

namespace rt {

namespace {

// The whole text must be one number: "12px" stops at 'p' and gives nullopt, as do empty text, a
// leading space or plus sign, and a number too large for T. A minus sign is accepted for signed
// types, so callers check the range themselves.
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "--name=value" or "--name value"; advances i past a separate value.
std::optional<std::string_view> optionValue(std::string_view arg, std::string_view name, int& i, int argc,
                                            const char* const* argv) {
    if (arg == name) {
        // An option in the value's place means the value is missing; leave that option to be read.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
            log().warn("Option {} needs a value; ignored", name);
            return std::nullopt;
        }
        // Moving i here makes the loop in fromArguments skip the value instead of reporting it as
        // an unknown argument.
        return std::string_view(argv[++i]);
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        // "--window=" yields an empty value rather than nullopt; the option's own parser then
        // refuses it.
        return arg.substr(name.size() + 1);
    }
    return std::nullopt;
}

// The character after the name must be '=', so "--windowed" is not taken for "--window".
bool isOption(std::string_view arg, std::string_view name) {
    return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

}  // namespace

WindowSize ApplicationOptions::fitWindowSize(WindowSize requested, std::optional<WindowSize> usable) {
    // A usable area with a zero or negative side counts as unknown, so the result never shrinks to
    // nothing because of it.
    const WindowSize limit = usable && usable->width > 0 && usable->height > 0
                                 ? *usable
                                 : WindowSize{maxHeadlessWindowSide, maxHeadlessWindowSide};
    // Each side is cut alone and the proportions may change: 600x1024 on a usable area of
    // 1920x1000 becomes 600x1000.
    return {std::min(requested.width, limit.width), std::min(requested.height, limit.height)};
}

std::optional<WindowSize> ApplicationOptions::parseWindowSize(std::string_view text) {
    // Splits at the first 'x'; in "1x2x3" the height text is "2x3", which parseWhole refuses.
    auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parseWhole<int>(text.substr(0, x));
    auto h = parseWhole<int>(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    auto inRange = [](int side) { return side >= 1 && side <= maxWindowSide; };
    if (!inRange(*w) || !inRange(*h)) return std::nullopt;
    return WindowSize{*w, *h};
}

ApplicationOptions ApplicationOptions::fromArguments(int argc, const char* const* argv) {
    ApplicationOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (isOption(arg, "--window")) {
            auto value = optionValue(arg, "--window", i, argc, argv);
            if (!value) continue;
            if (auto size = parseWindowSize(*value)) {
                options.window = *size;
            } else {
                log().warn("--window {}: expected WIDTHxHEIGHT in pixels, 1 to {} each; keeping {}x{}",
                           *value, maxWindowSide, options.window.width, options.window.height);
            }
        } else if (isOption(arg, "--frames")) {
            auto value = optionValue(arg, "--frames", i, argc, argv);
            if (!value) continue;
            auto frames = parseWhole<long>(*value);
            if (frames && *frames > 0) {
                options.frameLimit = *frames;
            } else {
                log().warn("--frames {}: expected a whole number above 0; running until closed", *value);
            }
        } else if (isOption(arg, "--renderer")) {
            auto value = optionValue(arg, "--renderer", i, argc, argv);
            if (!value) continue;
            if (auto preference = RendererChoice::parsePreference(*value)) {
                options.renderer = *preference;
            } else {
                log().warn("--renderer {}: expected software, gpu or auto; choosing automatically", *value);
            }
        } else {
            log().warn("Unknown argument '{}' ignored", arg);
        }
    }
    return options;
}

}  // namespace rt
