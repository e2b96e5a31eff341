#include "meta/MapProfilePicture.h"

#include "director/AppDirector.h"
#include "runtime/core/Log.h"
#include "shell/GameAssets.h"

namespace bm {

MapProfilePicture::MapProfilePicture(std::string uid, bool isPlayer)
    : _uid(std::move(uid)), _isPlayer(isPlayer) {
    const char* frameName = isPlayer ? "map-player-icon-bg" : "map-friend-icon-bg";
    _frame = GameAssets::shared().newImageFromTextureAtlas("huds", frameName);
    if (!_frame) rt::log().error("MapProfilePicture: no \"{}\" in atlas \"huds\"", frameName);
    AppDirector* director = AppDirector::singleton();
    _picture = director ? director->newFacebookProfilePicture(_uid) : nullptr;
    if (_picture) {
        // Sized to the frame's window; a downloaded picture takes the size of its placeholder when it
        // arrives.
        const rt::Rectangle own = _picture->getBounds(_picture.get());
        if (_frame && own.width > 0 && own.height > 0) {
            _picture->setScaleX(pictureShare * _frame->width() / own.width);
            _picture->setScaleY(pictureShare * _frame->height() / own.height);
        }
        // Centred on the frame's centre, whatever the picture's own pivot.
        addChild(_picture);
        const rt::Rectangle placed = _picture->getBounds(this);
        _picture->setX(_picture->x() - (placed.x + placed.width / 2));
        _picture->setY(_picture->y() - (placed.y + placed.height / 2));
    }
    if (_frame) {
        _frame->alignPivot();
        addChild(_frame);
    }
    setTouchable(false);
}

}  // namespace bm
