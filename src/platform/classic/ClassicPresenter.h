#pragma once

#include <memory>

#include "platform/display/Stage.h"

namespace vh {

class ClassicLayer;
class GpuDevice;
class GpuImage;
class TexturePool;
class TextureBackend;

// Puts the classic layer on screen: composes its frame and hands the
// renderer a stage that shows that frame as one texture above the GPU layer.
// The texture is kept while the frame keeps its size; the rectangles the
// layer composed anew are written into it in place. A wholly transparent frame
// (a GPU screen in front, nothing classic over it) is not drawn at all, and
// its texture and the layer's frame are let go until a frame shows something.
// The textures live in the window's context, not the GPU layer's, so a
// rebuilt GPU layer does not take the classic layer with it.
class ClassicPresenter {
  public:
    explicit ClassicPresenter(std::shared_ptr<GpuDevice> device);
    ~ClassicPresenter();
    ClassicPresenter(const ClassicPresenter&) = delete;
    ClassicPresenter& operator=(const ClassicPresenter&) = delete;

    // The stage to give the renderer as its classic layer this frame.
    Stage* present(ClassicLayer& layer);

  private:
    std::shared_ptr<GpuDevice> device_;
    std::shared_ptr<TextureBackend> backend_;
    std::unique_ptr<TexturePool> pool_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<GpuImage> image_;
    // A change of the frame was not written to the texture.
    bool missed_ = false;
    // The last frame composed is wholly transparent: nothing is drawn for it.
    bool blank_ = false;
};

}  // namespace vh
