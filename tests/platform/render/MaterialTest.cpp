/*
 * Checks how materials are read from JSON files and how their failures are reported.
 * ResetWithAssets swaps in a small set of in-memory files, FindMaterial loads one by name, and the
 * tests compare either the resulting fields or the error text, which must also appear in the log.
 * The last test works on the materials that the game ships instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/LogChecks.h"

// The test's own PNG encoder, private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace rb::test {
namespace {

// A 2x1 PNG: one red pixel, one half-transparent blue one.
std::string TwoPixelPng() {
  // Four bytes per pixel, in the order red, green, blue, alpha.
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
  std::string out;
  // The encoder passes its output to the callback, which appends it to the string given as
  // context. The length is passed along because PNG data contains zero bytes. The image is 2 wide,
  // 1 high, has 4 channels, and each row takes 2 * 4 = 8 bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
      },
      &out, 2, 1, 4, pixels, 8);
  return out;
}

class MaterialTest : public EngineTest {
 protected:
  ~MaterialTest() override { ShutDown(); }
  RenderAssets& library() { return engine().Get<RenderAssets>(); }
};

TEST_F(MaterialTest, ReadsColoursShininessAndADecodedTexture) {
  ResetWithAssets({
      {"materials/Brick.json",
       R"({"baseColor": "#ff8000", "shininess": 0.2, "emissive": [0, 0.5, 0.25],
           "texture": "walls/bricks.png"})"},
      {"materials/Glass.json", R"({"baseColor": [0.2, 0.4, 0.6, 0.5]})"},
      {"materials/AlsoBrick.json", R"({"texture": "walls/bricks.png"})"},
      {"textures/walls/bricks.png", TwoPixelPng()},
  });
  std::string error;
  const Material* brick = library().FindMaterial("Brick", error);
  ASSERT_NE(brick, nullptr) << error;
  EXPECT_EQ(brick->name(), "Brick");
  // Hex digits 80 are 128, so green is 128 / 255 with no further colour conversion. The hex form
  // carries no alpha, which becomes 1.
  EXPECT_EQ(brick->baseColor(), (Color{1, 128 / 255.0f, 0, 1}));
  EXPECT_FLOAT_EQ(brick->shininess(), 0.2f);
  EXPECT_EQ(brick->emissive(), (Color{0, 0.5f, 0.25f, 1}));
  ASSERT_NE(brick->texture(), nullptr);
  EXPECT_EQ(brick->texture()->width(), 2);
  EXPECT_EQ(brick->texture()->height(), 1);
  // The bytes come back as encoded: blue stays 255 beside an alpha of 128, so colour is not
  // multiplied by alpha.
  EXPECT_EQ(brick->texture()->rgba(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

  const Material* glass = library().FindMaterial("Glass", error);
  ASSERT_NE(glass, nullptr) << error;
  // A fourth number in the array is the alpha; the three-number emissive of Brick got 1.
  EXPECT_EQ(glass->baseColor(), (Color{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_FLOAT_EQ(glass->shininess(), 0.3f);  // defaults
  EXPECT_EQ(glass->emissive(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(glass->texture(), nullptr);

  // One decoded image, shared.
  EXPECT_EQ(library().FindMaterial("AlsoBrick", error)->texture(), brick->texture());
  // A second lookup returns the same object, so pointers can be compared to tell materials apart.
  EXPECT_EQ(library().FindMaterial("Brick", error), brick);
  EXPECT_EQ(ErrorCount(logLines()), 0);
}

TEST_F(MaterialTest, BadDataIsOneLineNamingTheFileAndPointer) {
  // The expected text is a fragment to be found in the error, not the whole message, so a case
  // pins down no more wording than it spells out.
  struct Case {
    const char* what;
    const char* document;
    const char* expected;
  };
  // The part after the file name is a JSON pointer to the offending value. For [255, 128, 0] the
  // first bad channel is element 0, hence /baseColor/0; for [0, "1", 0] it is element 1. Neither
  // notes.txt nor ../materials/Ok.png exists among the assets, so those names have to be refused
  // for what they are, not for a missing file.
  const std::vector<Case> cases = {
      {"not an object", R"([1, 2])", "materials/Bad.json: a material must be an object"},
      {"unknown key", R"({"baseColour": "#ffffff"})",
       "materials/Bad.json: /baseColour: unknown key"},
      {"hex too short", R"({"baseColor": "#fff"})",
       "materials/Bad.json: /baseColor: must be \"#rrggbb\""},
      {"hex not hex", R"({"emissive": "#gg0000"})", "materials/Bad.json: /emissive: must be"},
      {"two channels", R"({"baseColor": [1, 0]})", "materials/Bad.json: /baseColor: must be"},
      {"0..255 channels", R"({"baseColor": [255, 128, 0]})",
       "materials/Bad.json: /baseColor/0: colour channels must be numbers from 0 to 1"},
      {"text channel", R"({"emissive": [0, "1", 0]})",
       "materials/Bad.json: /emissive/1: colour channels"},
      {"shininess as text", R"({"shininess": "high"})",
       "materials/Bad.json: /shininess: \"shininess\" must be"},
      {"shininess too high", R"({"shininess": 1.5})", "materials/Bad.json: /shininess: "},
      {"texture not a name", R"({"texture": 3})",
       "materials/Bad.json: /texture: \"texture\" must be"},
      {"texture missing", R"({"texture": "nope.png"})", "materials/Bad.json: /texture: "},
      {"texture not png", R"({"texture": "notes.txt"})",
       "materials/Bad.json: /texture: texture \"notes.txt\" must be a .png"},
      {"texture outside its folder", R"({"texture": "../materials/Ok.png"})", "/texture: texture"},
      {"texture undecodable", R"({"texture": "broken.png"})",
       "textures/broken.png: not a PNG image"},
  };
  for (const Case& c : cases) {
    // The same name, Bad, stands for a different document in each case, so the assets are replaced
    // every time.
    ResetWithAssets({{"materials/Bad.json", c.document}, {"textures/broken.png", "PNG? no"}});
    std::string error;
    EXPECT_EQ(library().FindMaterial("Bad", error), nullptr) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    // The caller and the log must get the same text.
    EXPECT_TRUE(LoggedInOrder(logLines(), {error})) << c.what;
    // Emptied so that a line from this case cannot satisfy the check in the next one.
    logLines().Clear();
  }
}

TEST_F(MaterialTest, BrokenJsonAndMissingFilesNameTheFile) {
  // The document stops right after the colon, so parsing fails before any key can be examined; the
  // error then names the file without a pointer.
  ResetWithAssets({{"materials/Bad.json", "{\"baseColor\": "}});
  std::string error;
  EXPECT_EQ(library().FindMaterial("Bad", error), nullptr);
  EXPECT_NE(error.find("materials/Bad.json"), std::string::npos) << error;
  EXPECT_EQ(library().FindMaterial("Gone", error), nullptr);
  EXPECT_NE(error.find("materials/Gone.json"), std::string::npos) << error;
  // One logged error for each of the two failures.
  EXPECT_EQ(ErrorCount(logLines()), 2);
}

// Every material the game ships loads, and the names scenes pick from exist.
TEST_F(MaterialTest, ShippedMaterialsLoad) {
  const std::vector<std::string> names = library().MaterialFileNames();
  for (const std::string& name : names) {
    std::string error;
    EXPECT_NE(library().FindMaterial(name, error), nullptr) << error;
  }
  // The loop above would pass on an empty list or after a file was renamed; looking for these
  // names catches both.
  for (const char* name : {"grass", "asphalt", "brick", "wood", "metal", "glow_green"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
}  // namespace rb::test
