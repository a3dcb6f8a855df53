/*
 * Builds the look of the board in code: meshes, painted textures and materials, and from them the
 * templates of tiles, walls, markings, props, lamps and robots. One shared library object holds
 * these meshes and materials and is made on first use. A table pairs each template name with a
 * builder function, and registration runs the table, giving every builder a fresh root to fill.
 * Afterwards the setters change single objects by finding child objects by name and swapping a
 * shared material or setting a per-renderer colour. The child names given by the builders are
 * therefore a contract with the setters.
 */
#include "assets/BoardAssets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "assets/TexturePainter.h"
#include "platform/render/LightComponent.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

// Both colours go into the two indicator materials when the library is made; they are not read
// again when lights are switched.
const glm::vec4 BoardAssets::PUSHER_ACTIVE(0.0f, 1.0f, 0.0f, 1.0f);
const glm::vec4 BoardAssets::PUSHER_INACTIVE(0.0f, 100.0f / 255.0f, 0.0f, 1.0f);

namespace {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;

// Colours of the board.
const Vec4 FLOOR(0.50f, 0.52f, 0.55f, 1.0f);
const Vec4 FLOOR_DARK(0.36f, 0.37f, 0.40f, 1.0f);
const Vec4 FLOOR_LIGHT(0.64f, 0.66f, 0.69f, 1.0f);
const Vec4 BLACK(0.05f, 0.05f, 0.06f, 1.0f);
const Vec4 WHITE(0.96f, 0.96f, 0.94f, 1.0f);
const Vec4 HAZARD(0.98f, 0.78f, 0.10f, 1.0f);
const Vec4 RUBBER(0.16f, 0.16f, 0.17f, 1.0f);
const Vec4 EXPRESS_RUBBER(0.10f, 0.14f, 0.24f, 1.0f);
const Vec4 BELT_ARROW(0.98f, 0.80f, 0.15f, 1.0f);
const Vec4 EXPRESS_ARROW(0.30f, 0.80f, 1.00f, 1.0f);
const Vec4 WALL(0.93f, 0.62f, 0.16f, 1.0f);
const Vec4 STEEL(0.30f, 0.32f, 0.36f, 1.0f);
const Vec4 LASER_RED(1.0f, 0.12f, 0.10f, 1.0f);
const Vec4 SHOP_GREEN(0.12f, 0.55f, 0.42f, 1.0f);
const Vec4 GEAR_RIGHT(0.80f, 0.22f, 0.18f, 1.0f);
const Vec4 GEAR_LEFT(0.20f, 0.62f, 0.26f, 1.0f);
const Vec4 START_BLUE(0.18f, 0.34f, 0.70f, 1.0f);
const Vec4 CHECKPOINT_WHITE(0.96f, 0.96f, 0.94f, 1.0f);
// Sets alpha to zero as well, which is what counts: decals are painted on this ground and the
// cutoff in Decal drops it, so the tile below shows through.
const Vec4 TRANSPARENT(0.0f);

// Collects vertices and triangles of one mesh.
struct MeshMaker {
    // The first three lists grow together in Add, so one index addresses position, normal and
    // texture coordinate of a vertex. The fourth holds three such indices per triangle.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    // Returns the index of the new vertex for use in Triangle. Equal vertices are not merged, so a
    // corner that needs two normals or two texture coordinates is simply added twice.
    uint32_t Add(const Vec3& position, const Vec3& normal, const Vec2& uv) {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // A triangle whose front faces `outward`, as the renderer culls.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
        // The cross product gives the side the corners face in the order passed; if it points away
        // from `outward`, two corners are swapped. The first triangle of FlatQuad already points
        // up and stays, while that of CurvedBelt points down and is turned. Callers therefore need
        // not care about winding, but must pass the right direction.
        Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // The corners must follow each other round the edge, in either sense, because the quad is
    // split along the diagonal from a to c.
    void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    // Moves the lists into the mesh, so the maker is spent afterwards: call this once, last.
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

// A rectangle lying flat at height y, facing up, the texture over all of it
// (U along +X, V along +Z).
std::shared_ptr<Mesh> FlatQuad(float width, float depth, float y, const std::string& name) {
    MeshMaker maker;
    Vec3 up(0.0f, 1.0f, 0.0f);
    // The quad is centred on the origin: a width of 0.8 runs from -0.4 to 0.4 in X. V grows
    // towards +Z, the way models are drawn facing.
    float w = width * 0.5f, d = depth * 0.5f;
    uint32_t a = maker.Add({-w, y, -d}, up, {0.0f, 0.0f});
    uint32_t b = maker.Add({-w, y, d}, up, {0.0f, 1.0f});
    uint32_t c = maker.Add({w, y, d}, up, {1.0f, 1.0f});
    uint32_t e = maker.Add({w, y, -d}, up, {1.0f, 0.0f});
    maker.QuadFace(a, b, c, e, up);
    return maker.Finish(name);
}

// An upright rectangle in the XY plane facing -Z, its left edge on the origin.
std::shared_ptr<Mesh> Banner(float width, float height, const std::string& name) {
    // The origin is on the edge rather than in the middle, so that a flag hangs from its pole.
    // Only the -Z side has a face; a material that is to show from behind must be double-sided.
    MeshMaker maker;
    Vec3 toward(0.0f, 0.0f, -1.0f);
    uint32_t a = maker.Add({0.0f, 0.0f, 0.0f}, toward, {0.0f, 0.0f});
    uint32_t b = maker.Add({0.0f, height, 0.0f}, toward, {0.0f, 1.0f});
    uint32_t c = maker.Add({width, height, 0.0f}, toward, {1.0f, 1.0f});
    uint32_t d = maker.Add({width, 0.0f, 0.0f}, toward, {1.0f, 0.0f});
    maker.QuadFace(a, b, c, d, toward);
    return maker.Finish(name);
}

// The surface of a belt that turns right: a quarter ring around the tile's
// corner (+0.5, -0.5), entering through the back edge and leaving through the
// right one. U runs across the belt from its left edge, V along it at the
// pace of a straight belt (one unit of V per unit along the centre line).
std::shared_ptr<Mesh> CurvedBelt(float halfWidth, float y, const std::string& name) {
    MeshMaker maker;
    Vec3 up(0.0f, 1.0f, 0.0f);
    const Vec2 corner(0.5f, -0.5f);
    const float centre = 0.5f;
    const int steps = 12;
    // For a half width of 0.4 the ring runs from radius 0.1 to 0.9 round the corner. At the back
    // edge that gives X from -0.4 to 0.4, the same span as a straight belt, so the two join. The
    // half width must stay below 0.5, or the inner edge passes the corner.
    float inner = centre - halfWidth, outer = centre + halfWidth;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float angle = t * glm::half_pi<float>();
        // From pointing at -X (the back edge) round to +Z (the right edge).
        Vec2 radial(-std::cos(angle), std::sin(angle));
        // V is the arc length along the centre line: after the full quarter turn 1.571 * 0.5 =
        // 0.785. Taking t instead would squeeze the pattern and make it run at another pace than
        // on straight belts.
        float v = angle * centre;
        Vec2 o = corner + radial * outer;
        Vec2 n = corner + radial * inner;
        maker.Add({o.x, y, o.y}, up, {0.0f, v});
        maker.Add({n.x, y, n.y}, up, {1.0f, v});
    }
    for (int i = 0; i < steps; ++i) {
        // Each step added two vertices, outer then inner, so step i starts at 2 * i. For i = 3 the
        // quad is 6, 7, 9, 8: outer and inner of this step, inner and outer of the next. There are
        // 13 rows for 12 quads, hence the <= in the loop above.
        uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
        maker.QuadFace(a, b, c, d, up);
    }
    return maker.Finish(name);
}

// A toothed wheel lying flat from y = 0 to `height`.
std::shared_ptr<Mesh> GearWheel(int teeth, float outer, float inner, float height) {
    std::vector<Vec2> outline;
    for (int i = 0; i < teeth; ++i) {
        float step = glm::two_pi<float>() / teeth;
        float a = step * i;
        // Four points per tooth, as fractions of its share of the circle. With 12 teeth a share is
        // 30 degrees: the flank rises from 0 to 4.5, the tip lasts to 15, the flank falls until
        // 19.5, and the gap runs to the next tooth. That makes an outline of 48 points.
        for (auto [fraction, radius] :
             {std::pair{0.0f, inner}, {0.15f, outer}, {0.5f, outer}, {0.65f, inner}}) {
            float angle = a + step * fraction;
            outline.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
        }
    }
    std::unique_ptr<Mesh> mesh = MeshBuilder::Extrude(outline, height);
    mesh->name = "GearWheel";
    // Hands the mesh over from its single owner to a shared one, so that all wheels can use it.
    return std::shared_ptr<Mesh>(std::move(mesh));
}

// `center` moves the mesh relative to the origin of its object. A tile slab 0.1 high centred at
// -0.05 has its top at y = 0, and a wall 0.55 high centred at 0.275 stands on the floor.
std::shared_ptr<Mesh> Box(const Vec3& size, const Vec3& center = Vec3(0.0f)) {
    return std::shared_ptr<Mesh>(MeshBuilder::Box(size, center));
}

// Takes no centre, unlike Box, so parts that stand on something are raised by half their height
// where they are placed, as the 1.5 high pole is put at 0.75.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 20) {
    return std::shared_ptr<Mesh>(MeshBuilder::Cylinder(radius, height, segments));
}

std::shared_ptr<Material> Lit(const std::string& name, const Vec4& color,
                              std::shared_ptr<Texture> texture = nullptr) {
    // Textured materials pass white as the colour, so that the painted colours are not tinted.
    // Without a texture the material is just the plain colour.
    auto material = std::make_shared<Material>(Shader::Standard(), name);
    material->SetColor(color);
    if (texture) material->SetMainTexture(std::move(texture));
    return material;
}

// A lit material that cuts away the transparent parts of its texture.
std::shared_ptr<Material> Decal(const std::string& name, std::shared_ptr<Texture> texture) {
    auto material = Lit(name, Vec4(1.0f), std::move(texture));
    // A texel is either drawn or dropped at half alpha, never blended, so decals need no sorting
    // by depth among themselves.
    material->SetFloat("_cutoff", 0.5f);
    material->renderQueue = Material::ALPHA_TEST_QUEUE;
    return material;
}

std::shared_ptr<Material> Glow(const std::string& name, const Vec4& color, bool additive) {
    // Unlit, so the colour is the same in shadow and in light, which makes lenses, bulbs and
    // visors look as if they glow.
    auto material = std::make_shared<Material>(Shader::Unlit(), name);
    material->SetColor(color);
    if (additive) {
        material->SetBlendMode(Material::BlendMode::ADDITIVE);
        // Additive shapes are thin rays, which must be visible from either side. Only the antenna
        // ray asks for this.
        material->doubleSided = true;
    }
    return material;
}

// Textures, in texture units (0..1) with V up the tile, which is forward.
std::shared_ptr<Texture> FloorTexture(const Vec4& base, unsigned seed) {
    TexturePainter p(128, 128, base);
    // The noise goes on first because each later call paints over the earlier ones; the grooves
    // and bolts stay even in colour.
    p.Noise(0.025f, seed);
    // A groove round the plate and four bolts.
    p.Frame({0.0f, 0.0f}, {1.0f, 1.0f}, 0.035f, FLOOR_DARK);
    p.Frame({0.035f, 0.035f}, {0.965f, 0.965f}, 0.015f, FLOOR_LIGHT);
    for (Vec2 bolt : {Vec2(0.12f, 0.12f), Vec2(0.88f, 0.12f), Vec2(0.12f, 0.88f), Vec2(0.88f, 0.88f)}) {
        p.Disc(bolt, 0.035f, FLOOR_DARK);
        // A smaller light disc, shifted up and to the left on the dark one, leaves a crescent of
        // shadow that makes the bolt look raised.
        p.Disc(bolt + Vec2(-0.008f, 0.008f), 0.022f, FLOOR_LIGHT);
    }
    return p.ToTexture();
}

std::shared_ptr<Texture> ShopTexture() {
    TexturePainter p(128, 128, SHOP_GREEN);
    p.Noise(0.02f, 7);
    p.Stripes({0.0f, 0.0f}, {1.0f, 0.1f}, 0.12f, HAZARD, BLACK);
    p.Stripes({0.0f, 0.9f}, {1.0f, 1.0f}, 0.12f, HAZARD, BLACK);
    // The side strips run from 0.1 to 0.9 only, so they do not paint over the corners of the
    // strips at the front and back.
    p.Stripes({0.0f, 0.1f}, {0.1f, 0.9f}, 0.12f, HAZARD, BLACK);
    p.Stripes({0.9f, 0.1f}, {1.0f, 0.9f}, 0.12f, HAZARD, BLACK);
    // A wrench across a repair cross.
    p.Rect({0.42f, 0.22f}, {0.58f, 0.78f}, WHITE);
    p.Rect({0.22f, 0.42f}, {0.78f, 0.58f}, WHITE);
    p.Line({0.28f, 0.28f}, {0.66f, 0.66f}, 0.08f, BLACK);
    p.Disc({0.70f, 0.70f}, 0.11f, BLACK);
    // The white disc bites into the black one, which leaves the open jaw of the wrench.
    p.Disc({0.76f, 0.76f}, 0.07f, WHITE);
    return p.ToTexture();
}

std::shared_ptr<Texture> PitTexture() {
    TexturePainter p(128, 128, BLACK);
    p.Stripes({0.0f, 0.0f}, {1.0f, 1.0f}, 0.16f, HAZARD, BLACK);
    return p.ToTexture();
}

std::shared_ptr<Texture> HoleTexture() {
    // Darker towards the middle: depth without lighting.
    TexturePainter p(64, 64, Vec4(0.10f, 0.10f, 0.11f, 1.0f));
    // Must run from the largest square to the smallest, since each covers the middle of the one
    // before. The last, i = 6, spans 0.42 to 0.58 with a grey of 0.10 - 0.09 = 0.01.
    for (int i = 1; i <= 6; ++i)
        p.Rect(Vec2(0.07f * i), Vec2(1.0f - 0.07f * i), Vec4(Vec3(0.10f - 0.015f * i), 1.0f));
    return p.ToTexture(true);
}

std::shared_ptr<Texture> BeltFrameTexture() {
    TexturePainter p(64, 64, STEEL);
    // The dark bars are 0.1 wide, just the margin that a straight belt 0.8 wide leaves free on
    // each side of a tile of width 1.
    p.Rect({0.0f, 0.0f}, {0.1f, 1.0f}, FLOOR_DARK);
    p.Rect({0.9f, 0.0f}, {1.0f, 1.0f}, FLOOR_DARK);
    return p.ToTexture();
}

// Chevrons pointing up the texture, two per unit of V; express belts show doubled ones.
std::shared_ptr<Texture> RubberTexture(const Vec4& base, const Vec4& arrow, bool express) {
    TexturePainter p(64, 128, base);
    p.Noise(0.02f, express ? 3 : 2);
    // Darker edges, at 60 percent of the belt's own colour. The colour goes through Vec3 so that
    // the alpha stays at 1 rather than being scaled as well.
    p.Rect({0.0f, 0.0f}, {0.06f, 1.0f}, Vec4(Vec3(base) * 0.6f, 1.0f));
    p.Rect({0.94f, 0.0f}, {1.0f, 1.0f}, Vec4(Vec3(base) * 0.6f, 1.0f));
    for (float base_v : {0.0f, 0.5f}) {
        int count = express ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            // Plain belts get chevrons starting at V 0.12 and 0.62; express belts add one 0.17
            // further on, at 0.29 and 0.79.
            float v = base_v + 0.12f + i * 0.17f;
            p.Polygon({{0.15f, v},
                       {0.5f, v + 0.2f},
                       {0.85f, v},
                       {0.85f, v + 0.09f},
                       {0.5f, v + 0.29f},
                       {0.15f, v + 0.09f}},
                      arrow);
        }
    }
    return p.ToTexture();
}

