#pragma once

#include "shell/ClosableDialog.h"

namespace bm {

// The friend picker: asks friends in the game for energy, sends them energy, or invites friends.
class SelectableDialog : public ClosableDialog {
  public:
    SelectableDialog();

    enum class Mode { None, Ask, Send, Invite };

    // The player's friends in the game, in ask mode unless sendEnergy switches to send mode.
    void buildAppFriends();
    // The friends that can be invited (invite mode).
    void buildInvitableFriends();
    // Send mode for the friends of buildAppFriends.
    void sendEnergy();
    Mode mode() const { return _mode; }

  private:
    Mode _mode = Mode::None;
};

}  // namespace bm
