#pragma once

#include <functional>

#include "shell/UIDialog.h"

namespace bm {

// The friend picker: asks friends in the game for energy, sends them energy, or invites friends.
class SelectableDialog : public UIDialog {
  public:
    SelectableDialog();

    void setDialogClosedCallback(std::function<void()> callback) {
        _dialogClosedCallback = std::move(callback);
    }
    enum class Mode { None, Ask, Send, Invite };

    // The player's friends in the game, in ask mode unless sendEnergy switches to send mode.
    void buildAppFriends();
    // The friends that can be invited (invite mode).
    void buildInvitableFriends();
    // Send mode for the friends of buildAppFriends.
    void sendEnergy();
    Mode mode() const { return _mode; }

  private:
    void onTriggered(rt::Event& event);

    std::function<void()> _dialogClosedCallback;
    Mode _mode = Mode::None;
};

}  // namespace bm