// Two curved arrows round the middle, clockwise or anticlockwise seen from above.
std::shared_ptr<Texture> GearArrowTexture(bool clockwise) {
    TexturePainter p(128, 128, TRANSPARENT);
    const Vec2 centre(0.5f, 0.5f);
    const float radius = 0.3f;
    for (int half = 0; half < 2; ++half) {
        // Each arc leaves gaps at its ends for the arrow heads: the first runs from 0.35 to about
        // 2.59 radians (20 to 148 degrees), and the second is the same arc half a turn further on.
        float start = half * glm::pi<float>() + 0.35f;
        float end = start + glm::pi<float>() - 0.9f;
        const int steps = 16;
        // The arc is drawn as 16 short straight strokes; end and start of neighbours are the same
        // point, so the line is closed.
        for (int i = 0; i < steps; ++i) {
            float a0 = start + (end - start) * i / steps;
            float a1 = start + (end - start) * (i + 1) / steps;
            p.Line(centre + radius * Vec2(std::cos(a0), std::sin(a0)),
                   centre + radius * Vec2(std::cos(a1), std::sin(a1)), 0.07f, WHITE);
        }
        // Angles grow anticlockwise in texture space (V is forward, U is right, seen from above).
        float tip = clockwise ? start : end;
        // A clockwise arrow runs against the growing angles, so its head sits at the start of the
        // arc and its direction is reversed.
        float direction = clockwise ? -1.0f : 1.0f;
        Vec2 at = centre + radius * Vec2(std::cos(tip), std::sin(tip));
        // (-sin, cos) is the direction of growing angle at that point of the circle; the sign
        // turns it round for clockwise arrows.
        Vec2 tangent = direction * Vec2(-std::sin(tip), std::cos(tip));
        Vec2 outward = Vec2(std::cos(tip), std::sin(tip));
        // The head reaches 0.12 ahead of the arc's end and is 0.2 wide at its base, against a
        // stroke of 0.07.
        p.Polygon({at + tangent * 0.12f, at + outward * 0.1f, at - outward * 0.1f}, WHITE);
    }
    p.Disc(centre, 0.08f, WHITE);
    return p.ToTexture(true);
}

