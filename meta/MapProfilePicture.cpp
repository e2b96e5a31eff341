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
        // Sized to the frame's window; a downloaded picture keeps the size it is given when it arrives.
        if (_frame && _picture->width() > 0 && _picture->height() > 0) {
            _picture->setScaleX(pictureShare * _frame->width() / _picture->width());
            _picture->setScaleY(pictureShare * _frame->height() / _picture->height());
        }
        _picture->setX(-pictureShare * (_frame ? _frame->width() : 0) / 2);
        _picture->setY(-pictureShare * (_frame ? _frame->height() : 0) / 2);
        addChild(_picture);
    }
    if (_frame) {
        _frame->alignPivot();
        addChild(_frame);
    }
    setTouchable(false);
}

}  // namespace bm
