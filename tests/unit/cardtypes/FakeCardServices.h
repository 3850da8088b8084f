#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cardtypes/CardViewServices.h"
#include "platform/display/Container.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/TexturePool.h"
#include "platform/gputext/BitmapTextField.h"

namespace vh::test {

// The client as a card view sees it, with a texture cache the test answers
// by hand: it records every picture asked for and hands a texture (or a
// failure) to whoever asked when told to.
class FakeCardServices : public CardViewServices {
  public:
    std::map<std::string, CardPtr, std::less<>> cards;
    bool lowQuality = false;
    std::optional<std::string> player;
    std::string profession;
    int wScaled = 95;
    int hScaled = 122;

    // Every fetchTexture, in order, with its receiver.
    struct Request {
        std::string name;
        std::weak_ptr<IVHCardLoaderCaller> caller;
    };
    std::vector<Request> requests;
    // The file each self-loading picture shows, by the picture it made.
    std::map<const DisplayObject*, std::string> files;
    std::vector<std::string> packaged;

    // A record of items ("TYPE", "3", ...).
    void add(const std::string& code, CardDefinition::Items items) {
        items.emplace_back("DEFINITION_CODE", code);
        cards[code] = std::make_shared<const CardDefinition>(std::move(items));
    }
    std::vector<std::string> requestedNames() const {
        std::vector<std::string> out;
        for (const auto& r : requests) out.push_back(r.name);
        return out;
    }
    std::shared_ptr<Texture> texture(int w = 8, int h = 8) {
        return pool.fromPixels(PixelImage{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)});
    }
    // Answers request i (the last one by default) with a texture.
    void deliver(int i = -1) {
        auto& r = requests.at(i < 0 ? requests.size() - 1 : size_t(i));
        if (auto c = r.caller.lock()) c->textureLoaded(texture());
    }
    void fail(int i = -1) {
        auto& r = requests.at(i < 0 ? requests.size() - 1 : size_t(i));
        if (auto c = r.caller.lock()) c->textureFailed();
    }

    CardPtr getCardDefinition(std::string_view code) const override {
        auto it = cards.find(code);
        return it == cards.end() ? makeUnknownCardDefinition() : it->second;
    }
    const CardTable* cardDefinitions() const override { return &cards; }
    void fetchTexture(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller) override {
        requests.push_back({name, std::move(caller)});
    }
    std::shared_ptr<GpuImage> selfLoadingImage(const std::string& name) override {
        auto image = std::make_shared<GpuImage>(texture(32, 32));
        files[image.get()] = name;
        kept.push_back(image);
        return image;
    }
    std::shared_ptr<Texture> packagedTexture(std::string_view name) override {
        packaged.emplace_back(name);
        auto t = texture(16, 16);
        packagedByTexture[t.get()] = std::string(name);
        keptTextures.push_back(t);
        return t;
    }
    int cardsWScaled() const override { return wScaled; }
    int cardsHScaled() const override { return hScaled; }
    bool useLowQuality() const override { return lowQuality; }
    std::optional<std::string> globalPlayer() const override { return player; }
    std::string globalPlayerProfession() const override { return profession; }

    std::map<const Texture*, std::string> packagedByTexture;

    // The card's layers bottom to top: the display name, else the file or
    // packaged picture shown, else "text:" and the text; "-" after a
    // hidden one.
    std::vector<std::string> layers(const Container& card) const {
        std::vector<std::string> out;
        for (const auto& child : card.children()) {
            std::string d = child->name();
            if (d.empty()) {
                if (auto f = files.find(child.get()); f != files.end()) {
                    d = f->second;
                } else if (auto* text = dynamic_cast<const BitmapTextField*>(child.get())) {
                    d = "text:" + text->text();
                } else if (auto* image = dynamic_cast<const GpuImage*>(child.get())) {
                    auto p = packagedByTexture.find(image->texture().get());
                    d = p != packagedByTexture.end() ? "packaged:" + p->second : "?";
                }
            }
            if (!child->visible()) d += "-";
            out.push_back(d);
        }
        return out;
    }

  private:
    // Held so that no address in the maps above is reused by a later one.
    std::vector<std::shared_ptr<DisplayObject>> kept;
    std::vector<std::shared_ptr<Texture>> keptTextures;
    TexturePool pool{std::make_shared<HeadlessTextureBackend>()};
};

}  // namespace vh::test