std::shared_ptr<Texture> StartTexture(int number) {
    TexturePainter p(128, 128, TRANSPARENT);
    p.Rect({0.14f, 0.14f}, {0.86f, 0.86f}, START_BLUE);
    p.Frame({0.14f, 0.14f}, {0.86f, 0.86f}, 0.05f, WHITE);
    // There is room for one digit only, so any other number leaves the field blank instead of
    // drawing a wrong character. '0' + 7 gives the character 7.
    if (number >= 0 && number <= 9)
        p.Text(std::string(1, static_cast<char>('0' + number)), {0.5f, 0.5f}, 0.46f, WHITE);
    return p.ToTexture(true);
}

std::shared_ptr<Texture> CheckpointTexture(int number) {
    TexturePainter p(128, 128, TRANSPARENT);
    p.Ring({0.5f, 0.5f}, 0.30f, 0.42f, CHECKPOINT_WHITE);
    p.Disc({0.5f, 0.5f}, 0.30f, Vec4(0.15f, 0.15f, 0.15f, 1.0f));
    // Zero is left out here, unlike on the start fields: texture 0 is a checkpoint without a
    // number, which the marking template shows until a number is set.
    if (number >= 1 && number <= 9)
        p.Text(std::string(1, static_cast<char>('0' + number)), {0.5f, 0.5f}, 0.3f, CHECKPOINT_WHITE);
    return p.ToTexture(true);
}

std::shared_ptr<Texture> AntennaTexture() {
    TexturePainter p(128, 128, TRANSPARENT);
    // Each ring is 0.035 thick and ends at r, so the largest reaches 0.44 and stays inside the
    // tile.
    for (float r : {0.2f, 0.32f, 0.44f}) p.Ring({0.5f, 0.5f}, r - 0.035f, r, Vec4(0.85f, 0.25f, 0.85f, 1.0f));
    p.Disc({0.5f, 0.5f}, 0.09f, Vec4(0.85f, 0.25f, 0.85f, 1.0f));
    return p.ToTexture(true);
}

std::shared_ptr<Texture> FlagTexture(int index) {
    TexturePainter p(64, 48, Vec4(0.92f, 0.16f, 0.14f, 1.0f));
    p.Frame({0.0f, 0.0f}, {1.0f, 1.0f}, 0.06f, WHITE);
    // The index counts from 0 and the printed number from 1: flag 0 shows a 1.
    p.Text(std::to_string(index + 1), {0.5f, 0.5f}, 0.62f, WHITE);
    return p.ToTexture(true);
}

std::shared_ptr<Texture> PusherTexture() {
    TexturePainter p(64, 32, HAZARD);
    p.Stripes({0.0f, 0.0f}, {1.0f, 1.0f}, 0.25f, HAZARD, BLACK);
    return p.ToTexture();
}

// Cardboard with a strip of tape over the lid and a printed arrow.
std::shared_ptr<Texture> CardboardTexture() {
    const Vec4 card(0.70f, 0.52f, 0.32f, 1.0f);
    TexturePainter p(64, 64, card);
    p.Noise(0.04f, 11);
    p.Rect({0.42f, 0.0f}, {0.58f, 1.0f}, Vec4(0.80f, 0.68f, 0.46f, 1.0f));
    p.Frame({0.0f, 0.0f}, {1.0f, 1.0f}, 0.03f, Vec4(Vec3(card) * 0.8f, 1.0f));
    // The arrow is a triangle for the head and a bar for the shaft; the bar reaches to 0.56, just
    // past the head's base at 0.55, so no gap shows between them.
    p.Polygon({{0.15f, 0.55f}, {0.25f, 0.75f}, {0.35f, 0.55f}}, Vec4(0.25f, 0.17f, 0.10f, 1.0f));
    p.Rect({0.22f, 0.30f}, {0.28f, 0.56f}, Vec4(0.25f, 0.17f, 0.10f, 1.0f));
    return p.ToTexture();
}

// The side of a drum, round which it is wrapped (U round, V up): bands and a label.
std::shared_ptr<Texture> DrumTexture(const Vec4& base, const Vec4& band, unsigned seed) {
    TexturePainter p(64, 64, base);
    p.Noise(0.05f, seed);
    // Three bands 0.06 high. The label painted next lies from 0.6 to 0.78, between the bands at
    // 0.5 and 0.88, and covers only part of the way round.
    for (float v : {0.12f, 0.5f, 0.88f}) p.Rect({0.0f, v - 0.03f}, {1.0f, v + 0.03f}, band);
    p.Rect({0.35f, 0.6f}, {0.65f, 0.78f}, Vec4(0.92f, 0.90f, 0.82f, 1.0f));
    return p.ToTexture();
}

