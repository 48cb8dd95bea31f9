/*
 * Keeps one process-wide flag, initially set, which the two functions clear and set atomically.
 */
#include "model/GeometryFlag.h"

#include <atomic>

namespace vx {
namespace {

std::atomic<bool> gGeometryFlag{true};

}  // namespace

void ClearGeometryFlag() { gGeometryFlag = false; }
void SetGeometryFlag() { gGeometryFlag = true; }

}  // namespace vx
