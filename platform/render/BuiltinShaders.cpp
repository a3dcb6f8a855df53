// Sources of the built-in shaders (Shader::Standard, Shader::Unlit, Shader::Line).

#include "platform/render/Shader.h"

namespace gs {

namespace {

using Property = Shader::Property;
using Type = Shader::Property::Type;

// Vertex stage shared by the unlit and line shaders. GLSL wants the version line before anything
// else, so it follows the opening of the raw string directly. The texture coordinates are scaled
// by the first two parts of _MainTex_ST and shifted by the last two: (0.5, 0.5) with (2, 2, 0.25,
// 0) becomes (1.25, 1.0). The world position is worked out once and serves both v_WorldPosition
// and the projection.
const char* const commonVertex = R"(#version 300 es
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;
uniform mat4 gs_Model;
uniform mat4 gs_ViewProjection;
uniform mat3 gs_NormalMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main()
{
    vec4 world = gs_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = gs_NormalMatrix * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = gs_ViewProjection * world;
}
)";

// The standard vertex stage also sums the ambient and the directional lights
// for both faces of the surface: on our flat-faced models that is what the
// fragment stage would get, at a small part of the cost.
const char* const standardVertex = R"(#version 300 es
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;
uniform mat4 gs_Model;
uniform mat4 gs_ViewProjection;
uniform mat3 gs_NormalMatrix;
uniform vec4 _MainTex_ST;
uniform vec4 gs_Ambient;
uniform int gs_DirectionalCount;
uniform vec4 gs_LightPosition[8];
uniform vec4 gs_LightColor[8];
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_LightFront;
out vec3 v_LightBack;
void main()
{
    vec4 world = gs_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = gs_NormalMatrix * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    vec3 normal = normalize(v_Normal);
    v_LightFront = gs_Ambient.rgb;
    v_LightBack = gs_Ambient.rgb;
    for(int i = 0; i < 8; ++i) {
        if(i >= gs_DirectionalCount)
            break;
        float facing = dot(normal, gs_LightPosition[i].xyz);
        v_LightFront += gs_LightColor[i].rgb * max(facing, 0.0);
        v_LightBack += gs_LightColor[i].rgb * max(-facing, 0.0);
    }
    gl_Position = gs_ViewProjection * world;
}
)";

// Multiplies the surface colour by the light reaching the side that is seen. Directional lights
// must fill the first gs_DirectionalCount places of the light arrays: without a normal map the
// vertex stage has already summed those, and Lights starts after them so that none counts twice.
// With a normal map, Lights runs from 0 over all of them, whether or not GS_POINT_LIGHTS is
// defined. A w of 0 marks a directional light, whose xyz points towards the light. Other lights
// fade with the square of the remaining range: at distance 5 of range 10, 0.5 * 0.5 leaves a
// quarter.
const char* const standardFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _BumpMap;
uniform float _cutoff;
uniform vec4 gs_Ambient;
uniform int gs_LightCount;
uniform int gs_DirectionalCount;
uniform vec4 gs_LightPosition[8];
uniform vec4 gs_LightColor[8];
uniform float gs_LightRange[8];
in vec3 v_LightFront;
in vec3 v_LightBack;
out vec4 fragColor;

#if defined(GS_BUMP_MAP)
// Tilts the surface normal by the normal map, with the tangent frame taken
// from the screen-space derivatives of position and texture coordinates.
// Front faces wind clockwise in our left-handed world, so the cross product of
// the screen derivatives points away from the viewer: the solved axes come out
// reversed and are turned round.
vec3 BumpedNormal(vec3 normal)
{
    vec3 dp1 = dFdx(v_WorldPosition);
    vec3 dp2 = dFdy(v_WorldPosition);
    vec2 duv1 = dFdx(v_UV);
    vec2 duv2 = dFdy(v_UV);
    vec3 dp2perp = cross(dp2, normal);
    vec3 dp1perp = cross(normal, dp1);
    vec3 tangent = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 bitangent = dp2perp * duv1.y + dp1perp * duv2.y;
    float size = max(dot(tangent, tangent), dot(bitangent, bitangent));
    if(size < 1e-20)
        return normal;
    float scale = -inversesqrt(size);
    vec3 mapped = texture(_BumpMap, v_UV).xyz * 2.0 - 1.0;
    return normalize(mat3(tangent * scale, bitangent * scale, normal) * mapped);
}
#endif

#if defined(GS_BUMP_MAP) || defined(GS_POINT_LIGHTS)
// The light of lights first..last-1 on a surface with that normal.
vec3 Lights(vec3 normal, int first, int last)
{
    vec3 light = vec3(0.0);
    for(int i = 0; i < 8; ++i) {
        if(i >= last)
            break;
        if(i < first)
            continue;
        vec3 toLight;
        float attenuation = 1.0;
        if(gs_LightPosition[i].w == 0.0)
            toLight = gs_LightPosition[i].xyz;
        else {
            vec3 offset = gs_LightPosition[i].xyz - v_WorldPosition;
            float distance = length(offset);
            toLight = offset / max(distance, 1e-6);
            float falloff = clamp(1.0 - distance / max(gs_LightRange[i], 1e-6), 0.0, 1.0);
            attenuation = falloff * falloff;
        }
        light += gs_LightColor[i].rgb * (max(dot(normal, toLight), 0.0) * attenuation);
    }
    return light;
}
#endif

