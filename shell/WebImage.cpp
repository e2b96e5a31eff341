/*
 * Shows a placeholder and replaces it once the shared asset manager holds the downloaded texture.
 * The download does not call the node back: an unfinished node asks the manager for its picture
 * name on each frame, so several nodes with one name are served by a single fetch. The manager,
 * the started names and the placeholder lookup are static, so they should be set up before the
 * first node is built, which otherwise finds no placeholder.
 */
#include "shell/WebImage.h"

#include "runtime/app/Random.h"
#include "runtime/core/Log.h"
#include "runtime/display/Event.h"
#include "runtime/net/UrlEncoding.h"

namespace bm {

std::unique_ptr<rt::AssetManager> WebImage::_assets;
int WebImage::_cacheSeed = 0;
std::set<std::string, std::less<>> WebImage::_loadedImageNames;
WebImage::TextureLookup WebImage::_placeholderLookup;

void WebImage::initializeWebImageSystem(rt::AssetManagerOptions options) {
    if (_assets) {
        rt::log().warn("WebImage: the picture system is already initialised; the first one stays");
        return;
    }
    _assets = std::make_unique<rt::AssetManager>(std::move(options));
    _cacheSeed = static_cast<int>(rt::Random::shared().next() * 1000000);
}

void WebImage::setPlaceholderLookup(TextureLookup lookup) {
    _placeholderLookup = std::move(lookup);
}

void WebImage::resetForTests() {
    _assets.reset();
    _cacheSeed = 0;
    _loadedImageNames.clear();
    _placeholderLookup = {};
}

WebImage::WebImage(std::string imageUrl, std::string imageName, std::string atlasName,
                   std::string placeholderName, bool cacheBust, bool loadNow)
    : _imageUrl(std::move(imageUrl)), _imageName(std::move(imageName)) {
    // An address that already has a question mark gets "&random=", any other "?random=". An empty
    // address stays empty, so that loadImageFromUrl still sees that there is none.
    if (cacheBust && !_imageUrl.empty())
        _imageUrl +=
            (_imageUrl.find('?') == std::string::npos ? "?random=" : "&random=") + std::to_string(_cacheSeed);

    // Already fetched under this name: the picture shows at its own size, with no placeholder and
    // no frame listener.
    if (auto picture = _assets ? _assets->texture(_imageName) : nullptr) {
        show(std::move(picture));
        _completed = true;
        return;
    }
    std::shared_ptr<rt::Texture> placeholder =
        _placeholderLookup ? _placeholderLookup(atlasName, placeholderName) : nullptr;
    if (placeholder)
        show(std::move(placeholder));
    else
        rt::log().error("WebImage: no placeholder \"{}\" in \"{}\" for \"{}\"", placeholderName, atlasName,
                        _imageName);
    if (loadNow) loadImageFromUrl();
    // The listener belongs to this node and goes with it, so it never runs after the node is gone.
    _frameListener = addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { checkArrival(); });
}

void WebImage::loadImageFromUrl() {
    // A second node with the same name starts nothing here and just waits for the texture.
    if (_completed || _loadedImageNames.contains(_imageName)) return;
    if (!_assets) {
        rt::log().error("WebImage: the picture system is not initialised; \"{}\" is not fetched", _imageName);
        return;
    }
    if (_imageUrl.empty()) return;  // no address (no Graph host, or an id that was refused)
    if (!_imageUrl.starts_with("https://")) {
        rt::log().warn("WebImage: \"{}\" is not an https address; \"{}\" keeps its placeholder",
                       rt::addressForLog(_imageUrl), _imageName);
        return;
    }
    // Recorded at the start, not on arrival, so a later node does not ask again for a download
    // that failed.
    _loadedImageNames.insert(_imageName);
    _assets->enqueueUrl(_imageUrl, _imageName);
    _assets->loadQueue();
}

void WebImage::show(std::shared_ptr<rt::Texture> texture) {
    _image = std::make_shared<rt::Image>(std::move(texture));
    _image->alignPivot();
    addChild(_image);
}

void WebImage::checkArrival() {
    if (_completed || !_assets) return;
    auto picture = _assets->texture(_imageName);
    if (!picture) return;
    if (_frameListener) removeEventListener(rt::Event::ENTER_FRAME, *_frameListener);
    _frameListener.reset();
    std::optional<std::pair<double, double>> size;
    if (_image) {
        // Read before the placeholder goes: a 50 x 50 placeholder makes a 200 x 100 picture 50 x
        // 50, whatever its proportions. Without a placeholder the picture keeps its own size.
        size = {_image->width(), _image->height()};
        _image->removeFromParent(true);
    }
    show(std::move(picture));
    if (size) {
        _image->setWidth(size->first);
        _image->setHeight(size->second);
    }
    _completed = true;
}

}  // namespace bm
