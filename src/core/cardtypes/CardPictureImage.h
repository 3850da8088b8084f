#pragma once

#include <functional>
#include <memory>

#include "downloaders/files/LoaderCallers.h"
#include "platform/gpu/GpuImage.h"

namespace vh {

// A card's picture. The texture it is given may hold fewer texels than the
// picture (the table and the hand show cards small); while it is drawn taller
// than that texture holds (a zoom) it asks for the full picture once and
// draws that when it comes, and lets the full one go when it is drawn small
// again, so only a card shown large keeps a full picture on the GPU.
class CardPictureImage : public GpuImage {
  public:
    // Asks for the full picture for the receiver, which may answer at once,
    // with at least that many rows (it is drawn that tall).
    using AskFull = std::function<void(std::weak_ptr<IVHCardLoaderCaller>, int rows)>;
    CardPictureImage(std::shared_ptr<Texture> texture, AskFull askFull);

    // Drawn from the full picture now.
    bool showsFull() const { return full_ != nullptr; }
    void dispose() override;

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    class FullRequest;
    void fullArrived(const FullRequest* request, const std::shared_ptr<Texture>& texture);

    std::shared_ptr<Texture> small_;
    std::shared_ptr<Texture> full_;
    // While asked; kept after a failure so a card shown large does not ask
    // again every frame.
    std::shared_ptr<FullRequest> request_;
    // The rows last asked for.
    int askedRows_ = 0;
    AskFull askFull_;
};

}  // namespace vh
