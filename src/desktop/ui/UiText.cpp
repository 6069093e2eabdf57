#include "desktop/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "desktop/text/TextRenderer.h"

namespace rb {

namespace {

// Half a pixel of slack: a text that fits exactly must not shrink from rounding.
constexpr float kFitSlack = 0.5f;

bool Fits(const TextLayout& layout, const PixelRect& box, bool wrap) {
  return layout.height <= box.height + kFitSlack && (wrap || layout.width <= box.width + kFitSlack);
}

}  // namespace

const TextLayout& FitText(TextRenderer& text, TextRequest request, const PixelRect& box,
                          float minPixelSize, bool wrap) {
  request.maxWidth = wrap ? box.width : 0;
  request.pixelSize = std::max(1.0f, std::round(request.pixelSize));
  const float smallest = std::max(1.0f, std::min(std::round(minPixelSize), request.pixelSize));
  const TextLayout* layout = &text.Layout(request);
  while (!Fits(*layout, box, wrap) && request.pixelSize > smallest) {
    // Big texts step down faster: the fit is found in a handful of layouts, not dozens.
    const float step = std::max(1.0f, std::floor(request.pixelSize / 16));
    request.pixelSize = std::max(smallest, request.pixelSize - step);
    layout = &text.Layout(request);
  }
  return *layout;
}

void AddText(QuadBatch& batch, TextRenderer& text, const TextLayout& layout, const PixelRect& box,
             const TextStyle& style) {
  const TextBox textBox{box.x, box.y, box.width, box.height};
  for (const PlacedGlyph& g : text.Place(layout, textBox, style)) {
    const UiTextureRef atlas{g.texture, g.textureWidth, g.textureHeight, UiTextureKind::Coverage};
    batch.AddImage({g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0}, atlas,
                   {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0}, g.colour);
  }
}

}  // namespace rb
