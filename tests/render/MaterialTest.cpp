/*
 * Materials, property blocks and textures are checked through their setters and getters alone,
 * without drawing. The material tests write one value and then make sure that its neighbours, or
 * the material it was copied from, did not change. Unset or out-of-range reads must give defined
 * defaults.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

TEST(Material, CopiesAreIndependentOfTheSharedMaterial) {
    Material shared(Shader::Standard(), "Robot");
    shared.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    shared.SetMainTextureOffset({0.25f, 0.0f});
    shared.SetFloat("_cutoff", 0.3f);

    std::shared_ptr<Material> copy = shared.Instantiate();
    EXPECT_EQ(copy->name, "Robot (Instance)");
    // The shader is the one thing still shared: both materials refer to the same one.
    EXPECT_EQ(copy->GetShader(), shared.GetShader());
    EXPECT_EQ(copy->GetColor(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(copy->GetFloat("_cutoff"), 0.3f);

    copy->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    copy->SetMainTextureOffset({0.5f, 0.5f});
    copy->SetFloat("_cutoff", 0.9f);
    EXPECT_EQ(shared.GetColor(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(shared.GetMainTextureOffset(), glm::vec2(0.25f, 0.0f));
    EXPECT_FLOAT_EQ(shared.GetFloat("_cutoff"), 0.3f);
}

TEST(Material, TextureOffsetAndScaleAreKeptApart) {
    Material material(Shader::Unlit());
    // The vector packs the scale in x and y and the offset in z and w.
    EXPECT_EQ(material.GetTextureTransform("_MainTex"), glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
    material.SetMainTextureScale({2.0f, 3.0f});
    material.SetMainTextureOffset({-0.5f, 0.25f});
    // Scale is set again after the offset, because both live in one vector and writing one half
    // must not reset the other.
    material.SetMainTextureScale({4.0f, 3.0f});
    EXPECT_EQ(material.GetMainTextureScale(), glm::vec2(4.0f, 3.0f));
    EXPECT_EQ(material.GetMainTextureOffset(), glm::vec2(-0.5f, 0.25f));
    EXPECT_EQ(material.GetTextureTransform("_MainTex"), glm::vec4(4.0f, 3.0f, -0.5f, 0.25f));
    // Another texture property has a transform of its own.
    EXPECT_EQ(material.GetTextureScale("_BumpMap"), glm::vec2(1.0f));
}

TEST(Material, BlendModeMovesBetweenQueues) {
    Material material(Shader::Unlit());
    EXPECT_FALSE(material.IsTransparent());
    material.SetBlendMode(Material::BlendMode::ALPHA);
    EXPECT_TRUE(material.IsTransparent());
    EXPECT_EQ(material.renderQueue, Material::TRANSPARENT_QUEUE);
    // Going back to opaque replaces the queue because the transparent one belongs to the other
    // pass. The alpha-test queue below counts as opaque, so the same call leaves it alone.
    material.SetBlendMode(Material::BlendMode::OPAQUE);
    EXPECT_EQ(material.renderQueue, Material::GEOMETRY_QUEUE);
    // A queue chosen by hand within its pass is kept.
    material.renderQueue = Material::ALPHA_TEST_QUEUE;
    material.SetBlendMode(Material::BlendMode::OPAQUE);
    EXPECT_EQ(material.renderQueue, Material::ALPHA_TEST_QUEUE);
}

TEST(MaterialPropertyBlock, HoldsOnlyWhatWasSet) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_FALSE(block.HasVector("_Color"));
    // An unset colour reads as all zeros, just like one set to transparent black; only HasVector
    // tells them apart.
    EXPECT_EQ(block.GetColor("_Color"), glm::vec4(0.0f));
    block.SetColor("_Color", {0.0f, 1.0f, 0.0f, 1.0f});
    block.SetTexture("_MainTex", Texture::White());
    EXPECT_TRUE(block.HasVector("_Color"));
    EXPECT_TRUE(block.HasTexture("_MainTex"));
    EXPECT_FALSE(block.HasFloat("_cutoff"));
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
}

TEST(Texture, RefusesPixelDataOfTheWrongSize) {
    test::LogCapture log;
    // 2 x 2 pixels of 4 bytes need exactly 16.
    EXPECT_NE(Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 255)), nullptr);
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<uint8_t>(15, 255)), nullptr);
    EXPECT_EQ(Texture::FromPixels(0, 2, {}), nullptr);
    // 65536 x 65536 is 2 to the 32nd, which wraps to 0 in 32 bits and would then seem to match the
    // empty data.
    EXPECT_EQ(Texture::FromPixels(1 << 16, 1 << 16, {}), nullptr);
    EXPECT_TRUE(log.Contains("Texture: 15 bytes do not make a 2x2 RGBA texture"));
    auto texture = Texture::Generate(4, 2, [](int x, int y) { return glm::vec4(x / 3.0f, y, 0.0f, 1.0f); });
    EXPECT_EQ(texture->GetPixel(3, 1), glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
    // Columns run from 0 to 3, so x = 4 is outside and reads as zero.
    EXPECT_EQ(texture->GetPixel(4, 0), glm::vec4(0.0f));
}

}  // namespace
}  // namespace gs
