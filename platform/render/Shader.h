#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

namespace gs {

// A GLSL ES 3.00 program with the list of named properties that materials set
// on it ("_Color", "_MainTex", "_cutoff", ...). The program is compiled into
// the current context when first bound; compile and link failures are logged
// with the driver's message and the shader's name, and the shader then draws
// nothing.
//
// Besides its properties a shader may read the uniforms the renderer sets on
// every draw: gs_Model, gs_ViewProjection, gs_NormalMatrix, gs_CameraPosition,
// gs_Ambient, gs_LightCount, gs_LightPosition[], gs_LightColor[] and
// gs_LightRange[] (see Renderer). Vertex inputs are bound to the slots of
// VertexAttributes: a_Position, a_Normal, a_UV, a_Color.
class Shader {
public:
    // What a texture property reads when nothing is assigned to it.
    enum class TextureDefault { WHITE, BLACK, BUMP };

    struct Property {
        enum class Type { FLOAT, VECTOR, TEXTURE };

        std::string name;
        Type type = Type::FLOAT;
        float defaultFloat = 0.0f;
        glm::vec4 defaultVector{0.0f};
        TextureDefault defaultTexture = TextureDefault::WHITE;
    };

    // Lights one draw can receive.
    static constexpr int MAX_LIGHTS = 8;

    // Keywords a shader can be compiled with, each defining its macro in both
    // stages: GS_BUMP_MAP when the draw has a normal map, GS_POINT_LIGHTS when
    // point lights reach it. The renderer picks them per draw, so a draw never
    // pays for what it does not use (a software rasteriser runs both sides of a
    // branch on a uniform).
    enum Keyword : unsigned { BUMP_MAP = 1, POINT_LIGHTS = 2 };

    // `keywords`: the keywords the sources know (a mask of Keyword).
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           std::vector<Property> properties, unsigned keywords = 0);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The built-in shaders. "Standard": lit by directional and point lights,
    // `_Color` x `_MainTex` (with offset and scale) x vertex colour, alpha test
    // against `_cutoff`, optional normal map `_BumpMap`. "Unlit": `_Color` x
    // `_MainTex`, for opaque or transparent materials. "Line": `_Color` x
    // `_MainTex` x vertex colour, for line renderers and particles.
    static std::shared_ptr<Shader> Standard();
    static std::shared_ptr<Shader> Unlit();
    static std::shared_ptr<Shader> Line();

    const std::string& Name() const { return name; }
    const std::vector<Property>& Properties() const { return properties; }
    // The declared property of that name, or nullptr.
    const Property* FindProperty(const std::string& propertyName) const;

    // The shader compiled with those of `keywords` that it knows (itself when
    // none); the variants share its name and properties and are made on first use.
    Shader& WithKeywords(unsigned keywords);
    // Compiles (when needed) and makes the program current; false if it failed.
    bool Use();
    // True once compiled and linked in the current context.
    bool IsReady() const;
    // The uniform's location in the program, -1 when it has none.
    int UniformLocation(const std::string& uniform);
    // The texture unit of each texture property, in declaration order.
    int TextureUnit(const std::string& propertyName) const;

    // The compiler's or linker's message of the last failure (empty when none).
    const std::string& ErrorLog() const { return errorLog; }

private:
    bool Build();

    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<Property> properties;
    unsigned keywords = 0;
    std::unordered_map<unsigned, std::unique_ptr<Shader>> variants;

    unsigned program = 0;
    uint64_t programGeneration = 0;
    bool failed = false;
    std::string errorLog;
    std::unordered_map<std::string, int> locations;
};

}  // namespace gs
