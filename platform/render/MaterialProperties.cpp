/*
 * Stores shader property values by name in four maps: floats, vectors, textures and texture
 * transforms. Setters insert or overwrite, while getters look up without inserting, so reading a
 * missing name leaves IsEmpty and the Has methods unchanged. Offset and scale share one packed
 * vector, so each of their setters reads it first and writes back the half it doesn't change.
 */
#include "platform/render/MaterialProperties.h"

#include "platform/render/Texture.h"

namespace gs {

namespace {

// Scale 1 and offset 0, the answer for a texture with no stored transform.
const glm::vec4 identityTransform(1.0f, 1.0f, 0.0f, 0.0f);

}  // namespace

void MaterialProperties::SetFloat(const std::string& name, float value) {
    floats[name] = value;
}

void MaterialProperties::SetColor(const std::string& name, const glm::vec4& value) {
    // Shares the table with SetVector, so a colour and a vector of the same name overwrite each
    // other.
    vectors[name] = value;
}

void MaterialProperties::SetVector(const std::string& name, const glm::vec4& value) {
    vectors[name] = value;
}

void MaterialProperties::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // A null texture is stored as an entry too: HasTexture then answers true although GetTexture
    // returns null.
    textures[name] = std::move(texture);
}

void MaterialProperties::SetTextureOffset(const std::string& name, const glm::vec2& offset) {
    // With nothing stored, an offset of (0.5, 0) gives (1, 1, 0.5, 0); a later scale of (2, 2)
    // gives (2, 2, 0.5, 0).
    glm::vec4 transform = GetTextureTransform(name);
    transforms[name] = glm::vec4(transform.x, transform.y, offset.x, offset.y);
}

void MaterialProperties::SetTextureScale(const std::string& name, const glm::vec2& scale) {
    glm::vec4 transform = GetTextureTransform(name);
    transforms[name] = glm::vec4(scale.x, scale.y, transform.z, transform.w);
}

float MaterialProperties::GetFloat(const std::string& name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

glm::vec4 MaterialProperties::GetColor(const std::string& name, const glm::vec4& fallback) const {
    return GetVector(name, fallback);
}

glm::vec4 MaterialProperties::GetVector(const std::string& name, const glm::vec4& fallback) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? fallback : it->second;
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(const std::string& name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second;
}

glm::vec2 MaterialProperties::GetTextureOffset(const std::string& name) const {
    glm::vec4 transform = GetTextureTransform(name);
    return {transform.z, transform.w};
}

glm::vec2 MaterialProperties::GetTextureScale(const std::string& name) const {
    glm::vec4 transform = GetTextureTransform(name);
    return {transform.x, transform.y};
}

glm::vec4 MaterialProperties::GetTextureTransform(const std::string& name) const {
    auto it = transforms.find(name);
    return it == transforms.end() ? identityTransform : it->second;
}

bool MaterialProperties::IsEmpty() const {
    return floats.empty() && vectors.empty() && textures.empty() && transforms.empty();
}

void MaterialProperties::Clear() {
    // Clearing the textures also releases this object's share in each of them.
    floats.clear();
    vectors.clear();
    textures.clear();
    transforms.clear();
}

}  // namespace gs