// Every mesh and material of the board, made once.
struct Library {
    // The top of the slab is y = 0, and heights of things on a tile count from there.
    std::shared_ptr<Mesh> tileSlab = Box({1.0f, 0.1f, 1.0f}, {0.0f, -0.05f, 0.0f});
    // The flat layers lie at slightly different heights, decals at 0.004 and belts at 0.012 above
    // the slab. At equal height the surfaces would flicker through each other.
    std::shared_ptr<Mesh> decal = FlatQuad(1.0f, 1.0f, 0.004f, "Decal");
    std::shared_ptr<Mesh> straightBelt = FlatQuad(0.8f, 1.0f, 0.012f, "StraightBelt");
    std::shared_ptr<Mesh> curvedBelt = CurvedBelt(0.4f, 0.012f, "CurvedBelt");
    std::shared_ptr<Mesh> gearWheel = GearWheel(12, 0.46f, 0.38f, 0.03f);
    // Measured from the base of the wheel, which is 0.03 high, so the arrows lie 0.004 above its
    // top.
    std::shared_ptr<Mesh> gearDecal = FlatQuad(0.8f, 0.8f, 0.034f, "GearDecal");
    std::shared_ptr<Mesh> pitRimX = Box({1.0f, 0.1f, 0.12f});
    // Rims along Z are 0.76 long, which is 1 - 2 * 0.12: they fit between the two rims along X
    // without overlapping them.
    std::shared_ptr<Mesh> pitRimZ = Box({0.12f, 0.1f, 0.76f});
    std::shared_ptr<Mesh> pitFloor = FlatQuad(0.76f, 0.76f, -0.45f, "PitFloor");
    std::shared_ptr<Mesh> pitSideX = Box({0.76f, 0.4f, 0.02f});
    std::shared_ptr<Mesh> pitSideZ = Box({0.02f, 0.4f, 0.76f});
    std::shared_ptr<Mesh> voidFloor = FlatQuad(1.0f, 1.0f, -0.6f, "VoidFloor");
    // Walls are 1.04 long on a tile of 1, so that neighbouring pieces overlap a little and leave
    // no slit at the joint.
    std::shared_ptr<Mesh> thinWall = Box({1.04f, 0.55f, 0.08f}, {0.0f, 0.275f, 0.0f});
    std::shared_ptr<Mesh> sideWall = Box({1.04f, 0.8f, 0.14f}, {0.0f, 0.4f, 0.0f});
    std::shared_ptr<Mesh> laserHead = Box({0.14f, 0.18f, 0.2f}, {0.0f, 0.0f, 0.12f});
    // The head ends at z = 0.22 and the lens spans 0.215 to 0.235: it is sunk into the head and
    // stands out in front of it.
    std::shared_ptr<Mesh> laserLens = Box({0.09f, 0.09f, 0.02f}, {0.0f, 0.0f, 0.225f});
    std::shared_ptr<Mesh> pusherPlate = Box({0.8f, 0.32f, 0.06f}, {0.0f, 0.2f, 0.14f});
    // The rod reaches to z = 0.12, just inside the plate, which starts at 0.11, so that the two
    // look joined.
    std::shared_ptr<Mesh> pusherRod = Box({0.06f, 0.06f, 0.1f}, {0.0f, 0.2f, 0.07f});
    std::shared_ptr<Mesh> indicator = Box({0.07f, 0.04f, 0.05f});
    std::shared_ptr<Mesh> poleBase = Cylinder(0.14f, 0.05f);
    std::shared_ptr<Mesh> pole = Cylinder(0.03f, 1.5f, 10);
    std::shared_ptr<Mesh> flag = Banner(0.7f, 0.5f, "Flag");
    std::shared_ptr<Mesh> antennaBase = Box({0.5f, 0.2f, 0.5f}, {0.0f, 0.1f, 0.0f});
    std::shared_ptr<Mesh> mast = Cylinder(0.05f, 1.3f, 12);
    std::shared_ptr<Mesh> dish = Cylinder(0.28f, 0.05f);
    std::shared_ptr<Mesh> dishTip = Box({0.05f, 0.05f, 0.25f}, {0.0f, 0.0f, 0.12f});
    std::shared_ptr<Mesh> pillar = Box({0.4f, 2.2f, 0.4f}, {0.0f, 1.1f, 0.0f});
    std::shared_ptr<Mesh> robotBody = Box({0.46f, 0.3f, 0.52f}, {0.0f, 0.3f, 0.0f});
    std::shared_ptr<Mesh> robotDome = Cylinder(0.2f, 0.1f, 16);
    std::shared_ptr<Mesh> robotTread = Box({0.12f, 0.2f, 0.62f}, {0.0f, 0.1f, 0.0f});
    std::shared_ptr<Mesh> robotVisor = Box({0.34f, 0.08f, 0.04f}, {0.0f, 0.36f, 0.27f});
    // Stays empty here and is made in the constructor, since an extruded outline comes back as a
    // uniquely owned mesh.
    std::shared_ptr<Mesh> robotNose;
    std::shared_ptr<Mesh> robotRoundBody = Cylinder(0.27f, 0.34f, 20);
    std::shared_ptr<Mesh> windowSill = Box({0.9f, 0.06f, 0.12f});
    std::shared_ptr<Mesh> windowPane = Box({0.8f, 0.8f, 0.03f});
    std::shared_ptr<Mesh> doorPost = Box({0.2f, 2.8f, 0.3f}, {0.0f, 1.4f, 0.0f});
    std::shared_ptr<Mesh> doorShutter = Box({3.0f, 0.6f, 0.3f});
    std::shared_ptr<Mesh> ladderRail = Box({0.06f, 2.6f, 0.06f}, {0.0f, 1.3f, 0.0f});
    std::shared_ptr<Mesh> ladderRung = Box({0.5f, 0.04f, 0.04f});
    std::shared_ptr<Mesh> speakerBox = Box({0.35f, 0.5f, 0.25f});
    std::shared_ptr<Mesh> speakerCone = Cylinder(0.12f, 0.02f, 16);
    std::shared_ptr<Mesh> extinguisher = Cylinder(0.07f, 0.45f, 14);
    std::shared_ptr<Mesh> valve = Box({0.05f, 0.08f, 0.12f});
    std::shared_ptr<Mesh> hammerHandle = Box({0.05f, 0.4f, 0.05f});
    std::shared_ptr<Mesh> hammerHead = Box({0.18f, 0.08f, 0.08f});
    std::shared_ptr<Mesh> paperSheet = FlatQuad(0.21f, 0.297f, 0.003f, "PaperSheet");
    // Loose props and lamps.
    std::shared_ptr<Mesh> cardboardBox = Box({0.36f, 0.30f, 0.36f}, {0.0f, 0.15f, 0.0f});
    std::shared_ptr<Mesh> drum = Cylinder(0.17f, 0.52f, 16);
    std::shared_ptr<Mesh> drumLid = Cylinder(0.15f, 0.01f, 16);
    std::shared_ptr<Mesh> canister = Cylinder(0.09f, 0.46f, 14);
    std::shared_ptr<Mesh> canisterValve = Cylinder(0.03f, 0.06f, 8);
    std::shared_ptr<Mesh> lampCord = Cylinder(0.008f, 0.6f, 6);
    std::shared_ptr<Mesh> lampShade = Cylinder(0.16f, 0.1f, 16);
    std::shared_ptr<Mesh> lampBulb = Box(Vec3(0.07f));
    std::shared_ptr<Mesh> tubeHousing = Box({0.9f, 0.05f, 0.12f});
    std::shared_ptr<Mesh> tube = Cylinder(0.022f, 0.8f, 8);
    // Frame pieces by length (1, 12 and 16 tiles).
    std::array<std::shared_ptr<Mesh>, 3> lowerFrame, upperFrame, roof;

    // These materials are shared by each object that uses them: changing one here, say the offset
    // of a belt texture, shows on all of those at once. A difference for one object needs another
    // material or a property block.
    std::shared_ptr<Material> floor = Lit("Floor", Vec4(1.0f), FloorTexture(FLOOR, 1));
    std::shared_ptr<Material> shop = Lit("Shop", Vec4(1.0f), ShopTexture());
    std::shared_ptr<Material> pitRim = Lit("PitRim", Vec4(1.0f), PitTexture());
    std::shared_ptr<Material> hole = Lit("Hole", Vec4(1.0f), HoleTexture());
    std::shared_ptr<Material> voidDark = Glow("Void", Vec4(0.02f, 0.02f, 0.03f, 1.0f), false);
    std::shared_ptr<Material> beltFrame = Lit("BeltFrame", Vec4(1.0f), BeltFrameTexture());
    std::shared_ptr<Material> rubber1 =
        Lit("beltRubber1", Vec4(1.0f), RubberTexture(RUBBER, BELT_ARROW, false));
    std::shared_ptr<Material> rubber2 =
        Lit("beltRubber2", Vec4(1.0f), RubberTexture(EXPRESS_RUBBER, EXPRESS_ARROW, true));
    std::shared_ptr<Material> gearRight = Lit("GearRight", GEAR_RIGHT);
    std::shared_ptr<Material> gearLeft = Lit("GearLeft", GEAR_LEFT);
    std::shared_ptr<Material> gearArrowRight = Decal("GearArrowRight", GearArrowTexture(true));
    std::shared_ptr<Material> gearArrowLeft = Decal("GearArrowLeft", GearArrowTexture(false));
    std::shared_ptr<Material> wall = Lit("Wall", WALL);
    std::shared_ptr<Material> steel = Lit("Steel", STEEL);
    std::shared_ptr<Material> darkSteel = Lit("DarkSteel", Vec4(0.16f, 0.17f, 0.19f, 1.0f));
    std::shared_ptr<Material> lens = Glow("LaserLens", LASER_RED, false);
    std::shared_ptr<Material> pusher = Lit("Pusher", Vec4(1.0f), PusherTexture());
    // Exactly two materials for all pusher lights; switching a light means exchanging one for the
    // other, never recolouring them.
    std::shared_ptr<Material> indicatorOn = Glow("IndicatorActive", BoardAssets::PUSHER_ACTIVE, false);
    std::shared_ptr<Material> indicatorOff = Glow("IndicatorInactive", BoardAssets::PUSHER_INACTIVE, false);
    std::shared_ptr<Material> frame = Lit("Frame", Vec4(0.24f, 0.26f, 0.30f, 1.0f));
    std::shared_ptr<Material> roofPanel = Lit("Roof", Vec4(0.18f, 0.19f, 0.22f, 1.0f));
    std::shared_ptr<Material> white = Lit("White", WHITE);
    std::shared_ptr<Material> antenna = Lit("Antenna", Vec4(0.75f, 0.75f, 0.80f, 1.0f));
    std::shared_ptr<Material> antennaTip = Glow("AntennaTip", Vec4(0.9f, 0.3f, 0.9f, 1.0f), false);
    std::shared_ptr<Material> antennaMarking = Decal("AntennaMarking", AntennaTexture());
    std::shared_ptr<Material> robotBodyMaterial = Lit("RobotBody", Vec4(1.0f));
    std::shared_ptr<Material> robotDark = Lit("RobotDark", Vec4(0.12f, 0.12f, 0.14f, 1.0f));
    std::shared_ptr<Material> robotNoseMaterial = Glow("RobotNose", Vec4(1.0f, 0.95f, 0.4f, 1.0f), false);
    // White, so that the colours set on the line itself come through unchanged.
    std::shared_ptr<Material> antennaRay = Glow("AntennaRay", Vec4(1.0f), true);
    std::shared_ptr<Material> glass = Glow("Glass", Vec4(0.55f, 0.70f, 0.85f, 1.0f), false);
    std::shared_ptr<Material> hazard = Lit("Hazard", HAZARD);
    std::shared_ptr<Material> extinguisherRed = Lit("ExtinguisherRed", Vec4(0.80f, 0.08f, 0.06f, 1.0f));
    std::shared_ptr<Material> wood = Lit("Wood", Vec4(0.55f, 0.36f, 0.18f, 1.0f));
    std::shared_ptr<Material> paper = Lit("Paper", WHITE);
    std::shared_ptr<Material> cardboard = Lit("Cardboard", Vec4(1.0f), CardboardTexture());
    std::shared_ptr<Material> plastic =
        Lit("PlasticBarrel", Vec4(1.0f),
            DrumTexture({0.15f, 0.35f, 0.75f, 1.0f}, {0.10f, 0.25f, 0.55f, 1.0f}, 12));
    std::shared_ptr<Material> metalDrum = Lit(
        "MetalBarrel", Vec4(1.0f), DrumTexture({0.62f, 0.16f, 0.10f, 1.0f}, {0.35f, 0.33f, 0.32f, 1.0f}, 13));
    std::shared_ptr<Material> canisterPaint = Lit("Canister", Vec4(0.20f, 0.50f, 0.28f, 1.0f));
    std::shared_ptr<Material> warmGlow = Glow("LampBulb", Vec4(1.0f, 0.88f, 0.62f, 1.0f), false);
    std::shared_ptr<Material> coldGlow = Glow("LampTube", Vec4(0.85f, 0.95f, 1.0f, 1.0f), false);
    // Indexed by the number shown, 0 to 9, unlike the flags, whose index is one less than their
    // number.
    std::array<std::shared_ptr<Material>, 10> starts;
    std::array<std::shared_ptr<Material>, 10> checkpoints;
    std::array<std::shared_ptr<Material>, 9> flags;

