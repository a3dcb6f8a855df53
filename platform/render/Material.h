#pragma once

#include <memory>
#include <string>

#include "platform/render/MaterialProperties.h"

namespace gs {

class Shader;

// A shader with values for its named properties and the fixed-function state
// it is drawn with (blending, culling, render queue). Renderers share one
// material by holding the same pointer; a renderer that needs its own values
// takes a copy (Instantiate) and leaves the shared one alone.
class Material : public MaterialProperties {
public:
    enum class BlendMode { OPAQUE, ALPHA, ADDITIVE };

    // Render queues: opaque draws, alpha-tested draws, and transparent ones
    // (everything from TRANSPARENT_QUEUE on is sorted back to front).
    static constexpr int GEOMETRY_QUEUE = 2000;
    static constexpr int ALPHA_TEST_QUEUE = 2450;
    static constexpr int TRANSPARENT_QUEUE = 3000;

    explicit Material(std::shared_ptr<Shader> shader, std::string name = "");

    // A copy with the same shader, values and state, named after this one.
    std::shared_ptr<Material> Instantiate() const;

    const std::shared_ptr<Shader>& GetShader() const { return shader; }
    // Changes the shader, keeping the stored values.
    void SetShader(std::shared_ptr<Shader> newShader);

    // Shortcuts for the usual properties "_Color" and "_MainTex".
    void SetColor(const glm::vec4& value) { MaterialProperties::SetColor("_Color", value); }
    glm::vec4 GetColor() const { return MaterialProperties::GetColor("_Color", glm::vec4(1.0f)); }
    using MaterialProperties::GetColor;
    using MaterialProperties::SetColor;
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTextureOffset(const glm::vec2& offset) { SetTextureOffset("_MainTex", offset); }
    glm::vec2 GetMainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureScale(const glm::vec2& scale) { SetTextureScale("_MainTex", scale); }
    glm::vec2 GetMainTextureScale() const { return GetTextureScale("_MainTex"); }

    // Sets the blending and moves the material to the matching queue.
    void SetBlendMode(BlendMode mode);
    BlendMode GetBlendMode() const { return blendMode; }
    // True for materials drawn in the transparent pass.
    bool IsTransparent() const { return renderQueue >= TRANSPARENT_QUEUE; }

    std::string name;
    int renderQueue = GEOMETRY_QUEUE;
    // Draw both sides of each triangle.
    bool doubleSided = false;

private:
    std::shared_ptr<Shader> shader;
    BlendMode blendMode = BlendMode::OPAQUE;
};

}  // namespace gs
