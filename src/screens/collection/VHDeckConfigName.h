#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

class InputField;

namespace deck {

// The longest name a saved deck may have, in letters.
inline constexpr size_t kMaxDeckNameLetters = 13;

// What a typed deck name becomes in the request: the same text without the
// characters that would split it.
std::string deckNameToSend(std::string_view typed);
// The message key refusing that typed name (too short, too long), or none
// when it may be sent.
std::optional<std::string> deckNameProblem(std::string_view typed);

}  // namespace deck

// The small dialog over the deck manager in which the player names a copy
// of one saved deck. The server makes the copy; the deck manager hears,
// when the dialog closes, whether its list of saved decks changed.
class VHDeckConfigName : public VHScreen {
  public:
    using VHScreen::VHScreen;
    ~VHDeckConfigName() override;

    void startAnim() override;
    void unLoad() override;

    // The id of the saved deck to copy.
    void setDeckNameToCopy(const std::string& id);
    void btnSubmitClicked();
    void btnCancelClicked();

    std::string typedName() const;
    void typeName(const std::string& name);
    // Whether the copy waits for its answer.
    bool waitingForAnswer() const { return waiting_; }

    // The deck manager's `subDecksClosed`: told once, as the dialog closes,
    // whether the list of saved decks may have changed.
    std::function<void(bool changed)> parentDeck;
    std::optional<std::string> DeckNameToCopy;
    std::shared_ptr<InputField> deckName;
    std::shared_ptr<DisplayObject> btnSubmit, btnCancel, titleBack, titleLabel;

  private:
    void build();
    void answered(const APIPackage& p);
    void answerLate();
    void waiting(bool wait);
    void close(bool changed);

    bool waiting_ = false;
    // A copy was given up unanswered: the server may still make it.
    bool unanswered_ = false;
    std::unique_ptr<Timer> wait_;
};

}  // namespace vh