void main()
{
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    if(albedo.a < _cutoff)
        discard;
#if defined(GS_BUMP_MAP)
    // A normal map changes the normal pixel by pixel: every light is worked out here.
    vec3 normal = normalize(v_Normal);
    if(!gl_FrontFacing)
        normal = -normal;
    vec3 light = gs_Ambient.rgb + Lights(BumpedNormal(normal), 0, gs_LightCount);
#else
    // The vertex stage has summed the ambient and the directional lights.
    vec3 light = gl_FrontFacing ? v_LightFront : v_LightBack;
#if defined(GS_POINT_LIGHTS)
    // Point lights vary over a face.
    vec3 normal = normalize(v_Normal);
    if(!gl_FrontFacing)
        normal = -normal;
    light += Lights(normal, gs_DirectionalCount, gs_LightCount);
#endif
#endif
    fragColor = vec4(albedo.rgb * light, albedo.a);
}
)";

// Texture times _Color, with no light and no vertex colour; v_Color from the vertex stage is
// simply not read. The cutoff test is strict, so an alpha equal to _cutoff is kept, and at a
// cutoff of 0 a fully transparent pixel is still written. Discarded pixels write no depth either.
const char* const unlitFragment = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _cutoff;
out vec4 fragColor;
void main()
{
    vec4 color = texture(_MainTex, v_UV) * _Color;
    if(color.a < _cutoff)
        discard;
    fragColor = color;
}
)";

// The unlit stage with the vertex colour multiplied in, so that colour and alpha can change from
// vertex to vertex along one mesh. The cutoff is tested after that product, which means a vertex
// alpha that fades out can also cause a discard: 0.5 from the texture and 0.4 from the vertex give
// 0.2.
const char* const lineFragment = R"(#version 300 es
precision highp float;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _cutoff;
out vec4 fragColor;
void main()
{
    vec4 color = texture(_MainTex, v_UV) * _Color * v_Color;
    if(color.a < _cutoff)
        discard;
    fragColor = color;
}
)";

// All ones is neutral in the product with the texture, so this value leaves the texture's colours
// and alpha as they are.
Property ColorProperty() {
    return {"_Color", Type::VECTOR, 0.0f, glm::vec4(1.0f), Shader::TextureDefault::WHITE};
}

// White is the neutral texture: sampled as all ones, it leaves _Color to decide the result alone.
Property MainTexProperty() {
    return {"_MainTex", Type::TEXTURE, 0.0f, glm::vec4(0.0f), Shader::TextureDefault::WHITE};
}

// At 0 the test in the fragment stages keeps ordinary alphas, since none of them is below 0;
// cut-out surfaces need a higher value.
Property CutoffProperty() {
    return {"_cutoff", Type::FLOAT, 0.0f, glm::vec4(0.0f), Shader::TextureDefault::WHITE};
}

}  // namespace

// Made on the first call and then shared: later calls return the same object, and the static
// pointer keeps it alive when no caller holds it. A change made to the shader through one pointer
// is therefore seen by all its users. This is the one built-in shader that passes feature flags,
// because its fragment source is the one with conditional parts.
std::shared_ptr<Shader> Shader::Standard() {
    static auto shader = std::make_shared<Shader>(
        "Standard", standardVertex, standardFragment,
        std::vector<Property>{ColorProperty(),
                              MainTexProperty(),
                              CutoffProperty(),
                              {"_BumpMap", Type::TEXTURE, 0.0f, glm::vec4(0.0f), TextureDefault::BUMP}},
        Shader::BUMP_MAP | Shader::POINT_LIGHTS);
    return shader;
}

// Shared in the same way as Standard. The property list has to cover the uniforms that
// unlitFragment reads for its colour: _Color, _MainTex and _cutoff.
std::shared_ptr<Shader> Shader::Unlit() {
    static auto shader =
        std::make_shared<Shader>("Unlit", commonVertex, unlitFragment,
                                 std::vector<Property>{ColorProperty(), MainTexProperty(), CutoffProperty()});
    return shader;
}

// Differs from Unlit in the fragment stage alone; the vertex colours it needs already come out of
// commonVertex.
std::shared_ptr<Shader> Shader::Line() {
    static auto shader =
        std::make_shared<Shader>("Line", commonVertex, lineFragment,
                                 std::vector<Property>{ColorProperty(), MainTexProperty(), CutoffProperty()});
    return shader;
}

}  // namespace gs
