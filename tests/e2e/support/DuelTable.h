#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/stage/StageGeometry.h"
#include "e2e/support/AccountScreens.h"
#include "e2e/support/Patience.h"

namespace vh::e2e {

// The duel table's places in a 1000 x 750 window, worked out as the table
// lays them out (in screen units, then back to the design for the clicks):
// the cards pane raised on the player's turn and the hand on it, the two
// boards either side of the divider with powers in their first column and
// creatures after, the magnifier beside the joiner, No defend beside the
// deck, a zoomed card in the top left corner, the waiting room's Start Duel
// and End Turn.
struct DuelPlaces {
    StageGeometry stage = StageGeometry::fromScreen(1000, 750);

    double s(double design) const { return stage.scaleVNumber(design); }
    double design(double screen) const { return screen / stage.rescaleRatio; }
    DesignBox box(double x, double y, double w, double h) const {
        return {design(x), design(y), design(w), design(h)};
    }
    // A new home starts with the medium card size.
    static constexpr double kMediumCards = 0.78;
    double cardW() const { return std::floor(s(StageGeometry::kCardW)) * kMediumCards; }
    double cardH() const { return std::floor(s(StageGeometry::kCardH)) * kMediumCards; }

    double paneX() const { return s(110); }
    double paneW() const { return stage.stageW - s(130); }
    double paneUpY() const { return stage.stageH - s(162) + s(72); }
    // A strip of the raised pane's top right of any hand card of two: the
    // pane's own picture when it is up, the board when it is down.
    DesignBox paneStrip() const { return box(paneX() + s(265), paneUpY() + s(3), s(55), s(9)); }
    // The visible top of the hand card `i` of `n`: powers first, then the
    // rest, each kind in the order drawn.
    DesignBox handCard(int i, int n) const {
        const double step = std::trunc((paneW() - s(15) - cardW()) / n - n * s(0.13));
        const double x = paneX() + s(23) + i * step;
        const double y = paneUpY() + s(15);
        return box(x, y, cardW(), stage.stageH - y);
    }

    double dividerMiddle() const { return stage.stageH / 2; }
    double lowerBoardY() const { return std::trunc(dividerMiddle() - s(5) + s(17)); }
    double upperBoardY() const { return std::trunc(dividerMiddle() - s(5) - s(10) - cardH()); }
    double creatureX(int k) const { return s(105) + cardW() + s(3) + k * (cardW() + s(5)); }
    // The own creature `k`, above the raised pane: the one that came out
    // last is the first.
    DesignBox ownCreature(int k) const {
        return box(creatureX(k), lowerBoardY(), cardW(), paneUpY() - lowerBoardY());
    }
    DesignBox ownPowers() const { return box(s(105), lowerBoardY(), cardW(), cardH()); }
    // Everything between the two decks and the turn clock.
    DesignBox table() const {
        return box(s(100), upperBoardY(), stage.stageW - s(150), stage.stageH - upperBoardY());
    }

    DesignBox magnifier() const {
        const double x = s(100) - s(4) + s(62);
        const double y = dividerMiddle() - s(2) - s(0.5);
        return box(x - s(17.5), y - s(17.5), s(35), s(35));
    }
    // No defend's offsets are screen units on top of the combat card's size.
    DesignBox noDefend() const {
        const double combatW = std::floor(95 * s(1.4));
        const double combatH = std::floor(122 * s(1.4));
        const double x = s(10) + s(72.25) + combatW / 2 + 40;
        const double y = dividerMiddle() + combatH / 6 - 75;
        return box(x, y, s(40), s(40));
    }
    // The zoomed card's corner, whatever its size.
    DesignBox zoomCorner() const { return box(s(10), s(20), s(60), s(60)); }
    // A band of the zoomed card's picture, clear of its numbers and name:
    // one colour on a face drawn without its picture.
    DesignBox zoomPicture() const { return box(s(35), s(90), s(130), s(55)); }

    // The waiting room's box stands in the middle of the events line, and
    // Start Duel right of its middle.
    DesignBox start() const {
        const double middle = s(90) + s(10) - s(2) + (stage.stageW - s(118)) / 2;
        return box(middle + s(50) - s(20), dividerMiddle() - s(26), s(40), s(40));
    }
    DesignBox endTurn() const { return box(stage.stageW - s(15) - s(30), s(0.5), s(30), s(30)); }
};

// The duel's result box, centred on the stage under its hanging title, and
// its button.
inline constexpr DesignBox kDuelResult{100, 92.5, 300, 210};
inline constexpr DesignBox kDuelResultOk{227.5, 252.5, 45, 45};

// The middle of a button, clear of its rounded corners and what shows
// through them.
constexpr DesignBox middleOf(DesignBox b) {
    return {b.x + b.width * 0.2, b.y + b.height * 0.2, b.width * 0.6, b.height * 0.6};
}

// The first line from `from` on that holds `text`, or -1.
inline int indexOf(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    const auto begin = lines.begin() + std::clamp(from, 0, static_cast<int>(lines.size()));
    const auto it = std::find_if(begin, lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    });
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// Each of `wanted` in the journal, each after the one before it.
inline void expectInOrder(const std::vector<std::string>& journal,
                          const std::vector<std::string>& wanted) {
    int previous = -1;
    for (const auto& w : wanted) {
        const int line = indexOf(journal, w, previous + 1);
        EXPECT_GE(line, 0) << w << " never came after "
                           << (previous < 0 ? "the start" : journal[static_cast<size_t>(previous)]);
        if (line < 0) return;
        previous = line;
    }
}

// The duel screen of a 1000 x 750 window, driven by the pointer.
class DuelScreens : public AccountScreens {
  protected:
    const DuelPlaces at;

