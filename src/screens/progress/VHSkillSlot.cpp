/*
 * Builds one row of a skill list from a banner, two labels and a sphere picture that is swapped at
 * each change of state. create makes the fixed children once; setSkill should follow, since it
 * names the row and gives it its first sphere. A new state hides the value, so the value is set
 * after the state.
 */
#include "screens/progress/VHSkillSlot.h"

#include "core/Vorhast.h"
#include "platform/classic/ClassicEffects.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/ScreenParts.h"
#include "screens/progress/SkillLists.h"

namespace vh {

namespace {

// The row and its sphere, in design units.
constexpr float kRowW = 175;
constexpr float kRowH = 35;
constexpr float kSphereX = 3;
// Works out at about 29.2 by 26.9 design units, which build and enterState share so the value
// label stays over the sphere.
constexpr float kSphereW = kRowW / 6;
constexpr float kSphereH = kRowH / 1.3f;
constexpr float kNameX = 32;
constexpr float kNameW = 140;

}  // namespace

std::shared_ptr<VHSkillSlot> VHSkillSlot::create(Vorhast& app) {
    std::shared_ptr<VHSkillSlot> slot(new VHSkillSlot(app));
    slot->build();
    return slot;
}

void VHSkillSlot::build() {
    Vorhast& app = *app_;
    slotBack = parts::contentPicture(app, *this, "ext/skills_banner.png",
                                     {.name = "slotBack", .width = kRowW, .height = kRowH});
    skillName = parts::label(
        app, *this, app.littleFormat, "",
        {.name = "skillName", .x = kNameX, .y = 9, .width = kNameW, .color = 0x000000});
    skillValue =
        parts::label(app, *this, app.littleCenterFormat, "",
                     {.name = "skillValue", .x = kSphereX + 0.5f, .y = 9, .width = kSphereW - 1});
    if (auto* fx = dynamic_cast<ClassicEffects*>(skillValue.get())) {
        fx->setDropShadow(app.filterDefaultShadow);
    }
    skillValue->setVisible(false);
}

void VHSkillSlot::setSkill(const std::string& code, const std::string& shownName) {
    skillCode = code;
    parts::fitText(*skillName, shownName, kNameW);
    setStatePurple();
}

// The old sphere goes before the new one is added, so the row holds at most one. The new child is
// then moved down, or it would cover the name and value.
void VHSkillSlot::enterState(bool learned, const char* picture) {
    isLearned = learned;
    if (stateBack) removeChild(stateBack);
    stateName_ = picture;
    Vorhast& app = *app_;
    stateBack = parts::contentPicture(app, *this, picture,
                                      {.name = "stateBack",
                                       .x = kSphereX,
                                       .y = (kRowH - kSphereH) / 2,
                                       .width = kSphereW,
                                       .height = kSphereH});
    // Right above the banner, under both labels.
    setChildIndex(stateBack.get(), childIndex(slotBack.get()) + 1);
    skillValue->setVisible(false);
}

void VHSkillSlot::setSkillValue(const std::string& text) {
    skillValue->setText(text);
    // The text is kept as a whole number too, so a later promotion can add its steps to it.
    currentValue = skills::wholeValueOf(text);
    skillValue->setVisible(true);
}

void VHSkillSlot::setSimpleView() {
    skillValue->setVisible(false);
}

bool VHSkillSlot::valueShown() const {
    return skillValue->visible();
}

}  // namespace vh
