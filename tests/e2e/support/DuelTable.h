#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/stage/StageGeometry.h"
#include "e2e/support/AccountScreens.h"

namespace vh::e2e {

// The duel table's places in a 1000 x 750 window, worked out as the table
// lays them out (in screen units, then back to the design for the clicks):
// the cards pane raised on the player's turn and the hand on it, the two
// boards either side of the divider with powers in their first column and
// creatures after, the magnifier beside the joiner, No defend beside the
// deck and a zoomed card in the top left corner.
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
    // The visible top of the hand card `i` of `n`.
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
    // The own creature `k`, above the raised pane.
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
};

inline int indexOf(const std::vector<std::string>& lines, const std::string& text) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    });
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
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
    void tapAt(const ClientRun& client, DesignBox b) {
        clickDesign(client, centreX(b), centreY(b));
    }
    // Waits until the raised pane shows again as it did in `raised`, then
    // until the table has settled.
    bool waitForRaisedPane(const ClientRun& client, const Screenshot& raised) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (changedShare(client, raised, shot(), at.paneStrip()) > 0.1) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return waitForStill(client, at.table());
    }
};

}  // namespace vh::e2e
