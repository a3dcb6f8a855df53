#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace gs {

class Texture;

// Named shader property values: floats, colours and vectors, textures with
// their offset and scale. Materials and property blocks both hold them; when
// drawing, a property block's value wins over the material's, and the
// material's over the shader's default.
class MaterialProperties {
public:
    void SetFloat(const std::string& name, float value);
    void SetColor(const std::string& name, const glm::vec4& value);
    void SetVector(const std::string& name, const glm::vec4& value);
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void SetTextureOffset(const std::string& name, const glm::vec2& offset);
    void SetTextureScale(const std::string& name, const glm::vec2& scale);

    // The stored value, or `fallback` when none is stored.
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    glm::vec4 GetColor(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    glm::vec2 GetTextureOffset(const std::string& name) const;
    glm::vec2 GetTextureScale(const std::string& name) const;
    // Scale (xy) and offset (zw) of a texture property, packed as the shaders read it.
    glm::vec4 GetTextureTransform(const std::string& name) const;

    bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
    // True for a colour or vector stored under the name.
    bool HasVector(const std::string& name) const { return vectors.count(name) != 0; }
    bool HasTexture(const std::string& name) const { return textures.count(name) != 0; }
    bool HasTextureTransform(const std::string& name) const { return transforms.count(name) != 0; }
    // True when nothing is stored.
    bool IsEmpty() const;
    // Removes every value.
    void Clear();

private:
    std::map<std::string, float> floats;
    // Colours and vectors share one table, as in the shaders.
    std::map<std::string, glm::vec4> vectors;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    // Scale in xy, offset in zw, as the shaders read them ("_MainTex_ST").
    std::map<std::string, glm::vec4> transforms;
};

}  // namespace gs