    Library() {
        const float lengths[3] = {1.0f, 12.0f, 16.0f};
        for (int i = 0; i < 3; ++i) {
            // Whole-side pieces reach over the corners, so that the frame closes round the board.
            float length = lengths[i] + (i > 0 ? 0.8f : 0.0f);
            // The piece is 0.4 deep and lies behind its origin, from z = -0.4 to 0. The extra 0.8
            // is that depth at both ends: a side of 12 tiles becomes 12.8 long and covers its
            // corners. The upper frame and the roof use the plain length.
            lowerFrame[i] = Box({length, 0.32f, 0.4f}, {0.0f, -0.12f, -0.2f});
            upperFrame[i] = Box({lengths[i], 0.16f, 0.22f}, {0.0f, 0.0f, -0.12f});
            roof[i] = Box({lengths[i], 0.06f, 0.9f}, {0.0f, 2.05f, -0.55f});
        }
        // A flat triangle with its point at 0.2 on the second axis of the outline, the arrow that
        // shows a robot's heading.
        std::unique_ptr<Mesh> nose =
            MeshBuilder::Extrude({{-0.13f, -0.02f}, {0.0f, 0.2f}, {0.13f, -0.02f}}, 0.02f);
        robotNose = std::shared_ptr<Mesh>(std::move(nose));
        for (int i = 0; i < 10; ++i) {
            starts[i] = Decal("StartMarking" + std::to_string(i), StartTexture(i));
            checkpoints[i] = Decal("CheckpointMarking" + std::to_string(i), CheckpointTexture(i));
        }
        for (int i = 0; i < 9; ++i) {
            flags[i] = Lit("Flag_type" + std::to_string(i), Vec4(1.0f), FlagTexture(i));
            // Needed because the flag mesh has a face on one side only; without it the flag would
            // vanish when seen from behind.
            flags[i]->doubleSided = true;
        }
    }
};

Library& Lib() {
    // Made on the first call, when the colour constants above are set. Calling this from the
    // initializer of a static object in another source could come before them. The object lives
    // until the program ends, so references to it can be kept.
    static Library library;
    return library;
}

// A child with a mesh and a material.
SceneObject& Part(SceneObject& parent, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& material, const Vec3& position = Vec3(0.0f),
                  const Vec3& euler = Vec3(0.0f)) {
    // The position and the angles are relative to the parent, and the child is returned so that
    // parts can be hung below it, as the arrows are on the gear. Keep names that are looked up
    // elsewhere, such as BODY or FLAG.
    SceneObject& part = parent.AddChild(name);
    part.SetLocalPosition(position);
    part.SetLocalEulerAngles(euler);
    part.AddComponent<MeshFilter>(mesh);
    part.AddComponent<MeshRenderer>(material);
    return part;
}

// Gives the object itself a mesh and a material.
void Shape(SceneObject& object, const std::shared_ptr<Mesh>& mesh,
           const std::shared_ptr<Material>& material) {
    // For models whose main piece needs no transform of its own. Since the mesh sits on the root,
    // it cannot be moved without moving all children too.
    object.AddComponent<MeshFilter>(mesh);
    object.AddComponent<MeshRenderer>(material);
}

void PlainTile(SceneObject& root) {
    Shape(root, Lib().tileSlab, Lib().floor);
}

void ShopTile(SceneObject& root) {
    Library& lib = Lib();
    Shape(root, lib.tileSlab, lib.floor);
    Part(root, "Pad", lib.decal, lib.shop);
}

void BeltTile(SceneObject& root, int speed, bool curved) {
    Library& lib = Lib();
    // The slab wears the frame texture and the rubber lies on top as a child of its own. Speed 2
    // picks the express rubber; any other value gets the plain one.
    Shape(root, lib.tileSlab, lib.beltFrame);
    SceneObject& surface = Part(root, "BeltSurface", curved ? lib.curvedBelt : lib.straightBelt,
                                speed == 2 ? lib.rubber2 : lib.rubber1);
    // Only the rubber is tagged, not the root, so that belts can be found by the tag without
    // touching their frames.
    surface.tag = BoardAssets::BELT_TAG;
}

void PitTile(SceneObject& root) {
    Library& lib = Lib();
    // There is no slab here, as it would close the opening. The rims, 0.12 wide and centred at
    // 0.44, run from 0.38 to the tile's edge at 0.5, with their tops level with the other tiles.
    Part(root, "RimBack", lib.pitRimX, lib.pitRim, {0.0f, -0.05f, -0.44f});
    Part(root, "RimFront", lib.pitRimX, lib.pitRim, {0.0f, -0.05f, 0.44f});
    Part(root, "RimLeft", lib.pitRimZ, lib.pitRim, {-0.44f, -0.05f, 0.0f});
    Part(root, "RimRight", lib.pitRimZ, lib.pitRim, {0.44f, -0.05f, 0.0f});
    Part(root, "Bottom", lib.pitFloor, lib.hole);
    // The sides reach from y = -0.1, the underside of the rims, to -0.5, below the bottom at
    // -0.45, so no light shows through at either edge.
    Part(root, "SideBack", lib.pitSideX, lib.darkSteel, {0.0f, -0.3f, -0.39f});
    Part(root, "SideFront", lib.pitSideX, lib.darkSteel, {0.0f, -0.3f, 0.39f});
    Part(root, "SideLeft", lib.pitSideZ, lib.darkSteel, {-0.39f, -0.3f, 0.0f});
    Part(root, "SideRight", lib.pitSideZ, lib.darkSteel, {0.39f, -0.3f, 0.0f});
}

void VoidTile(SceneObject& root) {
    // A dark sheet far below the floor and nothing else; being unlit, it stays black whatever lamp
    // shines on it.
    Shape(root, Lib().voidFloor, Lib().voidDark);
}

