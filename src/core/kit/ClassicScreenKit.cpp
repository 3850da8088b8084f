/*
 * Makes the pictures, buttons, GPU images and text labels of a screen from files under one asset
 * directory. Pictures are looked up by name in one cache, whose entries refer weakly to the
 * decoded pixels and to the texture. The display objects handed out are what keeps either alive,
 * so a picture no longer shown is loaded afresh when next asked for. GPU images need the texture
 * source set and its pool open; until then they get an empty texture of the right size.
 */
#include "core/kit/ClassicScreenKit.h"

#include "core/UiPictures.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/SimpleButton.h"
#include "platform/classic/TextField.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/TexturePool.h"
#include "platform/picture/PictureFile.h"

namespace vh {

namespace {

// The embedded display font's face name.
constexpr const char* kFace = "Alger";

// A label that is a TrueType text field.
class TextFieldLabel : public KitLabel {
  public:
    TextFieldLabel(std::shared_ptr<TrueTypeFonts> fonts, const TextFormat& format)
        : field_(std::make_shared<TextField>(std::move(fonts))) {
        field_->setDefaultTextFormat(format);
        field_->setMultiline(true);
        field_->setSelectable(false);
    }
    void setText(std::string t) override {
        // Kept beside the field so that text() returns exactly the string that was set.
        text_ = std::move(t);
        field_->setText(text_);
    }
    const std::string& text() const override { return text_; }
    void setColor(uint32_t rgb) override { field_->setTextColor(rgb); }
    uint32_t color() const override { return field_->textColor(); }
    void setWordWrap(bool wrap) override { field_->setWordWrap(wrap); }
    void setBoxSize(float w, float h) override { field_->setBoxSize(w, h); }
    // The gutter is added on both sides, so the result is the height of a box that holds the text,
    // not of the glyphs alone.
    float textHeight() const override { return field_->textHeight() + 2 * TextField::kGutter; }
    float textWidth() const override { return field_->textWidth() + 2 * TextField::kGutter; }
    Rect localBounds() const override { return field_->localBounds(); }
    uint64_t drawingStamp() const override { return field_->contentStamp(); }

  protected:
    void draw(Painter& painter, const RenderState& state) override {
        field_->render(painter, state);
    }

  private:
    std::shared_ptr<TextField> field_;
    std::string text_;
};

}  // namespace

ClassicScreenKit::ClassicScreenKit(std::string assetDir)
    : assetDir_(std::move(assetDir)), fonts_(std::make_shared<TrueTypeFonts>()) {
    // Uses the member, since the parameter has been moved from by now.
    fonts_->registerFace(kFace, TrueTypeFonts::filesIn(assetDir_ + "/fonts"));
}

// A picture that fails to load gives null, while a .pixels path gives an object that may still be
// empty. Callers have to allow for both.
std::shared_ptr<const BitmapData> ClassicScreenKit::read(std::string_view name) const {
    std::string path = assetDir_ + "/" + UiPictures::path(name);
    if (path.ends_with(".pixels"))
        return std::make_shared<BitmapData>(BitmapData::readPixelFile(path));
    SurfacePtr raw = loadPictureFile(path);
    if (!raw) return nullptr;
    return std::make_shared<BitmapData>(BitmapData::fromSurface(raw.get()));
}

std::shared_ptr<const BitmapData> ClassicScreenKit::decoded(std::string_view name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) {
        // lock() takes a share in the pixels, so they cannot go away between the test and the
        // return.
        if (auto shown = it->second.bitmap.lock()) return shown;
    }
    std::shared_ptr<const BitmapData> bitmap = read(name);
    // A failed load is not kept: the next ask reads the file again.
    if (!bitmap || bitmap->empty()) return std::make_shared<BitmapData>();
    // An entry may already be there with its pixels expired, or made by gpuImage for its texture
    // alone. It is reused, so that the texture reference is not lost.
    if (it == cache_.end()) it = cache_.emplace(std::string(name), Decoded{}).first;
    it->second.bitmap = bitmap;
    return bitmap;
}