    void saveArtifact(const std::string& name) {
        std::filesystem::create_directories(VH_E2E_ARTIFACTS);
        shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / name);
    }
    // The share of `box` in `from` that differs from the colour of its
    // first pixel.
    double unevenShare(const ClientRun& client, const Screenshot& from, DesignBox box) const {
        const auto stage = StageGeometry::fromScreen(client.window.width, client.window.height);
        const Rgb first = from.at(
            client.window.x + static_cast<int>(stage.displacementW + stage.scaleVNumber(box.x)),
            client.window.y + static_cast<int>(stage.scaleVNumber(box.y)));
        const Screenshot plain(
            from.width(), from.height(),
            std::vector<Rgb>(static_cast<size_t>(from.width()) * from.height(), first));
        return changedShare(client, from, plain, box);
    }
    // The share of the pixels of `there` in `b` that differ from those of
    // `here` in `a`, place for place: whether a picture of one place shows
    // at another, or again.
    double lookDiffers(const ClientRun& client, const Screenshot& a, DesignBox here,
                       const Screenshot& b, DesignBox there) const {
        const auto stage = StageGeometry::fromScreen(client.window.width, client.window.height);
        const auto px = [&](double v) { return static_cast<int>(stage.scaleVNumber(v)); };
        const int left = client.window.x + static_cast<int>(stage.displacementW);
        const int w = std::max(1, px(here.width)), h = std::max(1, px(here.height));
        const int ax = left + px(here.x), ay = client.window.y + px(here.y);
        const int bx = left + px(there.x), by = client.window.y + px(there.y);
        int differ = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgb p = a.at(ax + x, ay + y);
                const Rgb q = b.at(bx + x, by + y);
                const int d =
                    std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (d > 40) ++differ;
            }
        }
        return static_cast<double>(differ) / (static_cast<double>(w) * h);
    }
    // Where `look` of `ref` shows in `now`, searched from `from` down by
    // whole pixels over `reach` design units; none where it shows nowhere.
    std::optional<DesignBox> findBelow(const ClientRun& client, const Screenshot& ref,
                                       DesignBox look, const Screenshot& now, DesignBox from,
                                       double reach) const {
        const double pixel = 1 / at.stage.rescaleRatio;
        double best = 1;
        DesignBox found = from;
        for (double dy = 0; dy <= reach; dy += pixel) {
            const DesignBox there{from.x, from.y + dy, from.width, from.height};
            const double differ = lookDiffers(client, ref, look, now, there);
            if (differ < best) {
                best = differ;
                found = there;
            }
        }
        if (best > 0.15) return std::nullopt;
        return found;
    }
    // Waits until `box` shows as it did in `look`, then until it is still.
    bool waitForLook(const ClientRun& client, const Screenshot& look, DesignBox box,
                     std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const Deadline deadline(timeout);
        while (lookDiffers(client, look, box, shot(), box) > 0.1) {
            if (deadline.passed()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return waitForStill(client, box, std::chrono::milliseconds(800));
    }
    void tapAt(const ClientRun& client, DesignBox b) {
        clickDesign(client, centreX(b), centreY(b));
    }
    void doubleTapAt(const ClientRun& client, DesignBox b) {
        doubleClickDesign(client, centreX(b), centreY(b));
    }
    // Taps once the table has settled, and again while the server has not
    // heard `count` requests holding `text`: the table takes no tap until
    // the end of what a move set going, whose last moments may look still.
    bool tapUntilHeard(const Standin& standin, const ClientRun& client, const std::string& text,
                       int count, const std::function<void()>& tap) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            EXPECT_TRUE(waitForStill(client, at.table(), std::chrono::milliseconds(1500),
                                     std::chrono::seconds(30)));
            tap();
            if (standin.waitForLines(text, count, std::chrono::seconds(6))) return true;
        }
        return false;
    }
    // Waits until the raised pane shows again as it did in `raised`, then
    // until the table has settled.
    bool waitForRaisedPane(const ClientRun& client, const Screenshot& raised) {
        const Deadline deadline(std::chrono::seconds(20));
        while (changedShare(client, raised, shot(), at.paneStrip()) > 0.1) {
            if (deadline.passed()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return waitForStill(client, at.table());
    }
};

}  // namespace vh::e2e
