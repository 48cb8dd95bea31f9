/*
 * Runs one packed colour through the printer profile chain of a layout. TransformColorForView
 * builds a chain plan for the layout and flag from the catalogue's profiles, borrows the shared
 * cached transform for that plan and hands it to Apply. Apply unpacks the colour's three low bytes
 * into 16-bit channels and packs the result back.
 */
#include "colourmanagement/SingleColourTransforms.h"

#include <array>
#include <optional>

#include "colourmanagement/ChainTransformCache.h"
#include "colourmanagement/ProfileChain.h"

namespace vx {
namespace {

// Channels are taken from bits 0-7, 8-15 and 16-23 in that order, and the top byte passes through
// untouched. For example 0x80 widens to 128 * 257 = 0x8080 and narrows back to 0x80.
ColorRef Apply(const ColourTransform& transform, ColorRef colour) {
    // Widened by 257 so that 255 becomes 0xFFFF; narrowed by dropping the low byte.
    const std::array<uint16_t, 3> rgb = {uint16_t((colour & 0xFF) * 257),
                                         uint16_t(((colour >> 8) & 0xFF) * 257),
                                         uint16_t(((colour >> 16) & 0xFF) * 257)};
    const std::array<uint16_t, 3> out = transform.ApplyToColour(rgb);
    return (colour & 0xFF000000u) | ColorRef(out[0] >> 8) | (ColorRef(out[1] >> 8) << 8) |
           (ColorRef(out[2] >> 8) << 16);
}

}  // namespace

ColorRef TransformColorForView(const CLayoutSetting* layout, int flag, ColorRef colour) {
    std::optional<ProfileChainPlan> plan = BuildColorProfileChain(layout, flag, CatalogueProfiles());
    // Without a plan there is nothing to convert through, so the colour comes back as it was
    // given.
    if (!plan) return colour;
    // The colour only changes if With calls the callback; the callback's second argument is
    // ignored, and it returns true after the one conversion.
    SharedChainTransforms().With(*plan, ChainTransformCache::Kind::Colours, TransformQuality::Best,
                                 [&](const ColourTransform& transform, uint32_t) {
                                     colour = Apply(transform, colour);
                                     return true;
                                 });
    return colour;
}

}  // namespace vx
