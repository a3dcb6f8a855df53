/*
 * Compiles and links GLSL sources when Use is first called in a graphics context, and keeps the
 * program, its uniform locations and whether it failed for that context's generation. When the
 * generation changes, Use drops all three and builds again from the sources held on the CPU.
 * WithKeywords hands out child shaders with extra defines, each with a program and locations of
 * its own, so Use and UniformLocation must be called on the variant that draws.
 */
#include "platform/render/Shader.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/VertexAttributes.h"

namespace gs {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in this length, so 1 means an empty message.
    if (length <= 1) return "(no message)";
    std::string text(static_cast<size_t>(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

// Returns a shader object that the caller must delete, or 0 with the driver's message in `error`;
// a failed object is deleted here.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The source with `defines` put right after its #version line.
std::string WithDefines(const std::string& source, const std::string& defines) {
    // GLSL ES wants #version ahead of other code, so the defines cannot simply be prepended. A
    // source without a newline comes back unchanged.
    const size_t line = source.find('\n');
    if (line == std::string::npos || defines.empty()) return source;
    return source.substr(0, line + 1) + defines + source.substr(line + 1);
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::vector<Property> properties, unsigned keywords)
    : name(std::move(name)),
      vertexSource(std::move(vertexSource)),
      fragmentSource(std::move(fragmentSource)),
      properties(std::move(properties)),
      keywords(keywords) {}

// Bits the shader does not know are masked off first: with `keywords` 2, a request for 3 yields
// variant 2. Variants are built with no keywords, so calling this on one returns that variant
// itself. The reference stays good while this shader lives, since the map owns its variants
// through unique_ptr and none is removed.
Shader& Shader::WithKeywords(unsigned wanted) {
    wanted &= keywords;
    if (!wanted) return *this;
    std::unique_ptr<Shader>& variant = variants[wanted];
    if (!variant) {
        std::string defines;
        if (wanted & BUMP_MAP) defines += "#define GS_BUMP_MAP 1\n";
        if (wanted & POINT_LIGHTS) defines += "#define GS_POINT_LIGHTS 1\n";
        variant = std::make_unique<Shader>(name, WithDefines(vertexSource, defines),
                                           WithDefines(fragmentSource, defines), properties);
    }
    return *variant;
}

Shader::~Shader() {
    // A program from an earlier generation is left alone, as the same number may now name another
    // object.
    if (program && GraphicsContext::Current() && programGeneration == GraphicsContext::Generation())
        glDeleteProgram(program);
}

const Shader::Property* Shader::FindProperty(const std::string& propertyName) const {
    for (const auto& property : properties)
        if (property.name == propertyName) return &property;
    return nullptr;
}

bool Shader::IsReady() const {
    return program && GraphicsContext::Current() && programGeneration == GraphicsContext::Generation();
}

bool Shader::Use() {
    if (!GraphicsContext::Current()) return false;
    // One build is tried per generation: `failed` remembers a failure, so a broken shader is not
    // compiled and logged again at every draw. The cached locations go too, as they hold only for
    // the program they were queried from.
    if (programGeneration != GraphicsContext::Generation()) {
        program = 0;
        failed = false;
        locations.clear();
        programGeneration = GraphicsContext::Generation();
        if (!Build()) {
            failed = true;
            return false;
        }
    }
    if (failed) return false;
    glUseProgram(program);
    return true;
}

int Shader::UniformLocation(const std::string& uniform) {
    if (!program) return -1;
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    int location = glGetUniformLocation(program, uniform.c_str());
    // A missing uniform is cached as -1 too, which saves asking the driver again; glUniform calls
    // ignore that location.
    locations.emplace(uniform, location);
    return location;
}

// Only texture properties are counted: for _Color (vector), _MainTex and _BumpMap (textures),
// _MainTex gets unit 0 and _BumpMap unit 1. Build stores these numbers in the samplers, so
// textures must be bound to the same units.
int Shader::TextureUnit(const std::string& propertyName) const {
    int unit = 0;
    for (const auto& property : properties)
        if (property.type == Property::Type::TEXTURE) {
            if (property.name == propertyName) return unit;
            ++unit;
        }
    return -1;
}

bool Shader::Build() {
    std::string error;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) {
        errorLog = error;
        Log::Error("Shader: " + name + ": vertex shader does not compile: " + error);
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        errorLog = error;
        glDeleteShader(vertex);
        Log::Error("Shader: " + name + ": fragment shader does not compile: " + error);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    // Attribute slots take effect at link time, so they are set before glLinkProgram.
    glBindAttribLocation(linked, VertexAttributes::POSITION, "a_Position");
    glBindAttribLocation(linked, VertexAttributes::NORMAL, "a_Normal");
    glBindAttribLocation(linked, VertexAttributes::UV, "a_UV");
    glBindAttribLocation(linked, VertexAttributes::COLOR, "a_Color");
    glLinkProgram(linked);
    // Shaders still attached are only marked for deletion and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        errorLog = InfoLog(linked, true);
        glDeleteProgram(linked);
        Log::Error("Shader: " + name + ": program does not link: " + errorLog);
        return false;
    }
    errorLog.clear();
    program = linked;
    // Samplers keep their unit for the program's life.
    glUseProgram(program);
    for (const auto& property : properties)
        if (property.type == Property::Type::TEXTURE) {
            // UniformLocation needs `program` to be set, and glUniform1i writes to the program in
            // use, hence the two steps above. A sampler the linker dropped as unused gives -1 and
            // is skipped.
            int location = UniformLocation(property.name);
            if (location >= 0) glUniform1i(location, TextureUnit(property.name));
        }
    return GraphicsContext::CheckErrors(("shader " + name).c_str());
}

}  // namespace gs
