#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/ScreenKit.h"
#include "core/VHScreen.h"
#include "platform/net/HttpClient.h"
#include "screens/common/Openers.h"

namespace vh {

class ScreenTweens;
class Sprite;
class TapScroller;

// The operator's latest news over the dimmed hub: opening marks the
// pending version as seen, then downloads the text of the player's
// language afresh. The text shows as written, never as markup, and only as
// much of it as fills its field. Replies keep going to the hub.
class VHNews : public VHScreen, public NewsPopUp {
  public:
    using VHScreen::VHScreen;

    static constexpr float kBackW = 400;
    static constexpr float kBackH = 280;
    static constexpr float kTextW = 295;
    static constexpr float kTextH = 1200;
    // The scrolled window, below the title.
    static constexpr float kWindowW = kTextW + 25;
    static constexpr float kWindowH = kBackH - 60;

    void startLoad() override;
    void unLoad() override;

    void getNews();
    // A failed download says so in place of the loading text.
    void newsLoaderError();
    void btnCloseClicked();

    // Run once when the player closes the pop-up (the hub restores
    // itself); never past the opener's life.
    void whenClosed(std::function<void()> closed) override { onClosed = std::move(closed); }
    std::function<void()> onClosed;
    // What the news field shows.
    std::string shownText() const;

  private:
    void build();
    void newsArrived(const std::string& text);
    void tellOpener();

    std::shared_ptr<KitLabel> txtNews_;
    std::shared_ptr<Sprite> holder_;
    std::shared_ptr<TapScroller> scroller_;
    std::shared_ptr<ScreenTweens> frames_;
    HttpClient::RequestId download_ = 0;
};

}  // namespace vh
