#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/ScreenKit.h"
#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

// The account's characters in three slots: a tap logs the character in to
// the world server, waits for the card catalogue and opens the hub; empty
// slots create a character, the cross deletes one. Every entry starts the
// next character afresh (tutorial counts and skips, forbidden skills) and
// puts the connection under the entry screens' policy.
class VHPlayers : public VHScreen {
  public:
    explicit VHPlayers(Vorhast* app) : VHScreen(app) { replies.listen(); }

    static constexpr int kSlots = 3;
    // Ticks of the catalogue wait after which the hub opens regardless.
    static constexpr int kMaxWaitTicks = 50;
    static constexpr int64_t kWaitTickMs = 1000;

    void startLoad() override;
    void notifyConnectionError() override;
    void dialogOptionClosed(bool confirmed) override;
    void unLoad() override;

    void refreshPlayers();
    void loginClicked(int slot);
    void initSecondaryConnection();
    void addButtonClicked();
    void newPlayerClosed(int result);
    void deleteClicked(int slot);
    void deletePlayer(const std::string& nick);
    void deletePlayerStep2(const std::string& nick);
    void playerDeleteClosed();
    void showNewUserMessage();
    void loaderTimerActions();
    void exitLoader();
    void exitClicked();
    // The list could not be had: a new account connection, logged in
    // again, asks for it once more.
    void retryClicked();
    void setStatusText(const std::string& text);

    bool acceptClicks = true;
    int iterationsLoader = 0;
    std::optional<std::string> nickToDelete;
    // Whether the catalogue wait runs.
    bool waiting() const { return loaderTimer_ != nullptr; }

  private:
    // A world login went out and no answer has come: a failure now is the
    // world connection's.
    bool worldLoginPending_ = false;
    struct Slot {
        float x = 0;
        std::shared_ptr<KitLabel> loading;
        std::shared_ptr<DisplayObject> addButton;
        std::shared_ptr<KitLabel> nick;
        std::shared_ptr<DisplayObject> profession;
        std::shared_ptr<DisplayObject> submit;
        std::shared_ptr<DisplayObject> remove;
    };
    void buildControls();
    void fillSlot(int index, std::string nick, std::string profession);
    void playersArrived(const APIPackage& package);
    void worldLoginAnswered(const APIPackage& package);
    void reloginAnswered(const APIPackage& package);
    void stopWaiting();
    // The list, the world login or the deletion went unanswered within the
    // reply wait.
    void answerLate();
    // The list did not come: the connection failure is told and the retry
    // offered.
    void listFailed();
    void showConnectionError();

    std::array<Slot, kSlots> slots_;
    std::shared_ptr<KitLabel> statusLabel2_;
    std::shared_ptr<DisplayObject> retryButton_;
    std::unique_ptr<Timer> loaderTimer_;
    // Runs while the list, a world login or a deletion waits for its answer.
    std::unique_ptr<Timer> answerWait_;
    bool listArrived_ = false;
    // A deletion asked of the server and not yet answered.
    bool deleting_ = false;
};

}  // namespace vh
