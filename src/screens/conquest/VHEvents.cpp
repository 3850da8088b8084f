/*
 * Feeds the siege list with rows and its one filter, on top of the shared list screen. Opening it
 * builds the frame and sends the first request; a list reply is parsed into productionServer,
 * which the row count and fillRow then read by index. Ticking the box flips isSoundChecked, which
 * the next request's parameters depend on, and fetches again. A row turns the raw texts of one
 * entry into icon, sentence, bar and time.
 */
#include "screens/conquest/VHEvents.h"

#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "screens/conquest/ConquestTables.h"

namespace vh {

namespace {

// The go-to area covers the icon and the text.
constexpr float kGoToW = 242;
constexpr float kIcon = 22;

}  // namespace

std::shared_ptr<VHEventsSlot> VHEventsSlot::create(Vorhast& app) {
    std::shared_ptr<VHEventsSlot> slot(new VHEventsSlot(app));
    slot->build(0, kGoToW);
    return slot;
}

// A type other than ATTACK or DEFENSE sets no icon and leaves the pattern empty, while the bar and
// the time are still filled.
void VHEventsSlot::setInfo(const std::string& from, const std::string& to, const std::string& type,
                           const std::string& totalTime, const std::string& doneTime) {
    Vorhast& app = *app_;
    constructionCode = to;
    std::string pattern;
    if (type == "ATTACK") {
        showIcon(VHEvents::sword, kIcon);
        pattern = app.getNlsString("KINGDOM_IS_ATTAKING");
    } else if (type == "DEFENSE") {
        showIcon(VHEvents::shield, kIcon);
        pattern = app.getNlsString("KINGDOM_IS_DEFENDING");
    }
    // A code the table lacks names no kind. The markers are filled from our
    // text alone, so a kingdom named "%type" shows as it is written.
    const auto record = conquest::getConstructionLocalInfo(to);
    const std::string kind = record ? app.getNlsString((*record)[conquest::kType]) : "";
    showText(VHLocale::fillNamedMarkers(
        pattern, {{"%type", kind}, {"%1", app.getNlsString(to)}, {"%2", app.getNlsString(from)}}));
    const int64_t percent = conquest::siegePercent(totalTime, doneTime);
    const int64_t left = conquest::minutesLeft(totalTime, doneTime);
    // The bar takes a fraction and the label the whole number: 40 gives 0.4 and "40%". Zero or
    // fewer minutes left read "<1m.".
    showBar(static_cast<double>(percent) / 100.0, std::to_string(percent) + "%",
            left <= 0 ? "<1m." : std::to_string(left) + "m.");
}

VHEvents::~VHEvents() = default;

void VHEvents::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName(kName);
    build("EVENTS", "EVENT");
    fetchDuels();
}

// The box is created once; the test on muteSoundsButton_ keeps a repeated call from adding a
// second one.
void VHEvents::startAnim() {
    if (!parentVorhast || isUnloaded || muteSoundsButton_) return;
    checkBox(muteSoundsButton_, false, "muteSoundsButton", "SHOW_MY_VILLAGES", 0,
             &VHEvents::muteSoundsButtonClicked);
}

void VHEvents::muteSoundsButtonClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    // Flip the flag before fetching, because requestParams reads it to decide on show_my_villages.
    isSoundChecked = !isSoundChecked;
    checkBox(muteSoundsButton_, isSoundChecked, "muteSoundsButton", "SHOW_MY_VILLAGES", 0,
             &VHEvents::muteSoundsButtonClicked);
    // Start again from the beginning, as the other choice can return a shorter list.
    duelIdx = 0;
    fetchDuels();
}

// Returning false leaves the entries of the last list reply untouched.
bool VHEvents::takeReply(const APIPackage& p) {
    // The alert form is the core's: it only sets the flags the opener reads.
    if (p.hasParam("isonlyattacks")) return false;
    productionServer = conquest::liveEvents(p);
    return true;
}

std::shared_ptr<ConquestListSlot> VHEvents::makeRow() {
    return VHEventsSlot::create(*parentVorhast);
}

void VHEvents::fillRow(ConquestListSlot& row, size_t index) {
    if (index >= productionServer.size()) return;
    const conquest::LiveEvent& e = productionServer[index];
    // The cast relies on makeRow creating nothing but VHEventsSlot rows.
    static_cast<VHEventsSlot&>(row).setInfo(e.from, e.to, e.type, e.totalTime, e.doneTime);
}

}  // namespace vh
