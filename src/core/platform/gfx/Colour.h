#pragma once
#include <cstdint>

namespace vx::gfx {

/// A colour with straight alpha, each channel 0 to 1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    /// From a COLORREF (0x00BBGGRR, red in the low byte) and an opacity 0 to 255.
    static constexpr Rgba FromColorRef(uint32_t c, int alpha = 255) {
        return {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, alpha / 255.0};
    }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

/// The grey the screen and a black ink show for a colour: trunc(0.30 red) +
/// trunc(0.59 green) + trunc(0.11 blue), channels 0 to 255. Integer hundredths give
/// exactly what truncating the double products gives, for every channel value.
constexpr uint8_t GreyOf(unsigned red, unsigned green, unsigned blue) {
    return uint8_t(30 * red / 100 + 59 * green / 100 + 11 * blue / 100);
}

/// The grey a printer set to black ink prints for a colour: the same weights, the sum
/// rounded, so that the white paper prints white and black stays black.
constexpr uint8_t PrintedGreyOf(unsigned red, unsigned green, unsigned blue) {
    return uint8_t((30 * red + 59 * green + 11 * blue + 50) / 100);
}

/// Colours of the desktop theme the drawers use (COLORREF values); the window side
/// fills them at start-up, tests keep the defaults.
struct SystemColours {
    uint32_t buttonFace = 0xF0F0F0;
    uint32_t buttonText = 0x000000;
    uint32_t buttonHighlight = 0xFFFFFF;
};
const SystemColours& GetSystemColours();
void SetSystemColours(const SystemColours& colours);

}  // namespace vx::gfx
