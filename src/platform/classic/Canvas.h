#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/classic/BitmapData.h"
#include "platform/display/Painter.h"

namespace vh {

// The classic layer's painter: draws into a BitmapData on the CPU. The
// classic layer outlives GPU contexts (they are rebuilt at screen switches),
// so its pictures, texts and shapes are composed here and the result becomes
// one texture of whatever context exists; the same path serves drawing the
// layer into a bitmap. Offscreen layers give masks, cached drawings and
// filters.
// An offscreen layer: pixels covering a box of the canvas from (x, y).
struct CanvasLayer {
    BitmapData pixels;
    int x = 0, y = 0;
};

class Canvas : public Painter {
  public:
    explicit Canvas(BitmapData& target);

    // A solid quad (the texture of a GPU quad is not drawn here).
    void drawQuad(const DrawQuad& quad) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;

    // Draws a picture into a rectangle of the object's space.
    void drawBitmap(const BitmapData& src, const Rect& local, const RenderState& state,
                    bool smoothing, uint32_t tint = 0xFFFFFF);
    // A filled rectangle with corners rounded by an ellipse of the given
    // size (0 for square corners), colour 0xRRGGBB and an opacity.
    void fillRoundRect(const Rect& local, float ellipseW, float ellipseH, uint32_t rgb, float alpha,
                       const RenderState& state);

    // Drawing goes to a new transparent layer covering a box of the canvas
    // (clamped to it; nothing outside it is drawn) until endLayer(), which
    // hands it back.
    void beginLayer(int x0, int y0, int x1, int y1);
    CanvasLayer endLayer();
    // Blends a layer onto the current one, optionally multiplied by the
    // alpha of a mask layer (transparent outside the mask's box), within the
    // clip.
    void compositeLayer(const CanvasLayer& layer, float alpha, const CanvasLayer* mask = nullptr);

    int width() const { return base_.width(); }
    int height() const { return base_.height(); }

    // Only pixels of the target inside the box change (the frame's damaged
    // part). Offscreen layers are not limited: an effect reads all it drew.
    void limitTo(int x0, int y0, int x1, int y1) { limit_ = {x0, y0, x1, y1}; }
    // Whether drawing in a box of canvas pixels could change any pixel.
    bool reaches(int x0, int y0, int x1, int y1) const {
        const Box c = clipBox();
        return x0 < c.x1 && x1 > c.x0 && y0 < c.y1 && y1 > c.y0 && c.x0 < c.x1 && c.y0 < c.y1;
    }

  private:
    struct Box {
        int x0, y0, x1, y1;
    };
    // The pixel at canvas coordinates in the current layer (inside clipBox()).
    uint8_t* at(int x, int y) {
        if (layers_.empty()) return base_.pixel(x, y);
        CanvasLayer& l = layers_.back();
        return l.pixels.pixel(x - l.x, y - l.y);
    }
    Box clipBox() const;
    // The pixels a parallelogram may cover (rows y0..y1-1, columns x0..x1-1,
    // within the clip) and how s and t step across them from the first
    // column's centre of a row.
    struct Sweep {
        int x0, y0, x1, y1;
        float dsdx, dsdy, dtdx, dtdy;
        Point origin;
        float sAt(int y) const {
            return (x0 + 0.5f - origin.x) * dsdx + (y + 0.5f - origin.y) * dsdy;
        }
        float tAt(int y) const {
            return (x0 + 0.5f - origin.x) * dtdx + (y + 0.5f - origin.y) * dtdy;
        }
    };
    // None for a parallelogram without area or off every finite place.
    std::optional<Sweep> sweep(const std::array<Point, 4>& corners) const;
    // A picture whose edges lie along the canvas's axes: each column's and
    // each row's texels are found once, not for every pixel. False, having
    // drawn nothing, when the edges do not.
    bool drawAlongAxes(const BitmapData& src, const std::array<Point, 4>& corners,
                       const RenderState& state, bool smoothing, uint32_t tint);
    // Calls fn(pixel, s, t, dsdx, dsdy, dtdx, dtdy) for every pixel whose
    // centre lies in the parallelogram of the corners (s, t in 0..1 along
    // its top and left edges). A template so the per-pixel step inlines.
    template <class Fn>
    void rasterize(const std::array<Point, 4>& corners, Fn&& fn);

    BitmapData& base_;
    Box limit_{0, 0, 1 << 30, 1 << 30};
    std::vector<CanvasLayer> layers_;
    std::vector<Box> clips_;
    // drawAlongAxes' columns and the two source rows it last mixed across
    // them, kept between pictures.
    struct Column {
        // Byte offsets of the texel and its right-hand neighbour in a row,
        // and their weights (the neighbour's also in 256ths).
        size_t a, b;
        float wa, wb;
        uint32_t wb256;
    };
    std::vector<Column> columns_;
    // Premultiplied channels, held together so a pixel's four are read and
    // written as one.
    struct Mix {
        float r, g, b, a;
    };
    struct MixedRow {
        int row = -1;
        std::vector<Mix> values;
        // The same for pictures blended plainly: four channels in 256ths of
        // a byte (0..65280), 16 bits each.
        std::vector<uint64_t> words;
    };
    std::array<MixedRow, 2> mixed_;
    // The slot holding source row `row`, or (with `fresh` set) the one to
    // mix it into, which is never the slot of row `keep`.
    MixedRow& mixedSlot(int row, int keep, bool& fresh);
    // drawAlongAxes for a picture neither tinted, coloured nor added: in
    // integers, the first column at `first`, faded to `alpha` (0..255).
    void blendAlongAxes(const BitmapData& src, const Sweep& sw, int first, bool smoothing,
                        int alpha);
};

// Blends a premultiplied colour (0..1 channels) into a pixel.
void blendPixel(uint8_t* dst, float r, float g, float b, float a, BlendMode mode);

}  // namespace vh
