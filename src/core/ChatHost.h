#pragma once

#include <memory>
#include <string>

namespace vh {

class ChatPanel;
class SimpleChat;
class Vorhast;

// Keeps the two chat panels across screen switches: creates, shows, hides,
// folds and unfolds them and destroys them at logout and on a reset. The
// panels are ordinary classic screens built by name; the core finds the
// chat panel through `globalVHChat` (it leaves the layer while hidden) and
// the compact chat in the layer by its name.
class ChatHost {
  public:
    explicit ChatHost(Vorhast& app);

    void initializeChat();
    void showChat();
    void hiddeChat();
    void unloadChat();
    void flushChatMessageHistory();
    void setChatDuelId(const std::string& duelId);
    void unsetChatDuelId();

    void initializeSimpleChat();
    void bringUpSimpleChat();
    void unloadSimpleChat();
    std::shared_ptr<SimpleChat> getSimpleChat() const;
    void compressChat();
    void expandChat();

  private:
    // Puts a panel on top of the classic layer (added, or moved up).
    void raise(const std::shared_ptr<ChatPanel>& panel) const;

    Vorhast& app_;
};

}  // namespace vh
