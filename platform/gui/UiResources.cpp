/*
 * Holds the shared atlas, atlas texture and two materials as function-local statics, so every
 * caller gets the same objects. Glyph bytes go from the atlas into a CPU pixel buffer in
 * SyncAtlas, which marks the texture dirty only when something was copied. Both materials use one
 * vertex shader; their fragment shaders differ in how they read the texture coordinates. Labels
 * must have placed their glyphs before SyncAtlas runs, or the new ones are missing from that
 * frame's texture.
 */
#include "platform/gui/UiResources.h"

#include "platform/gui/GlyphAtlas.h"
#include "platform/gui/GlyphRaster.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace gs {

namespace {

// The atlas's single channel spread over all four channels of an RGBA texture.
class AtlasTextureImpl : public Texture {
public:
    // Bilinear filtering interpolates the stored distances, which keeps enlarged glyph edges
    // smooth; clamping stops a glyph at one border from sampling the opposite one.
    AtlasTextureImpl() {
        name = "GlyphAtlas";
        filter = Filter::BILINEAR;
        wrap = Wrap::CLAMP;
    }

    // A size change reallocates and copies everything, since old row offsets no longer fit. With
    // the same size only the dirty rows are copied, and with nothing dirty it returns before
    // setting the texture's own dirty flag.
    void CopyFrom(GlyphAtlas& atlas) {
        if (width != atlas.Width() || height != atlas.Height()) {
            width = atlas.Width();
            height = atlas.Height();
            pixels.assign(size_t(width) * size_t(height) * 4, 0);
            CopyRows(atlas, 0, height);
        } else if (atlas.IsDirty()) {
            const GlyphAtlas::DirtyRect rect = atlas.Dirty();
            CopyRows(atlas, rect.y0, rect.y1);
        } else
            return;
        atlas.ClearDirty();
        dirty = true;
    }

private:
    // Copies whole rows of the half-open range y0 to y1, clamped to the texture. Both buffers must
    // have the same width: at width 512, texel (3, 2) is source byte 1027 and starts at pixel byte
    // 4108.
    void CopyRows(const GlyphAtlas& atlas, int y0, int y1) {
        const std::vector<std::uint8_t>& source = atlas.Pixels();
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t value = source[size_t(y) * size_t(width) + size_t(x)];
                std::uint8_t* texel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                texel[0] = texel[1] = texel[2] = texel[3] = value;
            }
    }
};

// The outline width travels in the normal's x, so text and images can share one vertex layout.
const char* const uiVertex = R"(#version 300 es
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;
uniform mat4 gs_Model;
uniform mat4 gs_ViewProjection;
out vec2 v_UV;
out vec4 v_Color;
out float v_Outline;
void main()
{
    v_UV = a_UV;
    v_Color = a_Color;
    v_Outline = a_Normal.x;
    gl_Position = gs_ViewProjection * (gs_Model * vec4(a_Position, 1.0));
}
)";

const char* const imageFragment = R"(#version 300 es
precision highp float;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, v_UV) * v_Color;
}
)";

// The distance field stores 128 on the edge and one step of 127 per `spread`
// texels; the soft edge is one screen pixel wide at any size.
const char* const textFragment = R"(#version 300 es
precision highp float;
in vec2 v_UV;
in vec4 v_Color;
in float v_Outline;
uniform sampler2D _MainTex;
uniform vec4 _AtlasSize;
uniform vec4 _OutlineColor;
uniform float _Spread;
out vec4 fragColor;
void main()
{
    vec2 uv = v_UV / max(_AtlasSize.xy, vec2(1.0));
    float distance = (texture(_MainTex, uv).r * 255.0 - 128.0) / 127.0 * _Spread;
    float perPixel = max(fwidth(distance), 1e-4);
    float fill = clamp(distance / perPixel + 0.5, 0.0, 1.0);
    vec4 inner = vec4(v_Color.rgb, v_Color.a * fill);
    if(v_Outline <= 0.0) {
        fragColor = inner;
        return;
    }
    float band = clamp((distance + v_Outline) / perPixel + 0.5, 0.0, 1.0);
    float outerAlpha = _OutlineColor.a * v_Color.a * band;
    float alpha = inner.a + outerAlpha * (1.0 - inner.a);
    vec3 rgb = alpha > 0.0 ? (v_Color.rgb * inner.a + _OutlineColor.rgb * outerAlpha * (1.0 - inner.a)) / alpha : vec3(0.0);
    fragColor = vec4(rgb, alpha);
}
)";

// Double-sided, so quads mirrored by a negative scale or seen from behind still show.
std::shared_ptr<Material> MakeMaterial(std::shared_ptr<Shader> shader, const char* name) {
    auto material = std::make_shared<Material>(std::move(shader), name);
    material->SetBlendMode(Material::BlendMode::ALPHA);
    material->doubleSided = true;
    return material;
}

using Property = Shader::Property;
using Type = Shader::Property::Type;

}  // namespace

GlyphAtlas& UiResources::Atlas() {
    static GlyphAtlas atlas;
    return atlas;
}

// The pointer stays the same when the atlas grows, so holders need not fetch it again.
std::shared_ptr<Texture> UiResources::AtlasTexture() {
    static const std::shared_ptr<AtlasTextureImpl> texture = std::make_shared<AtlasTextureImpl>();
    return texture;
}

void UiResources::SyncAtlas() {
    // The downcast holds because AtlasTexture creates no other type.
    static_cast<AtlasTextureImpl&>(*AtlasTexture()).CopyFrom(Atlas());
}

std::shared_ptr<Material> UiResources::ImageMaterial() {
    static const std::shared_ptr<Material> material = MakeMaterial(
        std::make_shared<Shader>("UI", uiVertex, imageFragment,
                                 std::vector<Property>{{"_MainTex", Type::TEXTURE, 0.0f, glm::vec4(0.0f),
                                                        Shader::TextureDefault::WHITE}}),
        "UI");
    return material;
}

// On the glyph edge the distance is 0 and fill is 0.5; with an outline width of 2, band reaches
// 0.5 at distance -2. Outline widths must stay below `_Spread`, as the field stores no greater
// distances. `_AtlasSize` has to be set to the real size before drawing, because the vertices
// carry texel positions. The black default texture reads as far outside a glyph, where white would
// fill the quad.
std::shared_ptr<Material> UiResources::TextMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto made = MakeMaterial(
            std::make_shared<Shader>(
                "UI Text", uiVertex, textFragment,
                std::vector<Property>{
                    {"_MainTex", Type::TEXTURE, 0.0f, glm::vec4(0.0f), Shader::TextureDefault::BLACK},
                    {"_AtlasSize", Type::VECTOR, 0.0f, glm::vec4(1.0f), Shader::TextureDefault::WHITE},
                    {"_OutlineColor", Type::VECTOR, 0.0f, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f),
                     Shader::TextureDefault::WHITE},
                    {"_Spread", Type::FLOAT, float(GlyphRaster::spread), glm::vec4(0.0f),
                     Shader::TextureDefault::WHITE}}),
            "UI Text");
        made->SetFloat("_Spread", float(GlyphRaster::spread));
        return made;
    }();
    return material;
}

}  // namespace gs
