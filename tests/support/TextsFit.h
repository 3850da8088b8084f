/*
 * Checks the text layout of a display tree by recursion, with expectations that do not stop at the
 * first failure, so one call reports every misfit.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ScreenKit.h"
#include "platform/display/Container.h"

namespace vh::test {

// Every visible one-line text of the tree fits its box, and no two visible
// texts of one container meet.
inline void expectTextsFit(const Container& c, float ratio) {
    std::vector<std::shared_ptr<KitLabel>> labels;
    for (const auto& child : c.children()) {
        // A hidden container is skipped with all it holds.
        if (!child->visible()) continue;
        if (auto sub = std::dynamic_pointer_cast<Container>(child)) expectTextsFit(*sub, ratio);
        auto l = std::dynamic_pointer_cast<KitLabel>(child);
        if (!l || l->text().empty()) continue;
        if (l->text().find('\n') == std::string::npos) {
            // The box is brought to the text's scale, with 1 to spare: a width of 200 at ratio 2
            // allows a text of 101.
            EXPECT_LE(l->textWidth(), l->width() / ratio + 1) << l->name() << ": " << l->text();
        }
        labels.push_back(l);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const auto& a = *labels[i];
            const auto& b = *labels[j];
            // Strict comparisons let boxes touch: one ending at x 50 does not meet one starting
            // there.
            const bool meet = a.x() < b.x() + b.width() && b.x() < a.x() + a.width() &&
                              a.y() < b.y() + b.height() && b.y() < a.y() + a.height();
            EXPECT_FALSE(meet) << a.name() << " meets " << b.name();
        }
    }
}

}  // namespace vh::test
