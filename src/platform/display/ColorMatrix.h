#pragma once

#include <array>

namespace vh {

// A 4x5 colour matrix applied to straight (not premultiplied) RGBA in 0..1:
// out = M * (r, g, b, a, 1). Cards are greyed with it.
class ColorMatrix {
  public:
    ColorMatrix();  // identity
    // Saturation in -1..1: -1 grey, 0 unchanged, 1 doubled.
    ColorMatrix& adjustSaturation(float s);
    // Brightness in -1..1: added to each colour channel.
    ColorMatrix& adjustBrightness(float b);
    // This matrix applied after `inner`.
    ColorMatrix after(const ColorMatrix& inner) const;
    bool isIdentity() const;
    const std::array<float, 20>& values() const { return m_; }
    float at(int row, int col) const { return m_[row * 5 + col]; }

  private:
    // Right-multiplies by `o` (this = this applied after o) in place.
    void concat(const std::array<float, 20>& o);
    std::array<float, 20> m_;
};

}  // namespace vh
