#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/classic/Sprite.h"

namespace vh {

class KitLabel;
class Vorhast;

// One row of the training camp: a banner, the sphere whose colour tells the
// skill's state (not learned, learned, forbidden), the skill's name and, for
// the character's own skills, its value on the sphere. The screen listens
// to presses on it; the row takes none itself.
class VHSkillSlot : public Sprite {
  public:
    static std::shared_ptr<VHSkillSlot> create(Vorhast& app);

    void setSkill(const std::string& code, const std::string& shownName);
    void setForbiden() { setStateRed(); }
    void setStateGreen() { enterState(true, "ext/skills_sphere2.png"); }
    void setStatePurple() { enterState(false, "ext/skills_sphere2_purple.png"); }
    void setStateRed() { enterState(false, "ext/skills_sphere2_red.png"); }
    void setSkillValue(const std::string& text);
    void setSimpleView();

    // Which state picture the sphere shows; empty before the first state.
    const std::string& stateName() const { return stateName_; }
    bool valueShown() const;

    std::string skillCode;
    // The character's skill on the server, once known.
    std::optional<std::string> skillId;
    bool isLearned = false;
    int currentValue = 0;

    std::shared_ptr<DisplayObject> slotBack;
    std::shared_ptr<DisplayObject> stateBack;
    std::shared_ptr<KitLabel> skillName;
    std::shared_ptr<KitLabel> skillValue;

  private:
    explicit VHSkillSlot(Vorhast& app) : app_(&app) {}
    void build();
    void enterState(bool learned, const char* picture);

    Vorhast* app_;
    std::string stateName_;
};

}  // namespace vh
