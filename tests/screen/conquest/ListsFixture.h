/*
 * Gives the tests of the events and production lists their reply texts, their ways of opening a
 * list and their readers for what it shows. Lists builds replies from plain row structs and opens
 * a list over a recording hub or the real map. OneList adds the list under test and readers for
 * its page and rows, which follow the list pointer unchecked, so a test must assign it first.
 * expectTimes then runs a table of times through whichever list is being tested.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConquestFixture.h"
#include "core/ScreenKit.h"
#include "screens/conquest/VHEvents.h"
#include "screens/conquest/VHProduction.h"

namespace vh::test {

// One production row of a reply.
struct Produced {
    std::string code = "CON-VH-1-V1";
    std::string type = "TYPE_GOLD";
    std::string total = "60";
    std::string done = "15";
    // No value leaves the key out of the reply altogether, while an empty string sends the key
    // with nothing after it. The same holds for the kingdom and the card.
    std::optional<std::string> landlord = std::string("Wren");
    std::optional<std::string> kingdom = std::string("Oakhold");
    std::optional<std::string> card = std::nullopt;
    std::string amount = "120";
};
// One siege of a live events reply.
struct Siege {
    std::string from = "Ashford";
    std::string to = "CON-VH-1-V1";
    std::string type = "ATTACK";
    // With the default times a row shows 15 of 60 as 25% and 45m., which tests that set no times
    // rely on.
    std::string total = "60";
    std::string done = "15";
};

// The conquest client with the two lists opened over the recording hub or
// over the real map.
class Lists : public Conquest {
  protected:
    // Each row's keys end in its index, as in from.0 and amount.0 for the first. Values go in
    // unescaped, so an & or a quote in one would change the shape of the reply.
    static std::string production(const std::vector<Produced>& rows) {
        std::string m = "rc,player.getplayerproduction,0,0,\"rc=true&";
        for (size_t n = 0; n < rows.size(); ++n) {
            const Produced& r = rows[n];
            const std::string i = std::to_string(n);
            m += "from." + i + "=" + r.code + "&amount." + i + "=" + r.amount + "&type." + i + "=" +
                 r.type + "&totalTime." + i + "=" + r.total + "&doneTime." + i + "=" + r.done + "&";
            if (r.card) m += "rune_code." + i + "=" + *r.card + "&";
            if (r.landlord) m += "landlord." + i + "=" + *r.landlord + "&";
            if (r.kingdom) m += "clanname." + i + "=" + *r.kingdom + "&";
        }
        return m + "\"";
    }
    static std::string events(const std::vector<Siege>& entries) {
        // With no entries only rc=true remains, which is a successful but empty answer.
        std::string m = "rc,player.getplayerliveevents,0,0,\"rc=true&";
        for (size_t n = 0; n < entries.size(); ++n) {
            const Siege& e = entries[n];
            const std::string i = std::to_string(n);
            m += "from." + i + "=" + e.from + "&to." + i + "=" + e.to + "&type." + i + "=" +
                 e.type + "&totalTime." + i + "=" + e.total + "&doneTime." + i + "=" + e.done + "&";
        }
        return m + "\"";
    }
    // Gives n copies of one row, for tests where only the count matters.
    template <class T>
    static std::vector<T> many(size_t n, const T& row = {}) {
        return std::vector<T>(n, row);
    }

    // The list over the recording hub, linked to it as the hub links it.
    template <class List>
    std::shared_ptr<List> overHub() {
        hub = app->transitionTo(std::nullopt, "VHRooms");
        auto list = app->transitionTo<List>(std::nullopt, List::kName);
        // A failed transition is passed on as null, so that the caller's own assertion reports it.
        if (list) list->linkHub(hub);
        runFrames(1);
        return list;
    }
    // The map drawn, then its button that opens the list.
    template <class List>
    std::shared_ptr<List> overMap(void (VHConquestMapEx::*opener)()) {
        open();
        answerStatus({peace("CON-VH-1-V1", "K1"), peace("CON-VH-1-V2")});
        // Drops the map's requests so that the next sent() begins with those of the list.
        sent();
        ((*map).*opener)();
        runFrames(1);
        // The result is null when the button opened some other screen, or none.
        return std::dynamic_pointer_cast<List>(app->getActualListener());
    }

    static std::shared_ptr<ConquestListSlot> row(ConquestList& list, size_t i) {
        // An index past the end gives null instead of reading outside the vector.
        return i < list.duels.size() ? list.duels[i] : nullptr;
    }
    static size_t rowsShown(const ConquestList& list) {
        // Counts by visibility, because a row can stay in duels while it is hidden and the size
        // alone would say too much.
        return static_cast<size_t>(std::count_if(list.duels.begin(), list.duels.end(),
                                                 [](const auto& r) { return r->visible(); }));
    }
    static std::string text(const DisplayObject& in, std::string_view name) {
        const auto* c = dynamic_cast<const Container*>(&in);
        // The marker text covers three cases: no container, no child of that name, or a child that
        // is not a label.
        auto l = c ? std::dynamic_pointer_cast<KitLabel>(c->childByName(name)) : nullptr;
        return l ? l->text() : "<none>";
    }
    static bool has(const Container& in, std::string_view name) {
        auto o = in.childByName(name);
        return o && o->visible();
    }
    size_t maps() const {
        // Counts by name among the drawn objects, so a map left behind under a new one is noticed.
        const auto names = gpuNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), VHConquestMapEx::kName));
    }

    std::shared_ptr<ScreenBase> hub;
};

// One list under test and what its page and rows show.
template <class List>
class OneList : public Lists {
  protected:
    std::string page() const { return text(*list, "pagesText"); }
    std::string loading() const {
        return has(*list, "loadingDuelsLabel") ? text(*list, "loadingDuelsLabel") : "<hidden>";
    }
    std::string line(size_t i) const { return text(*list->duels[i], "levelIntervalText"); }
    std::string percent(size_t i) const { return text(*list->duels[i], "percentDone"); }
    std::string time(size_t i) const { return text(*list->duels[i], "minutesLeft"); }
    // The fill's length in design units; none while hidden.
    float fill(size_t i) const {
        auto bar = list->duels[i]->childByName("doneBar");
        // Dividing by the scaled size of one unit turns the drawn width back into design units, so
        // expected values do not depend on the screen size.
        return bar && bar->visible() ? bar->width() / app->scaleVNumber(1) : 0;
    }
    std::string nls(const std::string& key) const { return app->getNlsString(key); }

    // Rows of these times, each asked and answered in turn by `answer`:
    // the first row's percent, fill and time left.
    struct Times {
        std::string total;
        std::string done;
        std::string percent;
        float fill;
        std::string time;
    };
    void expectTimes(const std::vector<Times>& cases,
                     const std::function<void(const std::string&, const std::string&)>& answer) {
        for (const Times& c : cases) {
            SCOPED_TRACE(c.total + "/" + c.done);
            // Asking first gives each answer an open request to match. The answer must bring at
            // least one row, since row 0 is read right after it.
            list->fetchDuels();
            answer(c.total, c.done);
            EXPECT_EQ(percent(0), c.percent);
            // The width has been scaled and scaled back as a float, hence the small tolerance.
            EXPECT_NEAR(fill(0), c.fill, 0.01);
            EXPECT_EQ(time(0), c.time);
        }
    }

    std::shared_ptr<List> list;
};

}  // namespace vh::test
