/*
 * Decodes a real picture from the engine's default assets directory, then asks for a missing one
 * to see the failure reported.
 */
#include <gtest/gtest.h>

#include "desktop/ui/SpriteImage.h"
#include "platform/core/Engine.h"

namespace rb {
namespace {

TEST(SpriteImage, DecodesAShippedSpriteAsRgbaRowsAndNamesTheFileItCannotRead) {
  const std::filesystem::path sprites = EngineOptions{}.assetsDir / "sprites";
  SpriteImage image;
  std::string error;
  ASSERT_TRUE(DecodeSpriteImage(sprites / "Panel.png", image, error)) << error;
  EXPECT_GT(image.width, 0);
  // Four bytes a pixel with no row padding: 10 x 5 pixels would need exactly 200.
  EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);

  EXPECT_FALSE(DecodeSpriteImage(sprites / "NoSuchSprite.png", image, error));
  EXPECT_NE(error.find("NoSuchSprite.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace rb