void GearTile(SceneObject& root, bool clockwise) {
    Library& lib = Lib();
    Shape(root, lib.tileSlab, lib.floor);
    // A child of its own, so that the wheel can turn while the slab stays. The arrows hang on the
    // wheel and turn with it.
    SceneObject& wheel = Part(root, "Gear", lib.gearWheel, clockwise ? lib.gearRight : lib.gearLeft);
    Part(wheel, "Arrows", lib.gearDecal, clockwise ? lib.gearArrowRight : lib.gearArrowLeft);
}

void Marking(SceneObject& root, const std::shared_ptr<Material>& material) {
    // Raised by another 0.002, which puts the marking at 0.006, above a pad that lies at 0.004.
    // MarkingRenderer finds the part by this name.
    Part(root, BoardAssets::MARKING, Lib().decal, material, {0.0f, 0.002f, 0.0f});
}

void FlagPole(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "Base", lib.poleBase, lib.steel, {0.0f, 0.025f, 0.0f});
    Part(root, "Pole", lib.pole, lib.white, {0.0f, 0.75f, 0.0f});
    // The flag starts at 0.03, the radius of the pole, and its top at 0.98 + 0.5 = 1.48 stays just
    // under the pole's 1.5. It wears the first flag until SetFlagIndex changes it.
    Part(root, BoardAssets::FLAG, lib.flag, lib.flags[0], {0.03f, 0.98f, 0.0f});
}

void AntennaTower(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "Base", lib.antennaBase, lib.steel);
    Part(root, "Mast", lib.mast, lib.antenna, {0.0f, 0.85f, 0.0f});
    // The dish is an object without a mesh that serves as a pivot on top of the mast (0.85 + 0.65
    // = 1.5). Bowl and tip carry the tilt of -60 degrees themselves, so turning the pivot about Y
    // swings them round and keeps the tilt.
    SceneObject& dish = root.AddChild(BoardAssets::DISH);
    dish.SetLocalPosition({0.0f, 1.5f, 0.0f});
    Part(dish, "Bowl", lib.dish, lib.antenna, Vec3(0.0f), {-60.0f, 0.0f, 0.0f});
    Part(dish, "Tip", lib.dishTip, lib.antennaTip, Vec3(0.0f), {-60.0f, 0.0f, 0.0f});
}

void Wall(SceneObject& root, bool side) {
    Library& lib = Lib();
    Shape(root, side ? lib.sideWall : lib.thinWall, lib.wall);
}

void WallLaser(SceneObject& root) {
    Library& lib = Lib();
    Shape(root, lib.laserHead, lib.darkSteel);
    Part(root, "Lens", lib.laserLens, lib.lens);
    // Shots and the aiming beam start just in front of the lens.
    root.AddChild(BoardAssets::SHOT_FORWARD).SetLocalPosition({0.0f, 0.0f, 0.24f});
    // The lens ends at z = 0.235, so a start at 0.24 is clear of the model. Both points are empty
    // objects that are found by name.
    root.AddChild(BoardAssets::SIGHT).SetLocalPosition({0.0f, 0.0f, 0.24f});
}

void WallPusher(SceneObject& root) {
    Library& lib = Lib();
    // Plate and lights hang on this base and move with it, while the rods are children of the root
    // and stay where they are.
    SceneObject& base = root.AddChild(BoardAssets::PUSHER_BASE);
    Part(base, "Plate", lib.pusherPlate, lib.pusher);
    Part(root, "ThickRod", lib.pusherRod, lib.steel, {-0.2f, 0.0f, 0.0f});
    Part(root, "ThinRod", lib.pusherRod, lib.steel, {0.2f, 0.0f, 0.0f});
    for (int i = 0; i < BoardAssets::PUSHER_INDICATORS; ++i) {
        // Spreads the lights 0.12 apart and centres the row on the plate: with five of them x
        // would run from -0.24 to 0.24 with the middle one at 0.
        float x = (i - (BoardAssets::PUSHER_INDICATORS - 1) * 0.5f) * 0.12f;
        // The number at the end of the name is how LightPusherRegisters finds each light. All
        // start dark until it is called.
        Part(base, BoardAssets::INDICATOR + std::to_string(i), lib.indicator, lib.indicatorOff,
             {x, 0.38f, 0.14f});
    }
}

void FramePiece(SceneObject& root, const std::shared_ptr<Mesh>& mesh,
                const std::shared_ptr<Material>& material, float height = 0.0f) {
    Part(root, "Piece", mesh, material, {0.0f, height, 0.0f});
}

// Scenery: windows and doors stand on the floor facing +Z, the rest as drawn.
void Window(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "Sill", lib.windowSill, lib.frame, {0.0f, 0.9f, 0.0f});
    // The pane, 0.8 high, reaches from 0.95 to 1.75, just above the sill.
    Part(root, "Pane", lib.windowPane, lib.glass, {0.0f, 1.35f, 0.0f});
}

void GarageDoor(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "LeftPost", lib.doorPost, lib.frame, {-1.5f, 0.0f, 0.0f});
    Part(root, "RightPost", lib.doorPost, lib.frame, {1.5f, 0.0f, 0.0f});
    // The door is open: the shutter hangs from 2.3 to 2.9 and leaves the way below free. It is 3
    // wide and so reaches to the middle of both posts.
    Part(root, "Shutter", lib.doorShutter, lib.steel, {0.0f, 2.6f, 0.0f});
}

void Ladder(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "LeftRail", lib.ladderRail, lib.hazard, {-0.25f, 0.0f, 0.0f});
    Part(root, "RightRail", lib.ladderRail, lib.hazard, {0.25f, 0.0f, 0.0f});
    // Rungs stand at 0.3, 0.7 and so on up to 2.3, within rails 2.6 high.
    for (int i = 0; i < 6; ++i)
        Part(root, "Rung" + std::to_string(i), lib.ladderRung, lib.hazard, {0.0f, 0.3f + 0.4f * i, 0.0f});
}

void Loudspeaker(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "Box", lib.speakerBox, lib.darkSteel);
    // Turned by 90 degrees about X, so that the flat cylinder faces forward; it starts just inside
    // the front of the box at 0.125 and stands out to 0.14.
    Part(root, "Cone", lib.speakerCone, lib.steel, {0.0f, 0.0f, 0.13f}, {90.0f, 0.0f, 0.0f});
}

void FireExtinguisher(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "Bottle", lib.extinguisher, lib.extinguisherRed, {0.0f, 0.0f, 0.0f});
    // The bottle is centred on the origin and ends at 0.225; the valve starts at 0.22, so the two
    // overlap. The model hangs around its origin rather than standing on it.
    Part(root, "Valve", lib.valve, lib.darkSteel, {0.0f, 0.26f, 0.0f});
}

void Hammer(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "Handle", lib.hammerHandle, lib.wood);
    // The head sits near the end of the handle, whose middle is the origin, so a hammer that is
    // turned pivots about the middle of its handle.
    Part(root, "Head", lib.hammerHead, lib.darkSteel, {0.0f, 0.18f, 0.0f});
}

void Paper(SceneObject& root) {
    Part(root, "Sheet", Lib().paperSheet, Lib().paper);
}

// Props stand on the floor at their origin.
void CardboardBox(SceneObject& root) {
    Part(root, BoardAssets::BODY, Lib().cardboardBox, Lib().cardboard);
}

void Drum(SceneObject& root, const std::shared_ptr<Material>& paint) {
    Library& lib = Lib();
    // Half of the drum's height of 0.52 puts its base on the floor; the lid, 0.01 thick, then lies
    // exactly on top, from 0.52 to 0.53.
    Part(root, BoardAssets::BODY, lib.drum, paint, {0.0f, 0.26f, 0.0f});
    Part(root, "Lid", lib.drumLid, lib.darkSteel, {0.0f, 0.525f, 0.0f});
}

// A gas bottle lying along X.
void Canister(SceneObject& root) {
    Library& lib = Lib();
    // The cylinder stands upright by default and is laid along X by the turn about Z. It is raised
    // by its radius of 0.09 so that it rests on the floor, and the valve continues it from 0.23 to
    // 0.29.
    Part(root, BoardAssets::BODY, lib.canister, lib.canisterPaint, {0.0f, 0.09f, 0.0f}, {0.0f, 0.0f, 90.0f});
    Part(root, "Valve", lib.canisterValve, lib.steel, {0.26f, 0.09f, 0.0f}, {0.0f, 0.0f, 90.0f});
}