void ClassicScreenKit::sizeToDesign(DisplayObject& o, std::string_view name) const {
    // Rasters are twice the design size; an unknown picture keeps its own.
    if (auto s = UiPictures::designSize(name)) {
        o.setSize(s->width, s->height);
    }
}

std::shared_ptr<DisplayObject> ClassicScreenKit::picture(std::string_view name) {
    // decoded() never returns null: an unreadable picture becomes a Bitmap with empty pixels.
    auto b = std::make_shared<Bitmap>(decoded(name), true);
    sizeToDesign(*b, name);
    return b;
}

std::shared_ptr<DisplayObject> ClassicScreenKit::gpuImage(std::string_view name) {
    auto it = cache_.find(name);
    std::shared_ptr<Texture> texture = it == cache_.end() ? nullptr : it->second.texture.lock();
    // A texture can still be held by images and yet be no longer valid. It is then made again from
    // the pixels and takes the old one's place in the cache.
    if (!texture || !texture->valid()) {
        std::shared_ptr<const BitmapData> bitmap =
            it != cache_.end() ? it->second.bitmap.lock() : nullptr;
        // Calls read() and not decoded(), so these pixels are not entered in the cache and are
        // freed on return.
        if (!bitmap) bitmap = read(name);
        if (!bitmap) bitmap = std::make_shared<BitmapData>();
        // Calling an empty std::function would throw, so a kit without a source is treated like
        // one without a context.
        TexturePool* pool = textures_ ? textures_() : nullptr;
        if (!pool || !pool->open()) {
            // Without a context the texture is empty whatever it is given,
            // so the pixels are not copied for it: only its size counts.
            texture =
                noContext_.fromPixels(PixelImage{bitmap->width(), bitmap->height(), {}, true});
        } else {
            // The decoded pixels are premultiplied already, as the GPU takes
            // them; the copy lasts only for the upload (a mapped file stays
            // mapped).
            const uint8_t* px = bitmap->empty() ? nullptr : bitmap->pixel(0, 0);
            // Copies width × height × 4 bytes in one run from the first pixel, so the rows must
            // follow each other without padding: 100 by 50 pixels make 20000 bytes. The cast comes
            // before the multiplications so that they are done in size_t and not in int.
            texture = pool->fromPixels(PixelImage{
                bitmap->width(), bitmap->height(),
                px ? std::vector<uint8_t>(
                         px, px + static_cast<size_t>(bitmap->width()) * bitmap->height() * 4)
                   : std::vector<uint8_t>{},
                true});
        }
        // An unreadable picture is not kept: the next ask reads it again.
        if (bitmap->width() > 0) cache_[std::string(name)].texture = texture;
    }
    // Each call gives a new image, which can be placed and sized on its own while sharing the
    // texture.
    auto img = std::make_shared<GpuImage>(texture);
    sizeToDesign(*img, name);
    return img;
}

std::shared_ptr<DisplayObject> ClassicScreenKit::button(std::string_view up,
                                                        std::string_view down) {
    // The up picture fills the first two states. Each state gets a Bitmap of its own, but both
    // share one set of pixels, as the first is still alive when the second is made.
    return SimpleButton::create(picture(up), picture(up), picture(down));
}

std::shared_ptr<KitLabel> ClassicScreenKit::label(const TextFormat& format) {
    return std::make_shared<TextFieldLabel>(fonts_, format);
}

float ClassicScreenKit::calculateTextFieldH(std::string_view text, float width, float fontSize) {
    // Measures with a throwaway label, so the height comes from the same layout and gutters as a
    // real label's. Wrapping and width are set first because they decide the number of lines.
    TextFieldLabel probe(fonts_, TextFormat{kFace, fontSize, {}, true, {}, {}, {}});
    probe.setWordWrap(true);
    probe.setBoxSize(width, 100);
    probe.setText(std::string(text));
    return probe.textHeight();
}

}  // namespace vh
