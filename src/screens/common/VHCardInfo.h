#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/classic/Sprite.h"
#include "platform/text/TextFormat.h"

namespace vh {

class DisplayObject;
class ScreenBase;
class TextField;
class VHCardInstanceEx;
class Vorhast;

// The text panel beside a zoomed card, on the classic layer: the card's
// name as title, its facts, its abilities and effects, and a third line
// its owner writes. Its close button hands control back to the owner
// (`ICardInfoOwner`), its help button opens the manual at the chapter of
// the card's kind. It never talks to the server.
class VHCardInfo : public Sprite {
  public:
    // Width and height in screen units; nothing is built before the first
    // showInfo.
    VHCardInfo(Vorhast& app, int width, int height);

    // Fills title, facts and abilities for the card, building the panel the
    // first time; the third line stays as the owner last wrote it.
    void showInfo(const std::shared_ptr<VHCardInstanceEx>& card);
    // The text, escaped, inside the labels' purple font tag.
    static std::string labelFormated(std::string_view text);

    // The owner, held weakly; set by the owner right after construction.
    std::weak_ptr<ScreenBase> parentVHScreenEx;
    Vorhast* parentVorhast;
    int myW, myH;
    std::shared_ptr<VHCardInstanceEx> lastCard;
    // The abilities text last composed (HTML).
    std::string currentDescValue;

    std::shared_ptr<DisplayObject> backInfo, titleBack;
    std::shared_ptr<TextField> titleLabel, txtInfoDesc, txtInfoDescExt;
    // The third line: the owner's alone (HTML).
    std::shared_ptr<TextField> txtInfoDescExt2;
    std::shared_ptr<DisplayObject> btnClose, btnHelp;

  private:
    void buildLayout();
    std::shared_ptr<TextField> addText(const TextFormat& format, uint32_t colour, float designW,
                                       float designH, bool wrap);
    // The abilities and the third line under the facts as drawn.
    void placeBelowFacts();
    // Where the facts' last line ends on the panel.
    float factsEnd() const;
    void closeClicked();
    void helpClicked();
};

}  // namespace vh
