#pragma once

#include <memory>
#include <string>

struct libvlc_renderer_item_t;

namespace tavlo::player {

// A device that can play a stream for us (a cast receiver), as a renderer discoverer reported
// it. Items made without a native handle (tests, or a future discovery of our own) are
// accepted everywhere; the engine then simply keeps local output.
class RendererItem {
public:
    RendererItem(std::string name, std::string type, bool canRenderVideo, bool canRenderAudio);
    // Holds a reference on `native` for the item's lifetime.
    static std::shared_ptr<RendererItem> FromNative(libvlc_renderer_item_t* native);
    ~RendererItem();
    RendererItem(const RendererItem&) = delete;
    RendererItem& operator=(const RendererItem&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Type() const { return type_; }
    bool CanRenderVideo() const { return canRenderVideo_; }
    bool CanRenderAudio() const { return canRenderAudio_; }
    libvlc_renderer_item_t* Native() const { return native_; }

private:
    std::string name_;
    std::string type_;
    bool canRenderVideo_;
    bool canRenderAudio_;
    libvlc_renderer_item_t* native_ = nullptr;
};

} // namespace tavlo::player
