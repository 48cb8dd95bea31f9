#pragma once
#include <span>

#include "model/LayoutTypes.h"
#include "platform/colour/ColourTransform.h"

namespace vx {

class CLayoutSetting;

/// A colour of the layout's page as the printer gets it (flag 1: through the printer
/// chain, see BuildColorProfileChain); the colour unchanged when there is no chain or
/// it cannot be made. The transform is kept (ChainTransformCache), so that a page's
/// many colours cost one.
ColorRef TransformColorForView(const CLayoutSetting* layout, int flag, ColorRef colour);

}  // namespace vx
