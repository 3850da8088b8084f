#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ClassWide.h"
#include "core/VHScreen.h"
#include "screens/common/ScreenParts.h"
#include "screens/progress/SkillLists.h"

namespace vh {

class KitLabel;
class ScreenTweens;
class Sprite;
class Timer;
class VHBitmap;
class VHSkillSlot;

// The training camp: the character's skills in three fixed lists (Avatar,
// Power, Object), scrolled by drags and the Up and Down buttons, and a
// panel for the row chosen that offers to learn it for learn points, to
// raise a learned Avatar skill by 1 or 5, or says why it cannot; Reallocate
// gives every learn point back for gold. The server decides every cost and
// outcome; the screen shows what it is told.
class VHSkills : public VHScreen {
  public:
    using VHScreen::VHScreen;
    ~VHSkills() override;

    // The panel's looks; every panel control not named by one is hidden.
    enum class Panel { Loading, LearnOffer, NotAllowed, PromotionOffer, AtMaximum, Empty };

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void dialogOptionClosed(bool confirmed) override;
    void launchTutorialStep(const std::string& code) override;
    void tutorialStepDone(const std::string& code) override;

    void initAvatarSkills() { buildList(skills::SkillList::Avatar); }
    void initPowerSkills() { buildList(skills::SkillList::Power); }
    void initObjectSkills() { buildList(skills::SkillList::Object); }
    void cleanCurrentSkills();
    std::shared_ptr<VHSkillSlot> getSkillByCode(std::string_view code) const;
    void showLoadingState(const std::string& text);
    void zoomSlot(const std::shared_ptr<VHSkillSlot>& row);
    void reorderActiveSkills();
    void bringUpControls();

    void slotClicked(const std::shared_ptr<VHSkillSlot>& row);
    void mouseIsDown(float stageY);
    void mouseIsUp(float stageY);
    void btnAvatarClicked();
    void btnPowerClicked();
    void btnObjectClicked();
    void btnExitClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();
    void btnLearnSkillClicked();
    void plus1Clicked() { promote(1); }
    void plus5Clicked() { promote(5); }
    void btnResetClicked();

    // The ball of a learn (0 steps) or a promotion reaching its row.
    void showMagicEvent(const std::string& code, int steps);
    void completeBallMove(const std::string& ballName);
    void playLevelUp();

    Panel panel() const { return panel_; }
    skills::SkillList shownList() const { return list_; }
    // An action (learn, promotion, reallocation) waits for its answer.
    bool actionPending() const { return acting_; }

    std::vector<std::shared_ptr<VHSkillSlot>> skills;
    bool isSimpleMode = false;
    float skillW = 0;
    float skillH = 0;
    float cameraYActive = 0;
    // One press of Up or Down, in screen units.
    static inline ClassWide<float> scrollDistance{0.0f};
    bool isFirstActiveMove = true;
    std::weak_ptr<VHSkillSlot> lastSlotClicked;
    std::weak_ptr<VHSkillSlot> lastSlotZoomed;
    float lastMouseClickY = 0;
    int lastSelectedCost = 0;
    int lastLearnCost = 0;
    std::weak_ptr<VHSkillSlot> lastSlotToCommit;
    int lastCommitCost = 0;
    int lastCommitIncreaseValue = 0;
    std::shared_ptr<KitLabel> selectedSkillName;
    std::shared_ptr<KitLabel> selectedSkillDesc;

  private:
    // What an action was asked for when its button was tapped: the row, its
    // code, the learn points it spends and the steps it brings, and the
    // choice of row it belongs to; its answer acts on these alone.
    struct Action {
        std::weak_ptr<VHSkillSlot> row;
        std::string code;
        int cost = 0;
        int steps = 0;
        unsigned choice = 0;
    };
    enum class Reset { None, AskingCost, Question, Resetting };

    void build();
    void buildList(skills::SkillList list);
    void placePanel(Panel look);
    void showDescription(const std::string& text);
    // A label of that name made anew in the old one's place, so a text is
    // fitted to its box as it changes.
    std::shared_ptr<KitLabel> replaceLabel(const TextFormat& format, const std::string& text,
                                           const parts::LabelAt& at);
    void writePoints();
    void listArrived(const APIPackage& p, bool withValues, unsigned choice);
    void learnCostArrived(const APIPackage& p, unsigned choice);
    void infoArrived(const APIPackage& p, unsigned choice);
    void askInfo(const std::string& skillId);
    void askLearnCost(const std::string& code);
    void learnAnswered(const APIPackage& p, const Action& action);
    void promote(int steps);
    void promoteAnswered(const APIPackage& p, const Action& action);
    void resetCostArrived(const APIPackage& p);
    void resetAnswered(const APIPackage& p);
    // An action's answer took longer than the reply wait.
    void actionLate();
    bool busy() const;
    void startAction(const std::string& rule);
    void endAction();
    bool shownInList(const std::shared_ptr<VHSkillSlot>& row) const;
    std::shared_ptr<DisplayObject> control(std::string_view name) const;
    void setShown(std::string_view name, bool shown) const;
    void setText(std::string_view name, const std::string& text) const;
    float unit() const;

    skills::SkillList list_ = skills::SkillList::Avatar;
    Panel panel_ = Panel::Loading;
    // Counts the choices of a row and the builds of a list: a cost or
    // information answer counts only for the newest.
    unsigned choice_ = 0;
    // Counts the lists built: a list's answer marks the rows of its own.
    unsigned listBuilt_ = 0;
    bool acting_ = false;
    std::string actingRule_;
    Reset reset_ = Reset::None;
    bool built_ = false;
    float descH_ = 80;
    std::shared_ptr<Sprite> rowsHolder_;
    std::shared_ptr<ScreenTweens> tweens_;
    std::unique_ptr<Timer> wait_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

}  // namespace vh