// A lamp hanging from its origin, with its light under the shade.
void SwingingLamp(SceneObject& root) {
    Library& lib = Lib();
    // Everything hangs below y = 0, so turning the root swings the lamp about the point where it
    // is fixed. The cord ends at -0.6, inside the shade, which spans -0.58 to -0.68.
    Part(root, "Cord", lib.lampCord, lib.darkSteel, {0.0f, -0.3f, 0.0f});
    Part(root, "Shade", lib.lampShade, lib.darkSteel, {0.0f, -0.63f, 0.0f});
    Part(root, "Bulb", lib.lampBulb, lib.warmGlow, {0.0f, -0.7f, 0.0f});
    SceneObject& glow = root.AddChild(BoardAssets::LAMP_LIGHT);
    glow.SetLocalPosition({0.0f, -0.8f, 0.0f});
    // A reference into the component, so the settings below change the light itself. It sits under
    // the bulb as a separate object, found by name, which lets code dim it without searching the
    // model.
    Light& light = glow.AddComponent<LightComponent>(Light::Type::POINT).light;
    light.color = Vec4(1.0f, 0.85f, 0.62f, 1.0f);
    light.intensity = 1.4f;
    light.range = 4.0f;
}

// A tube lamp under a ceiling or on a wall, its tube along X.
void TubeLamp(SceneObject& root) {
    Library& lib = Lib();
    Part(root, "Housing", lib.tubeHousing, lib.steel);
    Part(root, "Tube", lib.tube, lib.coldGlow, {0.0f, -0.05f, 0.0f}, {0.0f, 0.0f, 90.0f});
    SceneObject& glow = root.AddChild(BoardAssets::LAMP_LIGHT);
    // Placed 0.1 below the tube, so that the light source is outside the lamp's own parts.
    glow.SetLocalPosition({0.0f, -0.15f, 0.0f});
    Light& light = glow.AddComponent<LightComponent>(Light::Type::POINT).light;
    light.color = Vec4(0.85f, 0.93f, 1.0f, 1.0f);
    light.intensity = 1.2f;
    light.range = 4.5f;
}

void DishTargetRay(SceneObject& root) {
    LineRenderer& line = root.AddComponent<LineRendererComponent>().line;
    // One unit long along +Z from its origin, narrowing from 0.06 to 0.02 and fading to 60 percent
    // alpha, so the thick bright end is at the dish and the thin one at the target.
    line.positions = {Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)};
    line.startWidth = 0.06f;
    line.endWidth = 0.02f;
    line.startColor = Vec4(0.9f, 0.3f, 0.9f, 1.0f);
    line.endColor = Vec4(0.9f, 0.3f, 0.9f, 0.6f);
    line.material = Lib().antennaRay;
}

void Robot(SceneObject& robot, int model) {
    Library& lib = Lib();
    // The robot's root takes its heading as it is; the model inside is turned
    // so that it faces the way the heading points.
    SceneObject& root = robot.AddChild("Model");
    root.SetLocalEulerAngles({0.0f, BoardAssets::FACING_YAW, 0.0f});
    // Model 0 has the box body and a dome, every other number the round body. Their tops are at
    // 0.45 and 0.50, and the heading arrow below lies 0.001 above whichever it is; a new body
    // height needs a new arrow height.
    if (model == 0) {
        // The name BODY matters: SetRobotColor looks for it below "Model" and colours only this
        // part. The body material is white so that the colour comes out as given.
        Part(root, BoardAssets::BODY, lib.robotBody, lib.robotBodyMaterial);
        Part(root, "Dome", lib.robotDome, lib.robotDark, {0.0f, 0.5f, -0.04f});
        Part(root, "Visor", lib.robotVisor, lib.robotNoseMaterial);
    } else {
        Part(root, BoardAssets::BODY, lib.robotRoundBody, lib.robotBodyMaterial, {0.0f, 0.33f, 0.0f});
        Part(root, "Visor", lib.robotVisor, lib.robotNoseMaterial, {0.0f, 0.02f, 0.0f});
    }
    Part(root, "TreadLeft", lib.robotTread, lib.robotDark, {-0.29f, 0.0f, 0.0f});
    Part(root, "TreadRight", lib.robotTread, lib.robotDark, {0.29f, 0.0f, 0.0f});
    // The arrow on its back shows the heading from above.
    Part(root, "Heading", lib.robotNose, lib.robotNoseMaterial, {0.0f, model == 0 ? 0.451f : 0.501f, 0.02f});
    SceneObject& front = root.AddChild(BoardAssets::SHOT_FORWARD);
    front.SetLocalPosition({0.0f, 0.32f, 0.3f});
    SceneObject& back = root.AddChild(BoardAssets::SHOT_BACK);
    back.SetLocalPosition({0.0f, 0.32f, -0.3f});
    // Turned round so that the forward direction of this point leads away from the robot's back; a
    // shot can then start at either point and simply go forward.
    back.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
}

// One row of the template table: the name, the function that fills an empty root, and whether the
// root is turned. Rows that leave out the last value are not turned.
struct TemplateDefinition {
    std::string name;
    std::function<void(SceneObject&)> build;
    // Tiles and walls: the model is drawn facing +Z and the template turned so
    // that a heading turns it the right way (see BoardAssets::FACING_YAW).
    bool turned = false;
};

const std::vector<TemplateDefinition>& Definitions() {
    // Filled once, on the first call. The rows only hold functions, and the library is touched
    // when a builder runs, so asking for the names alone makes no meshes or textures.
    static const std::vector<TemplateDefinition> definitions = [] {
        std::vector<TemplateDefinition> list = {
            {BoardAssets::PLAIN_TILE, PlainTile, true},
            {BoardAssets::SHOP_TILE, ShopTile, true},
            {BoardAssets::ONE_BELT_TILE, [](SceneObject& o) { BeltTile(o, 1, false); }, true},
            {BoardAssets::ONE_BELT_RIGHT_TILE, [](SceneObject& o) { BeltTile(o, 1, true); }, true},
            {BoardAssets::ONE_BELT_LEFT_TILE, [](SceneObject& o) { BeltTile(o, 1, true); }, true},
            {BoardAssets::TWO_BELT_TILE, [](SceneObject& o) { BeltTile(o, 2, false); }, true},
            {BoardAssets::TWO_BELT_RIGHT_TILE, [](SceneObject& o) { BeltTile(o, 2, true); }, true},
            {BoardAssets::TWO_BELT_LEFT_TILE, [](SceneObject& o) { BeltTile(o, 2, true); }, true},
            {BoardAssets::PIT_TILE, PitTile, true},
            {BoardAssets::VOID_TILE, VoidTile, true},
            {BoardAssets::GEAR_LEFT_TILE, [](SceneObject& o) { GearTile(o, false); }, true},
            {BoardAssets::GEAR_RIGHT_TILE, [](SceneObject& o) { GearTile(o, true); }, true},
            {BoardAssets::START_MARKING, [](SceneObject& o) { Marking(o, Lib().starts[1]); }},
            {BoardAssets::CHECKPOINT_MARKING, [](SceneObject& o) { Marking(o, Lib().checkpoints[0]); }},
            {BoardAssets::ANTENNA_MARKING, [](SceneObject& o) { Marking(o, Lib().antennaMarking); }},
            {BoardAssets::CHECKPOINT_FLAG_POLE, FlagPole},
            {BoardAssets::ANTENNA_TOWER, AntennaTower},
            {BoardAssets::THIN_WALL, [](SceneObject& o) { Wall(o, false); }, true},
            {BoardAssets::SIDE_WALL, [](SceneObject& o) { Wall(o, true); }, true},
            {BoardAssets::WALL_MOUNTED_LASER, WallLaser},
            {BoardAssets::WALL_MOUNTED_PUSHER, WallPusher},
            {BoardAssets::WALL_PILLAR, [](SceneObject& o) { FramePiece(o, Lib().pillar, Lib().frame); }},
            {BoardAssets::WALL_FRAME,
             [](SceneObject& o) { FramePiece(o, Lib().lowerFrame[0], Lib().frame); }},
            {BoardAssets::WALL_FRAME_12,
             [](SceneObject& o) { FramePiece(o, Lib().lowerFrame[1], Lib().frame); }},
            {BoardAssets::WALL_FRAME_16,
             [](SceneObject& o) { FramePiece(o, Lib().lowerFrame[2], Lib().frame); }},
            {BoardAssets::WALL_UPPER_FRAME,
             [](SceneObject& o) { FramePiece(o, Lib().upperFrame[0], Lib().frame); }},
            {BoardAssets::WALL_UPPER_FRAME_12,
             [](SceneObject& o) { FramePiece(o, Lib().upperFrame[1], Lib().frame); }},
            {BoardAssets::WALL_UPPER_FRAME_16,
             [](SceneObject& o) { FramePiece(o, Lib().upperFrame[2], Lib().frame); }},
            {BoardAssets::WALL_ROOF, [](SceneObject& o) { FramePiece(o, Lib().roof[0], Lib().roofPanel); }},
            {BoardAssets::WALL_ROOF_12,
             [](SceneObject& o) { FramePiece(o, Lib().roof[1], Lib().roofPanel); }},
            {BoardAssets::WALL_ROOF_16,
             [](SceneObject& o) { FramePiece(o, Lib().roof[2], Lib().roofPanel); }},
            // The trigger that catches robots leaving the board; its volume comes with the physics.
            {BoardAssets::BOARD_COLLIDER, [](SceneObject&) {}},
            {BoardAssets::WINDOW, Window},
            {BoardAssets::GARAGE_DOOR_OPEN, GarageDoor},
            {BoardAssets::LADDER, Ladder},
            {BoardAssets::LOUDSPEAKER, Loudspeaker},
            {BoardAssets::FIRE_EXTINGUISHER, FireExtinguisher},
            {BoardAssets::HAMMER, Hammer},
            {BoardAssets::PAPER, Paper},
            {BoardAssets::CARDBOARD_BOX, CardboardBox},
            {BoardAssets::PLASTIC_BARREL, [](SceneObject& o) { Drum(o, Lib().plastic); }},
            {BoardAssets::METALLIC_BARREL, [](SceneObject& o) { Drum(o, Lib().metalDrum); }},
            {BoardAssets::METALLIC_CANNISTER, Canister},
            {BoardAssets::SWINGING_LAMP, SwingingLamp},
            {BoardAssets::FLICKERING_LAMP, TubeLamp},
            // The canvas the tile markers are laid on; the markers bring their own art.
            {BoardAssets::MARKER_CANVAS, [](SceneObject&) {}},
            {BoardAssets::DISH_TARGET_RAY, DishTargetRay},
        };
        // One template per robot model, named by the prefix and its number. `model` is captured by
        // value because the functions run long after this loop has ended. They are not turned, as
        // Robot turns the model inside the root itself.
        for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
            list.push_back({BoardAssets::PAWN_GRAPHICS + std::to_string(model),
                            [model](SceneObject& o) { Robot(o, model); }});
        return list;
    }();
    return definitions;
}

