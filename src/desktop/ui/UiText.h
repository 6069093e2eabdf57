#pragma once

#include "desktop/text/TextLayout.h"
#include "desktop/ui/QuadBatch.h"

namespace rb {

class TextRenderer;

/// The layout of `request` for `box`: at request.pixelSize when it fits (its lines within
/// the box's height, and its width too unless it wraps), else at the largest whole size down
/// to `minPixelSize` that does, else at `minPixelSize` (running over). Wrapping texts wrap at
/// the box's width. Layouts are cached by the renderer, so asking each frame is cheap.
const TextLayout& FitText(TextRenderer& text, TextRequest request, const PixelRect& box,
                          float minPixelSize, bool wrap);

/// Appends a laid-out text placed in `box` (outline and shadow copies first) to `batch`. Call
/// after every text of the frame was laid out and the atlas uploaded: a glyph rasterized in
/// between could grow an atlas page under quads already placed.
void AddText(QuadBatch& batch, TextRenderer& text, const TextLayout& layout, const PixelRect& box,
             const TextStyle& style);

}  // namespace rb
