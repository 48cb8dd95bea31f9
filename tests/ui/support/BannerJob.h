#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/imaging/JpegFixtures.h"
#include "host/DocumentServices.h"
#include "host/ToolWindows.h"

// A banner job as a user makes one in the running program: New from one template, then
// Load image with pictures of a camera.

namespace vx::test {

/// New answered with one template.
struct ChosenTemplate final : SettingsDialogs {
    std::filesystem::path path;
    bool Has(Dialog dialog) override { return dialog == Dialog::SelectTemplate; }
    bool RunAutoRotate(CLayoutSetting&) override { return false; }
    std::optional<std::filesystem::path> ChooseTemplate() override { return path; }
};

/// The image file dialog answering the test's pictures.
struct ChosenPictures final : NoToolWindows {
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> ChooseImageFiles(const std::filesystem::path&) override { return files; }
};

/// count pictures of a camera as picture tools save them: 6000 x 4000 at 300 ppi, each
/// 508 x 339 mm on paper, in a dark blue that no paper shows.
inline std::vector<std::filesystem::path> WriteCameraPictures(const std::filesystem::path& folder, int count = 10) {
    JpegFixture jpeg;
    jpeg.width = 6000;
    jpeg.height = 4000;
    jpeg.quality = 50;
    jpeg.densityUnit = 1;
    jpeg.xDensity = jpeg.yDensity = 300;
    jpeg.pixel = [](int, int, uint8_t* c) {
        c[0] = 30;
        c[1] = 40;
        c[2] = 160;
    };
    const std::vector<uint8_t> bytes = EncodeJpeg(jpeg);
    std::vector<std::filesystem::path> files;
    std::filesystem::create_directories(folder);
    for (int i = 1; i <= count; ++i) {
        files.push_back(folder / ("IMG_" + std::to_string(4710 + i) + ".jpg"));
        WriteBytes(files.back(), bytes);
    }
    return files;
}

}  // namespace vx::test
