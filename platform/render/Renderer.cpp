/*
 * Turns a camera's RenderList into ordered GL draw calls. Render binds and clears the target,
 * queues what the layer mask and frustum let through, merging additive lines and particles on the
 * way, then sorts the queue and draws it. Mesh entries go straight to DrawWith, while canvas hooks
 * come back through Draw, which works only while Render holds the camera and list pointers.
 * DrawWith chooses the lights and shader variant for one item, sets state and uniforms, then
 * draws. A graphics context must be current.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Log.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace gs {

namespace {

// One queued draw: an item, or a canvas hook (item.mesh empty, canvas set).
struct Entry {
    DrawItem item;
    const RenderList::Canvas* canvas = nullptr;
    int queue = 0;
    // From the camera to the centre of the world bounds, or to a canvas's position; the sort key
    // within a queue.
    float distance = 0.0f;
    bool twoSided = false;
};

std::shared_ptr<Texture> DefaultTexture(Shader::TextureDefault kind) {
    switch (kind) {
        case Shader::TextureDefault::BLACK:
            return Texture::Black();
        case Shader::TextureDefault::BUMP:
            return Texture::FlatNormal();
        case Shader::TextureDefault::WHITE:
            break;
    }
    return Texture::White();
}

// The six planes of a view-projection's frustum, normals pointing inwards.
struct Frustum {
    // Each is (normal, w), with a point p inside when dot(normal, p) + w is not negative.
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        glm::vec4 rows[4];
        // glm stores columns, so a row is picked out of all four. Clip space keeps -w <= x <= w,
        // hence the sum and the difference of the last row and each axis row. The planes stay
        // unnormalised, since only the sign of the distance is used.
        for (int i = 0; i < 4; ++i) rows[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = rows[3] + rows[i];
            planes[2 * i + 1] = rows[3] - rows[i];
        }
    }

    // False only when the box lies wholly outside one of the planes.
    bool MayContain(const Bounds& box) const {
        for (const auto& plane : planes) {
            glm::vec3 normal(plane);
            // The furthest the box stretches along the normal. With normal (1, 0, 0), w 1 and
            // extents 1, a centre at x = -3 gives -3 + 1 + 1 = -1 and is rejected; one at x = -2
            // gives 0 and stays.
            float reach = glm::dot(glm::abs(normal), box.extents);
            if (glm::dot(normal, box.center) + plane.w + reach < 0.0f) return false;
        }
        return true;
    }
};

void ApplyState(const Material& material, bool twoSided, bool mirrored) {
    switch (material.GetBlendMode()) {
        case Material::BlendMode::OPAQUE:
            glDisable(GL_BLEND);
            break;
        case Material::BlendMode::ALPHA:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5
            // gives 0.5 + 0.5 x 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Material::BlendMode::ADDITIVE:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent surfaces are still tested against the depth buffer but do not write to it, so
    // they cannot hide what is drawn after them.
    glDepthMask(material.IsTransparent() ? GL_FALSE : GL_TRUE);
    if (twoSided || material.doubleSided)
        glDisable(GL_CULL_FACE);
    else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Our front faces wind clockwise on screen, unless a mirroring
        // placement has turned them round.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
}

}  // namespace

void Renderer::Render(const Camera& renderCamera, const RenderList& renderList) {
    GraphicsContext* context = GraphicsContext::Current();
    if (!context) {
        Log::Error("Renderer: no graphics context");
        return;
    }
    if (renderCamera.targetTexture) {
        if (!renderCamera.targetTexture->BindAsTarget()) return;
    } else
        context->BindScreen();

    if (renderCamera.clearFlags != Camera::ClearFlags::NOTHING) {
        // glClear obeys the depth mask, so with writes left off the depth buffer would keep its
        // old contents.
        glDepthMask(GL_TRUE);
        GLbitfield mask = GL_DEPTH_BUFFER_BIT;
        if (renderCamera.clearFlags == Camera::ClearFlags::COLOR) {
            const glm::vec4& color = renderCamera.backgroundColor;
            glClearColor(color.r, color.g, color.b, color.a);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        glClear(mask);
    }

    // Set only after the early returns above and cleared at the end: DrawWith reads both, and Draw
    // takes a non-null camera as the sign that a render is running.
    camera = &renderCamera;
    list = &renderList;
    viewProjection = renderCamera.ViewProjectionMatrix();
    ++statistics.cameras;

    // Gather what this camera sees.
    std::vector<Entry> entries;
    entries.reserve(renderList.items.size() + renderList.lines.size() + renderList.particles.size() +
                    renderList.canvases.size());
    Frustum frustum(viewProjection);
    auto queue = [&](const DrawItem& item, bool twoSided) {
        if (!item.mesh || !item.material || !renderCamera.RendersLayer(item.layer)) return;
        // What lies wholly outside the view is not drawn.
        Bounds bounds = item.mesh->GetBounds().Transformed(item.world);
        if (!frustum.MayContain(bounds)) return;
        Entry entry;
        entry.item = item;
        entry.queue = item.material->renderQueue;
        entry.distance = glm::length(bounds.center - renderCamera.position);
        entry.twoSided = twoSided;
        entries.push_back(entry);
    };
    for (const auto& item : renderList.items) queue(item, false);
    // Lines and particles whose material adds its light add up the same in any
    // order: those sharing a material and a layer are drawn as one mesh.
    usedGlows = 0;
    // Sends a mesh to the queue by itself or, when its material is additive and transparent,
    // appends it to the group for that material and layer.
    auto glowOrQueue = [&](Mesh& mesh, Material* material, int layer) {
        DrawItem item;
        item.mesh = &mesh;
        item.material = material;
        item.layer = layer;
        if (material->GetBlendMode() != Material::BlendMode::ADDITIVE || !material->IsTransparent()) {
            queue(item, true);
            return;
        }
        Glow* glow = nullptr;
        for (size_t i = 0; i < usedGlows && !glow; ++i)
            if (glows[i]->material == material && glows[i]->layer == layer) glow = glows[i].get();
        if (!glow) {
            // Slots past usedGlows are left from earlier calls and are reused with their buffers;
            // a new one is made only when all are taken.
            if (usedGlows == glows.size()) glows.push_back(std::make_unique<Glow>());
            glow = glows[usedGlows++].get();
            glow->material = material;
            glow->layer = layer;
            glow->vertices.clear();
            glow->uvs.clear();
            glow->colors.clear();
            glow->triangles.clear();
        }
        // Triangle indices count from the mesh's own first vertex, so they are shifted by what the
        // group already holds: with 8 vertices there, index 2 becomes 10.
        const uint32_t base = static_cast<uint32_t>(glow->vertices.size());
        const size_t count = mesh.VertexCount();
        glow->vertices.insert(glow->vertices.end(), mesh.Vertices().begin(), mesh.Vertices().end());
        // UVs and colours must stay as long as the vertices. A mesh without a full set gets zero
        // UVs or white, filled up to the new vertex count.
        if (mesh.UVs().size() == count)
            glow->uvs.insert(glow->uvs.end(), mesh.UVs().begin(), mesh.UVs().end());
        else
            glow->uvs.resize(glow->vertices.size(), glm::vec2(0.0f));
        if (mesh.Colors().size() == count)
            glow->colors.insert(glow->colors.end(), mesh.Colors().begin(), mesh.Colors().end());
        else
            glow->colors.resize(glow->vertices.size(), glm::vec4(1.0f));
        for (uint32_t index : mesh.Triangles()) glow->triangles.push_back(base + index);
    };
    for (LineRenderer* line : renderList.lines)
        if (line && line->enabled && line->material && renderCamera.RendersLayer(line->layer))
            glowOrQueue(line->BuildMesh(renderCamera.position), line->material.get(), line->layer);
    for (ParticleSystem* system : renderList.particles)
        if (system && system->material && !system->Particles().empty() &&
            renderCamera.RendersLayer(system->layer))
            glowOrQueue(system->BuildMesh(renderCamera.position, renderCamera.Right(), renderCamera.Up()),
                        system->material.get(), system->layer);
    // Groups are queued only once complete, and each is culled and sorted as a single item by the
    // bounds of its merged mesh.
    for (size_t i = 0; i < usedGlows; ++i) {
        Glow& glow = *glows[i];
        glow.mesh.Clear();
        glow.mesh.SetVertices(glow.vertices);
        glow.mesh.SetUVs(glow.uvs);
        glow.mesh.SetColors(glow.colors);
        glow.mesh.SetTriangles(glow.triangles);
        DrawItem item;
        item.mesh = &glow.mesh;
        item.material = glow.material;
        item.layer = glow.layer;
        queue(item, true);
    }
    // Canvases are checked against the layer mask but not the frustum. The entry points into
    // renderList, so the canvases must not move until the drawing is done.
    for (const auto& canvas : renderList.canvases)
        if (canvas.draw && renderCamera.RendersLayer(canvas.layer)) {
            Entry entry;
            entry.canvas = &canvas;
            entry.queue = canvas.queue;
            entry.distance = glm::length(canvas.position - renderCamera.position);
            entries.push_back(entry);
        }

    // With opaque items of one queue at 5 and 9 units, the one at 5 goes first; in queue 3000 the
    // one at 9 does. Equal keys keep the order they were queued in.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= Material::TRANSPARENT_QUEUE) return a.distance > b.distance;
        return a.distance < b.distance;
    });

    for (const auto& entry : entries) {
        if (entry.canvas)
            entry.canvas->draw(renderCamera, *this);
        else
            DrawWith(entry.item, entry.twoSided);
    }

    // Unbinding keeps later index buffer bindings out of the last mesh's vertex array, and depth
    // writing is turned back on after transparent draws.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    GraphicsContext::CheckErrors("Renderer::Render");
    camera = nullptr;
    list = nullptr;
    context->BindScreen();
}

// Skips the layer mask, culling and sorting that Render applies to queued items, so a hook's draws
// happen in the order it makes them.
bool Renderer::Draw(const DrawItem& item, bool twoSided) {
    if (!camera) {
        Log::Error("Renderer: Draw called outside Render");
        return false;
    }
    return DrawWith(item, twoSided);
}

// Does the drawing for both Render and Draw. Every failure, a submesh that yields no triangles
// included, returns false and leaves the statistics untouched, though GL state may already have
// changed by then.
bool Renderer::DrawWith(const DrawItem& item, bool twoSided) {
    if (!item.mesh || !item.material) return false;
    Material& material = *item.material;
    Shader* base = material.GetShader().get();
    if (!base) return false;
    const MaterialPropertyBlock* block = item.properties;

    // Lights that reach the item's layer: directional ones first, then the
    // point lights nearest to the item that can reach it.
    glm::vec4 positions[Shader::MAX_LIGHTS];
    glm::vec4 colors[Shader::MAX_LIGHTS];
    float ranges[Shader::MAX_LIGHTS];
    int count = 0;
    auto add = [&](const Light& light) {
        // Directional lights carry their negated direction with w 0, point lights their position
        // with w 1.
        if (light.type == Light::Type::DIRECTIONAL)
            positions[count] = glm::vec4(-light.Direction(), 0.0f);
        else
            positions[count] = glm::vec4(light.position, 1.0f);
        colors[count] = glm::vec4(glm::vec3(light.color) * light.intensity, 1.0f);
        ranges[count] = light.range;
        ++count;
    };
    auto reaches = [&](const Light& light) {
        // The range check comes before the shift, which is undefined for a negative or too large
        // count. Layer 3 under mask 8 passes, as 8 >> 3 is 1.
        return light.enabled && item.layer >= 0 && item.layer < 32 &&
               ((light.cullingMask >> item.layer) & 1u);
    };
    for (const auto& light : list->lights)
        if (count < Shader::MAX_LIGHTS && light.type == Light::Type::DIRECTIONAL && reaches(light))
            add(light);
    // Splits the arrays: entries below this index are directional, the rest up to count are point
    // lights.
    const int directional = count;
    bool anyPoint = false;
    for (const auto& light : list->lights)
        anyPoint = anyPoint || (light.type == Light::Type::POINT && reaches(light));
    if (anyPoint && count < Shader::MAX_LIGHTS) {
        Bounds bounds = item.mesh->GetBounds().Transformed(item.world);
        // Radius of a sphere around the box. A light of range 10 at distance 12 is kept for radius
        // 3 (9 < 10) and dropped for radius 1 (11).
        float radius = glm::length(bounds.extents);
        nearLights.clear();
        for (const auto& light : list->lights)
            if (light.type == Light::Type::POINT && reaches(light)) {
                float distance = glm::length(light.position - bounds.center);
                if (distance - radius < light.range) nearLights.push_back({distance, &light});
            }
        std::stable_sort(nearLights.begin(), nearLights.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& near : nearLights)
            if (count < Shader::MAX_LIGHTS) add(*near.second);
    }

    // The variant of the shader for what this draw has.
    unsigned keywords = 0;
    // A block that holds the texture name decides alone, so an empty texture there turns the bump
    // map off even when the material has one.
    if (block && block->HasTexture("_BumpMap") ? bool(block->GetTexture("_BumpMap"))
                                               : bool(material.GetTexture("_BumpMap")))
        keywords |= Shader::BUMP_MAP;
    if (count > directional) keywords |= Shader::POINT_LIGHTS;
    Shader* shader = &base->WithKeywords(keywords);
    // glUniform calls act on the program in use, so this comes before any of them.
    if (!shader->Use()) return false;
    if (!item.mesh->Bind()) return false;
    // A negative determinant means the placement mirrors, as a scale of (-1, 1, 1) does with -1,
    // and so flips the winding.
    ApplyState(material, twoSided, glm::determinant(glm::mat3(item.world)) < 0.0f);

    // Placement and camera.
    auto setMatrix4 = [&](const char* name, const glm::mat4& value) {
        // A negative location means the chosen variant has no such active uniform, and the value
        // is skipped.
        int location = shader->UniformLocation(name);
        if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
    };
    setMatrix4("gs_Model", item.world);
    setMatrix4("gs_ViewProjection", viewProjection);
    int location = shader->UniformLocation("gs_NormalMatrix");
    if (location >= 0) {
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale:
        // scaling by (2, 1, 1) scales normals by (0.5, 1, 1).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.world)));
        glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    location = shader->UniformLocation("gs_CameraPosition");
    if (location >= 0) glUniform3fv(location, 1, glm::value_ptr(camera->position));
    if ((location = shader->UniformLocation("gs_LightCount")) >= 0) glUniform1i(location, count);
    if ((location = shader->UniformLocation("gs_DirectionalCount")) >= 0) glUniform1i(location, directional);
    if (count) {
        if ((location = shader->UniformLocation("gs_LightPosition")) >= 0)
            glUniform4fv(location, count, glm::value_ptr(positions[0]));
        if ((location = shader->UniformLocation("gs_LightColor")) >= 0)
            glUniform4fv(location, count, glm::value_ptr(colors[0]));
        if ((location = shader->UniformLocation("gs_LightRange")) >= 0) glUniform1fv(location, count, ranges);
    }
    location = shader->UniformLocation("gs_Ambient");
    if (location >= 0) glUniform4fv(location, 1, glm::value_ptr(list->ambient));

    // Every declared property, so no value of an earlier draw lingers: the
    // property block's value, else the material's, else the shader's default.
    for (const auto& property : shader->Properties()) {
        const std::string& name = property.name;
        switch (property.type) {
            case Shader::Property::Type::FLOAT: {
                float value = block && block->HasFloat(name) ? block->GetFloat(name)
                                                             : material.GetFloat(name, property.defaultFloat);
                if ((location = shader->UniformLocation(name)) >= 0) glUniform1f(location, value);
                break;
            }
            case Shader::Property::Type::VECTOR: {
                glm::vec4 value = block && block->HasVector(name)
                                      ? block->GetVector(name)
                                      : material.GetVector(name, property.defaultVector);
                if ((location = shader->UniformLocation(name)) >= 0)
                    glUniform4fv(location, 1, glm::value_ptr(value));
                break;
            }
            case Shader::Property::Type::TEXTURE: {
                std::shared_ptr<Texture> texture =
                    block && block->HasTexture(name) ? block->GetTexture(name) : material.GetTexture(name);
                if (!texture) texture = DefaultTexture(property.defaultTexture);
                // A camera must not read the texture it is drawing into.
                if (texture.get() == camera->targetTexture.get())
                    texture = DefaultTexture(property.defaultTexture);
                texture->Bind(shader->TextureUnit(name));
                glm::vec4 transform = block && block->HasTextureTransform(name)
                                          ? block->GetTextureTransform(name)
                                          : material.GetTextureTransform(name);
                // The transform's uniform is named after the property, as _BumpMap_ST for
                // _BumpMap.
                if ((location = shader->UniformLocation(name + "_ST")) >= 0)
                    glUniform4fv(location, 1, glm::value_ptr(transform));
                break;
            }
        }
    }

    size_t triangles = item.mesh->DrawSubmesh(item.submesh);
    if (!triangles) return false;
    ++statistics.drawCalls;
    statistics.triangles += triangles;
    return true;
}

}  // namespace gs
