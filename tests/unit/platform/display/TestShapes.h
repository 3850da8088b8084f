#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"

namespace vh::test {

// A leaf with a fixed content rectangle that draws one solid quad.
class Box : public DisplayObject {
  public:
    Box(float w, float h, std::string n = {}) : w_(w), h_(h) { setName(std::move(n)); }
    Rect localBounds() const override { return {0, 0, w_, h_}; }

  protected:
    void draw(Painter& p, const RenderState& s) override {
        p.drawQuad(Painter::quadFor(localBounds(), s));
    }

  private:
    float w_, h_;
};

// Keeps every quad it is given.
class RecordingPainter : public Painter {
  public:
    void drawQuad(const DrawQuad& q) override { quads.push_back(q); }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<DrawQuad> quads;
};

inline std::shared_ptr<Box> box(float w, float h, std::string n = {}) {
    return std::make_shared<Box>(w, h, std::move(n));
}

inline std::vector<std::string> names(const Container& c) {
    std::vector<std::string> out;
    for (const auto& ch : c.children()) out.push_back(ch->name());
    return out;
}

}  // namespace vh::test