MeshRenderer* MarkingRenderer(SceneObject& object) {
    // Accepts either the marking part itself or an object that holds it, such as a marking
    // template's root. Gives nullptr if there is no such part or it has no renderer, and the
    // callers then do nothing.
    SceneObject* marking =
        object.Name() == BoardAssets::MARKING ? &object : object.FindChild(BoardAssets::MARKING);
    return marking ? marking->GetComponent<MeshRenderer>() : nullptr;
}

}  // namespace

const std::vector<std::string>& BoardAssets::TemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        // Follows the order of the table, which is also the order of registration.
        for (const TemplateDefinition& definition : Definitions()) list.push_back(definition.name);
        return list;
    }();
    return names;
}

void BoardAssets::RegisterTemplates(SceneRuntime& runtime) {
    for (const TemplateDefinition& definition : Definitions()) {
        SceneObject& root = runtime.CreateTemplate(definition.name);
        // Only the root is turned, so the builders can go on placing parts as seen from a model
        // facing +Z. Whoever sets the rotation of a turned template replaces this angle and has to
        // include it.
        if (definition.turned) root.SetLocalEulerAngles({0.0f, FACING_YAW, 0.0f});
        definition.build(root);
    }
}

// Gives nullptr for any speed other than 1 and 2, so callers must check. The material is the one
// shared by all belts of that speed: moving its texture once moves them all in step.
std::shared_ptr<Material> BoardAssets::BeltRubber(int speed) {
    if (speed == 1) return Lib().rubber1;
    if (speed == 2) return Lib().rubber2;
    return nullptr;
}

// Express belts run twice as fast. Unlike BeltRubber, this gives every speed other than 2 the slow
// value.
float BoardAssets::BeltScrollSpeed(int speed) {
    // Negative: the pattern moves towards +V, the way the belt carries.
    return speed == 2 ? -1.0f : -0.5f;
}

std::shared_ptr<Material> BoardAssets::FlagMaterial(int index) {
    Library& lib = Lib();
    // Out-of-range numbers get the nearest flag: -3 becomes 0 and 12 becomes 8. The cast is needed
    // because std::clamp wants all its arguments of one type.
    return lib.flags[std::clamp(index, 0, static_cast<int>(lib.flags.size()) - 1)];
}

void BoardAssets::SetFlagIndex(SceneObject& flagPole, int index) {
    // Exchanges the material of this pole only, so other poles and the shared materials are left
    // as they are. An object without a flag or renderer is silently ignored.
    if (SceneObject* flag = flagPole.FindChild(FLAG))
        if (MeshRenderer* renderer = flag->GetComponent<MeshRenderer>())
            renderer->SetSharedMaterial(FlagMaterial(index));
}

std::vector<std::shared_ptr<Texture>> BoardAssets::FlagTextures() {
    std::vector<std::shared_ptr<Texture>> textures;
    // In the order of the flag index, so entry i shows the number i + 1.
    for (const std::shared_ptr<Material>& flag : Lib().flags)
        textures.push_back(flag->GetTexture("_MainTex"));
    return textures;
}

void BoardAssets::SetStartNumber(SceneObject& marking, int number) {
    // Clamped to the ten prepared textures: 12 shows a 9 and -1 shows a 0. The number is the index
    // itself, without the shift that flags have.
    if (MeshRenderer* renderer = MarkingRenderer(marking))
        renderer->SetSharedMaterial(Lib().starts[std::clamp(number, 0, 9)]);
}

void BoardAssets::SetCheckpointNumber(SceneObject& marking, int number) {
    // Numbers of 0 and below end at texture 0, the checkpoint without a digit.
    if (MeshRenderer* renderer = MarkingRenderer(marking))
        renderer->SetSharedMaterial(Lib().checkpoints[std::clamp(number, 0, 9)]);
}

void BoardAssets::SetRobotColor(SceneObject& robot, const glm::vec4& color) {
    // Goes through the two levels that Robot builds, "Model" and then the body, and stops quietly
    // if either is absent. The colour is set in the renderer's property block because all robots
    // share one body material; setting it there would recolour every robot.
    SceneObject* model = robot.FindChild("Model");
    if (SceneObject* body = model ? model->FindChild(BODY) : nullptr)
        if (MeshRenderer* renderer = body->GetComponent<MeshRenderer>())
            renderer->PropertyBlock().SetColor("_Color", color);
}

void BoardAssets::LightPusherRegisters(SceneObject& pusher, bool evenRegisters) {
    // The lights hang on the moving base, not on the root, so the search starts there.
    SceneObject* base = pusher.FindChild(PUSHER_BASE);
    if (!base) return;
    // Sets each light, on or off, so a later call with the other value leaves nothing lit from
    // before. With evenRegisters true, lights 1 and 3 glow for registers 2 and 4; with false,
    // lights 0 and 2 glow for registers 1 and 3.
    for (int i = 0; i < PUSHER_INDICATORS; ++i)
        if (SceneObject* light = base->FindChild(INDICATOR + std::to_string(i)))
            if (MeshRenderer* renderer = light->GetComponent<MeshRenderer>())
                // Light i stands for register i + 1: odd indices are the even registers.
                // Two shared materials rather than per-light colours, so a static board merges them.
                renderer->SetSharedMaterial((i % 2 == 1) == evenRegisters ? Lib().indicatorOn
                                                                          : Lib().indicatorOff);
}

glm::vec4 BoardAssets::PlayerColor(int index) {
    static const Vec4 colors[] = {
        {0.90f, 0.20f, 0.20f, 1.0f}, {0.20f, 0.45f, 0.95f, 1.0f}, {0.25f, 0.80f, 0.30f, 1.0f},
        {0.95f, 0.85f, 0.20f, 1.0f}, {0.75f, 0.35f, 0.90f, 1.0f}, {0.95f, 0.55f, 0.15f, 1.0f},
        {0.20f, 0.85f, 0.85f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f},
    };
    int count = static_cast<int>(std::size(colors));
    // Wraps round in both directions. In C++ the remainder of a negative number is negative, so
    // the count is added and the remainder taken again: -1 gives -1 + 8 = 7, the last colour, and
    // 9 gives 1. From the ninth player on, colours repeat.
    return colors[((index % count) + count) % count];
}

}  // namespace gs
