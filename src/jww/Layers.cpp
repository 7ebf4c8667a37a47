// The drawing's layer table handed to the display attribute table.
#include <cmath>
#include <limits>

#include "jww/AttributeTable.h"
#include "jww/Drawing.h"

namespace jww {

namespace {

constexpr size_t kGroupCount = 16;
constexpr size_t kLayerCount = 256;

// A group's scale denominator turned into the scale it draws at. A damaged
// denominator (0, a denormal, an infinity, a NaN) has no usable reciprocal:
// it gives 0, for which the layer entry keeps its scale of 1.
double ScaleOfDenominator(double Denominator) {
  if (!std::isfinite(Denominator) || std::fabs(Denominator) < std::numeric_limits<double>::min())
    return 0.0;
  return 1.0 / Denominator;
}

// Group state 0 hides the whole group, state 1 lets only its layers of state
// 0 be hidden; otherwise the layer's own state decides.
int32_t LayerState(int32_t GroupState, int32_t State) {
  if (GroupState == 0) return 3;
  if (GroupState == 1) return State == 0 ? 3 : 2;
  if (State == 1) return 2;
  if (State == 0) return 3;
  return 1;
}

}  // namespace

void TJwwData::ExportLayerTable(TgraAttribute& GraAttribute) const {
  GraAttribute.ResetLayers();
  if (LayerGroups.size() < kGroupCount || Layers.size() < kLayerCount) return;
  for (size_t i = 0; i < kLayerCount; ++i) {
    const TEntJwwLayerGroup& group = LayerGroups[i / 16];
    const TEntJwwLayer& layer = Layers[i];
    GraAttribute.SetLayer(static_cast<int32_t>(i), LayerState(group.State, layer.State),
                    ScaleOfDenominator(group.Scale), group.Name, layer.Name);
  }
}

}  // namespace jww
