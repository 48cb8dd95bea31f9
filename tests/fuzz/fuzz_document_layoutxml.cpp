// Layout files are untrusted: load one as File Open does, with image adding that opens
// nothing, every font installed and every question answered with its first button.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "document/ImageItemOpener.h"
#include "document/LayoutXmlReader.h"
#include "host/HostService.h"
#include "host/ViewServices.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ObjectList.h"
#include "platform/system/Ports.h"

namespace {

// Makes image items without reading any file. A new item copies the prototype when one is given
// and is appended to list. The item's pointer is returned only when AppendObject accepts it, and
// nullptr otherwise.
struct CopyingImageOpener : vx::ImageItemOpener {
    vx::CImageObj* CreateImageObj(const vx::CImageObj* prototype, vx::CLayoutObj** list,
                                  std::string_view name) override {
        auto item = std::make_unique<vx::CImageObj>(true, name);
        if (prototype) item->CopyFrom(*prototype, false);
        vx::CImageObj* raw = item.get();
        return vx::AppendObject(list, item) ? raw : nullptr;
    }
    // Only records the path and reports success, so no image on disk is ever opened or decoded
    // while the layout loads.
    bool OpenImageFile(vx::CImageObj& item, const std::filesystem::path& path, int&) override {
        item.SetFilePath(path);
        return true;
    }
    void EnsureWorkingBitmap(vx::CImageObj&) override {}
    void RecalcFrameCaption(vx::CImageObj&) override {}
};

struct InstalledFonts : vx::ViewServices {
    void FormatHeaderFooterText(int, vx::CLayoutSetting&) override {}
    // Every font face counts as available, so loading never stops on a missing font.
    bool EnsureFontAvailable(std::string&, bool&) override { return true; }
};

struct FirstButton : vx::MessagePort {
    // Answers Yes for YesNo and YesNoCancel prompts and OK for every other button set, so no
    // question the loader asks can block the run.
    int Show(int, const vx::Args&, vx::Icon, vx::Buttons buttons) override {
        return buttons == vx::Buttons::YesNo || buttons == vx::Buttons::YesNoCancel ? vx::kIdYes : vx::kIdOk;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the pointers handed to the setters below stay valid across every input the fuzzer
    // feeds.
    static CopyingImageOpener opener;
    static InstalledFonts fonts;
    static FirstButton messages;
    vx::SetImageItemOpener(&opener);
    vx::SetMessagePort(&messages);
    vx::ScopedHostService<vx::ViewServices> installed(&fonts);

    // An in-memory file holds the input; the reader opens it by path through /proc/self/fd, as it
    // would a real file. If none can be created, the input is skipped.
    const int fd = memfd_create("fuzz.kqf", MFD_CLOEXEC);
    if (fd < 0) return 0;
    // A short write skips the load rather than parsing a truncated copy.
    if (write(fd, data, size) == ssize_t(size)) {
        vx::LayoutLoad load = vx::LoadLayoutXml("/proc/self/fd/" + std::to_string(fd));
        // More than 999 objects from one input traps, so an oversized item list counts as a
        // finding.
        if (load.layout && vx::CountObjects(load.layout->ItemListHead()) > 999) __builtin_trap();
    }
    close(fd);
    return 0;
}
