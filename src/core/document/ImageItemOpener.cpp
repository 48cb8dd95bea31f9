/*
 * Routes the layout reader's image-item work through one replaceable object. A fixed adapter
 * forwards each call to the model's free functions. A bound pointer, when it is set, takes
 * precedence over that adapter.
 */
#include "document/ImageItemOpener.h"

#include <utility>

#include "model/ImageAdding.h"

namespace vx {
namespace {

/// The model's own image adding.
struct ModelImageItems final : ImageItemOpener {
    CImageObj* CreateImageObj(const CImageObj* prototype, CLayoutObj** list, std::string_view name) override {
        return vx::CreateImageObj(prototype, list, name);
    }
    bool OpenImageFile(CImageObj& item, const std::filesystem::path& path, int& refusal) override {
        return vx::OpenImageFile(&item, path, &refusal) != 0;
    }
    void EnsureWorkingBitmap(CImageObj& item) override { vx::EnsureWorkingBitmap(item); }
    void RecalcFrameCaption(CImageObj& item) override { vx::RecalcFrameCaption(item); }
};

ModelImageItems gModel;
ImageItemOpener* gBound = nullptr;

}  // namespace

ImageItemOpener& ImageItems() { return gBound ? *gBound : gModel; }

// std::exchange stores opener and returns the old binding, so a caller can restore the earlier
// opener by binding the returned pointer.
ImageItemOpener* SetImageItemOpener(ImageItemOpener* opener) { return std::exchange(gBound, opener); }

}  // namespace vx
