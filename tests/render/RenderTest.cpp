/*
 * Draws small scenes into an offscreen 160 x 120 GL context and judges the renderer by the pixels
 * read back, the draw counts and the log. A test fills the fixture's RenderList with items, lights
 * or canvases, renders it through the camera, then samples the image, often at points the same
 * camera projects. Draw items hold plain pointers to meshes, materials and property blocks, which
 * have to outlive each render that uses them. The context outlives single tests, so a size changed
 * by one test is put back by the next SetUp.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Shader.h"
#include "platform/render/StaticBatcher.h"
#include "platform/render/Texture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderFixture.h"

namespace gs {
namespace {

const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
const glm::vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
const glm::vec4 white(1.0f);
// The clear colour of every test camera: (25, 51, 76).
const glm::vec4 background(0.1f, 0.2f, 0.3f, 1.0f);

glm::mat4 At(const glm::vec3& position) {
    return glm::translate(glm::mat4(1.0f), position);
}

// Colour channels as bytes, for comparing against read-back pixels.
glm::ivec4 Bytes(const glm::vec4& color) {
    return glm::ivec4(glm::round(color * 255.0f));
}

// Compares red, green and blue only, so whatever alpha the framebuffer holds makes no difference.
// The tolerance is per channel and in byte steps: with the default 6, an expected 51 accepts 45 to
// 57.
bool Near(const glm::u8vec4& pixel, const glm::vec4& color, int tolerance = 6) {
    glm::ivec4 expected = Bytes(color);
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - expected[c]) > tolerance) return false;
    return true;
}

::testing::AssertionResult PixelIs(const Image& image, glm::vec2 at, const glm::vec4& color,
                                   int tolerance = 6) {
    // The position is cut down to whole pixels, so a projected point such as (111.9, 60.4) samples
    // pixel (111, 60). Aim well inside a surface, not at its edge.
    glm::u8vec4 pixel = image.Pixel(int(at.x), int(at.y));
    if (Near(pixel, color, tolerance)) return ::testing::AssertionSuccess();
    glm::ivec4 expected = Bytes(color);
    return ::testing::AssertionFailure()
           << "pixel (" << int(at.x) << ", " << int(at.y) << ") is (" << int(pixel.r) << ", " << int(pixel.g)
           << ", " << int(pixel.b) << "), expected (" << expected.r << ", " << expected.g << ", "
           << expected.b << ")";
}

// A camera at z = -10 looking along +Z at the origin, and the things it draws.
class RenderTest : public test::RenderFixture {
protected:
    RenderTest() {
        camera.position = {0.0f, 0.0f, -10.0f};
        camera.backgroundColor = background;
        camera.nearClipPlane = 0.5f;
        camera.farClipPlane = 50.0f;
        // With no ambient term, a Standard surface that no light reaches comes out black. Tests
        // using that shader add a light or raise the ambient themselves; Unlit ones need neither.
        list.ambient = glm::vec4(0.0f);
    }

    Material& NewMaterial(const std::shared_ptr<Shader>& shader, const glm::vec4& color) {
        // Each material has its own heap allocation, so the returned reference and the pointers
        // stored in draw items stay valid when the vector grows. NewMesh relies on the same thing.
        materials.push_back(std::make_unique<Material>(shader));
        materials.back()->SetColor(color);
        return *materials.back();
    }

    Mesh& NewMesh(std::unique_ptr<Mesh> mesh) {
        meshes.push_back(std::move(mesh));
        return *meshes.back();
    }

    // The item keeps bare pointers. The mesh and material normally belong to the fixture, but the
    // block belongs to the caller and must stay in scope until the last render of the list.
    void Add(Mesh& mesh, Material& material, const glm::mat4& world,
             const MaterialPropertyBlock* block = nullptr) {
        DrawItem item;
        item.mesh = &mesh;
        item.material = &material;
        item.world = world;
        item.properties = block;
        list.items.push_back(item);
    }

    // A white light shining along +Z, onto the faces the camera sees.
    void LightFromCamera() {
        // A light left unrotated shines along +Z, straight onto faces whose normal is -Z. Their
        // diffuse factor is then 1 and they show the material colour unchanged.
        Light light;
        light.intensity = 1.0f;
        list.lights.push_back(light);
    }

    Image RenderScreen() {
        // Clearing the counters first makes GetStatistics describe this one render, even in tests
        // that render several times.
        renderer.ResetStatistics();
        renderer.Render(camera, list);
        return ScreenCapture::ReadScreen();
    }

    glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(camera.WorldToScreenPoint(world)); }

    Camera camera;
    RenderList list;
    Renderer renderer;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
};

TEST_F(RenderTest, LitBoxesAppearWhereTheCameraProjectsThem) {
    test::LogCapture log;
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(1.5f)));
    const glm::vec3 places[] = {
        {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {0.0f, 2.5f, 0.0f}};
    const glm::vec4 colors[] = {red, green, blue, {1.0f, 1.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) Add(box, NewMaterial(Shader::Standard(), colors[i]), At(places[i]));
    LightFromCamera();

    Image image = RenderScreen();
    ASSERT_EQ(image.width, WIDTH);
    ASSERT_EQ(image.height, HEIGHT);
    // Samples the centre of each front face, 0.75 in front of the box's own centre. With the light
    // along +Z and no ambient, the side faces stay black and only the front ones show the plain
    // colour.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(PixelIs(image, ScreenOf(places[i] - glm::vec3(0, 0, 0.75f)), colors[i])) << "box " << i;
    // The box above the centre lands in higher rows: the image's origin is bottom left.
    EXPECT_GT(ScreenOf(places[3]).y, HEIGHT / 2.0f + 10.0f);
    EXPECT_TRUE(PixelIs(image, {2, 2}, background));
    EXPECT_TRUE(PixelIs(image, {WIDTH - 3, HEIGHT - 3}, background));
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 4);
    // Four boxes of six faces with two triangles each: 4 x 12 = 48.
    EXPECT_EQ(renderer.GetStatistics().triangles, 48u);
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0);
    EXPECT_TRUE(GraphicsContext::CheckErrors("test"));
}

TEST_F(RenderTest, DirectionalAndPointLightsShadeTheFacesTheyReach) {
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Add(box, NewMaterial(Shader::Standard(), white), At({0, 0, 0}));
    list.ambient = glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
    // Ambient alone gives 0.2 x 255 = 51. Full light on top of it gives 1.2, which is cut off at
    // 1, so the lit cases expect 255.
    const int lit = 255, dark = 51;

    struct Case {
        const char* what;
        Light light;
        int low, high;
    };
    Light along;
    Light behind;
    // Turned half round, the light runs along -Z and reaches the back face, leaving only ambient
    // on the one the camera sees.
    behind.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    Light slanted;
    slanted.rotation = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
    slanted.intensity = 0.5f;
    Light lamp;
    lamp.type = Light::Type::POINT;
    // The front face lies at z = -1, so this lamp hangs 0.5 before it, a tiny part of its range.
    // The far lamp is 4 units from that face with a range of 2, so it must add nothing.
    lamp.position = {0.0f, 0.0f, -1.5f};
    lamp.range = 100.0f;
    Light farLamp = lamp;
    farLamp.position = {0.0f, 0.0f, -5.0f};
    farLamp.range = 2.0f;
    Light otherLayer;
    otherLayer.cullingMask = 1u << 4;
    const Case cases[] = {
        {"directional along the view", along, lit - 3, lit},
        {"directional from behind", behind, dark - 3, dark + 3},
        // 0.2 + 0.5 x cos 60 = 0.45
        {"directional at 60 degrees, half intensity", slanted, 112, 118},
        {"point light just in front", lamp, lit - 3, lit},
        {"point light out of range", farLamp, dark - 3, dark + 3},
        {"light for another layer", otherLayer, dark - 3, dark + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning instead of appending leaves exactly one light per case, so no earlier case
        // brightens a later one.
        list.lights = {c.light};
        Image image = RenderScreen();
        int value = image.Pixel(WIDTH / 2, HEIGHT / 2).r;
        EXPECT_GE(value, c.low);
        EXPECT_LE(value, c.high);
    }
}

TEST_F(RenderTest, EachDrawGetsItsNearestPointLights) {
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Add(box, NewMaterial(Shader::Standard(), white), At({0, 0, 0}));
    // Eight lamps behind the box come first in the list; only the ninth, just
    // in front of it, lights the face the camera sees.
    for (int i = 0; i < 8; ++i) {
        Light lamp;
        lamp.type = Light::Type::POINT;
        // x runs from -4 to 3, which puts these lamps 6 to about 7.2 units from the box's centre,
        // against 1.5 for the front lamp. Taking just the first eight in list order would leave
        // the visible face black, as ambient is zero here.
        lamp.position = {i - 4.0f, 0.0f, 6.0f};
        lamp.range = 100.0f;
        list.lights.push_back(lamp);
    }
    Light front;
    front.type = Light::Type::POINT;
    front.position = {0.0f, 0.0f, -1.5f};
    front.range = 100.0f;
    list.lights.push_back(front);
    EXPECT_GT(RenderScreen().Pixel(WIDTH / 2, HEIGHT / 2).r, 200);
}

TEST_F(RenderTest, NormalMapTiltsTheSurfaceAlongItsTextureAxes) {
    // A quad facing the camera whose U runs along +X and V along +Y. The normal
    // map tilts every normal 60 degrees towards +U, then towards +V.
    Mesh& quad = NewMesh(MeshBuilder::Quad(4.0f, 4.0f));
    Material& bumped = NewMaterial(Shader::Standard(), white);
    Add(quad, bumped, At({0, 0, 0}));
    // s is about 0.866 and c is 0.5, the sideways and outward parts of a unit vector tilted by 60
    // degrees. The quad's outward normal is -Z, which is why the light directions below use -c.
    const float s = std::sin(glm::radians(60.0f)), c = std::cos(glm::radians(60.0f));
    auto lightTowards = [](const glm::vec3& toLight) {
        Light light;
        // The two-vector constructor gives the rotation that takes the first vector to the second:
        // from +Z, the way an unrotated light shines, to the direction leading away from the
        // light's source.
        light.rotation = glm::quat(glm::vec3(0, 0, 1), -glm::normalize(toLight));
        return light;
    };
    struct Case {
        glm::vec4 texel;
        glm::vec3 toLight;
        int low, high;
    };
    // Texels store a normal component n as 0.5 + 0.5 x n, so the tilt towards +U is about (0.93,
    // 0.5, 0.75). Lit from the side it leans to, the cosine is 0.75 + 0.25 = 1, giving 255. From
    // the opposite side it is -0.75 + 0.25 = -0.5, which is clamped to 0. A flipped texture axis
    // would exchange the two.
    const Case cases[] = {
        // Flat map: a light 60 degrees off the normal gives half.
        {{0.5f, 0.5f, 1.0f, 1.0f}, {s, 0, -c}, 120, 135},
        {{0.5f + 0.5f * s, 0.5f, 0.5f + 0.5f * c, 1.0f}, {s, 0, -c}, 245, 255},
        {{0.5f + 0.5f * s, 0.5f, 0.5f + 0.5f * c, 1.0f}, {-s, 0, -c}, 0, 5},
        {{0.5f, 0.5f + 0.5f * s, 0.5f + 0.5f * c, 1.0f}, {0, s, -c}, 245, 255},
        {{0.5f, 0.5f + 0.5f * s, 0.5f + 0.5f * c, 1.0f}, {0, -s, -c}, 0, 5},
    };
    for (const auto& cs : cases) {
        // All 16 texels are equal, so neither filtering nor the exact sample point can affect the
        // result.
        bumped.SetTexture("_BumpMap", Texture::Generate(4, 4, [&](int, int) { return cs.texel; }));
        list.lights = {lightTowards(cs.toLight)};
        int value = RenderScreen().Pixel(WIDTH / 2, HEIGHT / 2).r;
        EXPECT_GE(value, cs.low) << "light towards " << cs.toLight.x << ", " << cs.toLight.y;
        EXPECT_LE(value, cs.high) << "light towards " << cs.toLight.x << ", " << cs.toLight.y;
    }
}

TEST_F(RenderTest, RenderTextureHoldsWhatWasDrawnAndReadsAsATexture) {
    auto portrait = std::make_shared<RenderTexture>(64, 32);
    // The copy keeps the pose and clip planes but gets its own target and clear colour, so the
    // fixture's camera still draws to the screen.
    Camera portraitCamera = camera;
    portraitCamera.targetTexture = portrait;
    portraitCamera.backgroundColor = blue;
    Mesh& quad = NewMesh(MeshBuilder::Quad(2.0f, 2.0f));
    Add(quad, NewMaterial(Shader::Unlit(), red), At({0, 0, 0}));
    renderer.Render(portraitCamera, list);

    Image held = portrait->ReadPixels();
    ASSERT_EQ(held.width, 64);
    ASSERT_EQ(held.height, 32);
    EXPECT_TRUE(PixelIs(held, {32, 16}, red));
    EXPECT_TRUE(PixelIs(held, {1, 1}, blue));
    // The screen was not touched.
    EXPECT_TRUE(PixelIs(ScreenCapture::ReadScreen(), {2, 2}, {0, 0, 0, 0}, 255));

    // Shown on a screen-filling quad, the portrait is what the screen shows.
    list.items.clear();
    Material& shown = NewMaterial(Shader::Unlit(), white);
    shown.SetMainTexture(portrait);
    // Scaled up, the quad is 40 units wide, of which the view shows only about 15.4 x 11.5. Pixel
    // (2, 2) therefore reads the portrait near texel (20, 11), still outside the small red square
    // in its middle.
    Add(quad, shown, glm::scale(At({0, 0, 0}), glm::vec3(20.0f)));
    Image screen = RenderScreen();
    EXPECT_TRUE(PixelIs(screen, {WIDTH / 2, HEIGHT / 2}, red));
    EXPECT_TRUE(PixelIs(screen, {2, 2}, blue));
}

TEST_F(RenderTest, PropertyBlocksOverridePerDrawWithoutTouchingTheMaterial) {
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Material& shared = NewMaterial(Shader::Unlit(), white);
    MaterialPropertyBlock tint;
    tint.SetColor("_Color", green);
    Add(box, shared, At({-2.5f, 0, 0}), &tint);
    Add(box, shared, At({2.5f, 0, 0}));
    // A block with nothing set must act like no block at all, so this box stays white.
    MaterialPropertyBlock empty;
    Add(box, shared, At({0, 2.5f, 0}), &empty);

    Image image = RenderScreen();
    EXPECT_TRUE(PixelIs(image, ScreenOf({-2.5f, 0, -1}), green));
    EXPECT_TRUE(PixelIs(image, ScreenOf({2.5f, 0, -1}), white));
    EXPECT_TRUE(PixelIs(image, ScreenOf({0, 2.5f, -1}), white));
    EXPECT_EQ(shared.GetColor(), white);

    // The override did not stick to the program: drawing the tinted one last changes nothing.
    std::swap(list.items[0], list.items[2]);
    image = RenderScreen();
    EXPECT_TRUE(PixelIs(image, ScreenOf({2.5f, 0, -1}), white));
    EXPECT_TRUE(PixelIs(image, ScreenOf({-2.5f, 0, -1}), green));
}

TEST_F(RenderTest, StaticBatchingDrawsTheSameImageWithOneDrawCall) {
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(0.8f)));
    Material& stone = NewMaterial(Shader::Standard(), {0.8f, 0.6f, 0.4f, 1.0f});
    Material& metal = NewMaterial(Shader::Standard(), {0.3f, 0.3f, 0.9f, 1.0f});
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) {
            // Each column is turned a further 0.4 radians, up to 2.0, so the faces meet the light
            // at different angles. A merge that transformed positions but not normals would change
            // the shading.
            glm::mat4 world =
                glm::rotate(At({x * 1.2f - 3.0f, y * 1.2f - 1.8f, 0}), 0.4f * x, glm::vec3(0, 1, 0));
            // Every third box is mirrored, which turns its winding round.
            if ((x + y) % 3 == 0) world = glm::scale(world, glm::vec3(-1.0f, 1.0f, 1.0f));
            // Odd sums take stone and even ones metal, 12 boxes each, mixed throughout the list.
            // Box (0, 0) comes first and is metal, which is why metal's batch is expected at index
            // 0.
            Add(box, (x + y) % 2 ? stone : metal, world);
        }
    LightFromCamera();
    list.ambient = glm::vec4(0.2f);
    Image separate = RenderScreen();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 24);

    StaticBatcher::Result batch = StaticBatcher::Combine(list.items);
    EXPECT_EQ(batch.meshes.size(), 2u);
    ASSERT_EQ(batch.items.size(), 2u);
    EXPECT_EQ(batch.items[0].material, &metal);
    // Draw items point to their meshes by bare pointer, so batch has to stay alive until the
    // render below is done.
    list.items = batch.items;
    Image batched = RenderScreen();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 2);
    EXPECT_EQ(renderer.GetStatistics().triangles, 24u * 12u);

    int differing = 0;
    // Near turns the floats back into the bytes they came from, so the conversion loses nothing.
    // The tolerance of 2 leaves room for rounding, since merged vertices reach the screen by a
    // different sequence of transforms.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (!Near(separate.Pixel(x, y), glm::vec4(batched.Pixel(x, y)) / 255.0f, 2)) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderTest, TransparentDrawsBackToFrontAndCanvasesAmongThem) {
    Mesh& quad = NewMesh(MeshBuilder::Quad(4.0f, 4.0f));
    Material& nearGlass = NewMaterial(Shader::Unlit(), {1.0f, 0.0f, 0.0f, 0.75f});
    Material& farGlass = NewMaterial(Shader::Unlit(), {0.0f, 0.0f, 1.0f, 0.75f});
    nearGlass.SetBlendMode(Material::BlendMode::ALPHA);
    farGlass.SetBlendMode(Material::BlendMode::ALPHA);
    // Listed nearest first: only sorting gets the far one drawn first.
    Add(quad, nearGlass, At({0, 0, -1}));
    Add(quad, farGlass, At({0, 0, 1}));
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        RenderList::Canvas canvas;
        // The canvases stand at z = -3, -1 and 1, which is 7, 9 and 11 units from the camera, so
        // farthest first means 2, 1, 0.
        canvas.position = {0.0f, 0.0f, i * 2.0f - 3.0f};
        // The callback only records its index and draws nothing, so the glass colours are
        // unaffected. It captures order by reference, so it must not run once that local is gone.
        canvas.draw = [&order, i](const Camera&, Renderer&) { order.push_back(i); };
        list.canvases.push_back(canvas);
    }

    Image image = RenderScreen();
    glm::u8vec4 centre = image.Pixel(WIDTH / 2, HEIGHT / 2);
    // Blue over the background, then red over that: red dominates.
    EXPECT_GT(centre.r, 170);
    // Blue goes first and gives 0.75 + 0.25 x 0.3 = 0.825; a quarter of that shows through the
    // red, 0.206 or about 53. In the wrong order blue would be near 196, and without the far quad
    // about 19, which the lower bound rules out.
    EXPECT_LT(centre.b, 70);
    EXPECT_GT(centre.b, 30);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST_F(RenderTest, CullingMaskLeavesOtherLayersOut) {
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Add(box, NewMaterial(Shader::Unlit(), red), At({0, 0, 0}));
    // Add takes no layer, so it is set on the stored copy. The camera's mask has one bit per
    // layer: clearing bit 5 hides this item, and setting only bit 5 shows it.
    list.items.back().layer = 5;
    camera.cullingMask = Camera::EVERYTHING & ~(1u << 5);
    Image image = RenderScreen();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 0);
    EXPECT_TRUE(PixelIs(image, {WIDTH / 2, HEIGHT / 2}, background));
    camera.cullingMask = 1u << 5;
    image = RenderScreen();
    EXPECT_TRUE(PixelIs(image, {WIDTH / 2, HEIGHT / 2}, red));
}

TEST_F(RenderTest, WhatLiesOutsideTheViewIsNotDrawn) {
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Material& paint = NewMaterial(Shader::Unlit(), red);
    // Behind the camera, beyond the far plane, far off to the side.
    Add(box, paint, At({0, 0, -20}));
    // With the camera at z = -10 and a far plane of 50, the view ends at z = 40.
    Add(box, paint, At({0, 0, 60}));
    Add(box, paint, At({40, 0, 0}));
    RenderScreen();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 0);
    // A box that only pokes in at the left edge is drawn.
    float edge = 10.0f * std::tan(glm::radians(30.0f)) * WIDTH / HEIGHT;
    // Half the view's width at z = 0 is 10 x 0.577 x 160 / 120 = 7.70. This box spans x = -9.6 to
    // -7.6, so its centre is outside and only 0.1 reaches in there; a check of the centre alone
    // would drop it. The three earlier boxes are still listed, so a count of 1 covers them again.
    Add(box, paint, At({-edge - 0.9f, 0, 0}));
    Image image = RenderScreen();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 1);
    EXPECT_TRUE(PixelIs(image, {0, HEIGHT / 2}, red));
}

TEST_F(RenderTest, AlphaCutoffAndMainTextureOffsetAndScale) {
    // Left texel opaque green, right texel fully transparent.
    auto texture = Texture::FromPixels(2, 1, {0, 255, 0, 255, 255, 255, 255, 0});
    // Point filtering keeps the two texels apart; blending them would give in-between alphas
    // around the cutoff.
    texture->filter = Texture::Filter::POINT;
    Mesh& quad = NewMesh(MeshBuilder::Quad(4.0f, 4.0f));
    Material& decal = NewMaterial(Shader::Standard(), white);
    decal.SetMainTexture(texture);
    decal.SetFloat("_cutoff", 0.5f);
    Add(quad, decal, At({0, 0, 0}));
    list.ambient = glm::vec4(1.0f);

    // The quad spans x = -2..2, so U = (x + 2) / 4 before offset and scale;
    // each case samples two places that fall on texel centres.
    struct Case {
        glm::vec2 offset, scale;
        float x1, x2;
        glm::vec4 at1, at2;
    };
    // U wraps past 1. With offset 0.5, x = 1 gives 0.75 + 0.5 = 1.25, which wraps to 0.25 and is
    // green. With scale 2, x = 1.5 gives 0.875 x 2 = 1.75, which wraps to 0.75, the transparent
    // texel that the cutoff removes.
    const Case cases[] = {
        {{0.0f, 0.0f}, {1.0f, 1.0f}, -1.0f, 1.0f, green, background},
        {{0.5f, 0.0f}, {1.0f, 1.0f}, -1.0f, 1.0f, background, green},
        {{0.0f, 0.0f}, {2.0f, 1.0f}, -1.5f, -0.5f, green, background},
        {{0.0f, 0.0f}, {2.0f, 1.0f}, 0.5f, 1.5f, green, background},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset.x) + " scale " + std::to_string(c.scale.x));
        // Both values are set on each pass because the material keeps those of the case before.
        decal.SetMainTextureOffset(c.offset);
        decal.SetMainTextureScale(c.scale);
        Image image = RenderScreen();
        EXPECT_TRUE(PixelIs(image, ScreenOf({c.x1, 0, 0}), c.at1));
        EXPECT_TRUE(PixelIs(image, ScreenOf({c.x2, 0, 0}), c.at2));
    }
}

TEST_F(RenderTest, BrokenShaderIsLoggedAndDrawsNothing) {
    test::LogCapture log;
    // The vertex stage is valid and the fragment stage uses an undeclared name, so the log has to
    // blame the fragment stage.
    auto broken = std::make_shared<Shader>(
        "Broken",
        "#version 300 es\nin vec3 a_Position;\nvoid main() { gl_Position = vec4(a_Position, 1.0); }\n",
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = undefinedThing; }\n",
        std::vector<Shader::Property>{});
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Add(box, NewMaterial(broken, red), At({0, 0, 0}));
    Image image = RenderScreen();
    // The second frame shows whether the error repeats. The statistics checked below come from it,
    // while the image is from the first.
    RenderScreen();
    EXPECT_TRUE(log.Contains("Shader: Broken: fragment shader does not compile: "));
    EXPECT_TRUE(log.Contains("undefinedThing"));
    // Logged once, not on every frame.
    EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
    EXPECT_FALSE(broken->ErrorLog().empty());
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 0);
    EXPECT_TRUE(PixelIs(image, {WIDTH / 2, HEIGHT / 2}, background));
}

TEST_F(RenderTest, FaultyMeshIsReportedOnceAndSkipped) {
    test::LogCapture log;
    Mesh& broken = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    std::vector<uint32_t> indices = broken.Triangles();
    // One bad index in the last triangle is enough for the whole mesh to be left out, so the good
    // box is the single draw counted below.
    indices.back() = 999;
    broken.SetTriangles(indices);
    Mesh& good = NewMesh(MeshBuilder::Box(glm::vec3(1.0f)));
    Add(broken, NewMaterial(Shader::Unlit(), red), At({0, 0, 0}));
    Add(good, NewMaterial(Shader::Unlit(), green), At({3, 0, 0}));
    for (int frame = 0; frame < 3; ++frame) RenderScreen();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 1);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 1);
    EXPECT_TRUE(log.Contains("Mesh: Box: index 999 out of range"));
    // Mended, it draws again.
    indices.back() = 0;
    // Setting the triangles again has to lift the fault, or the mesh would stay skipped. Index 0
    // is within range for a mesh that has vertices.
    broken.SetTriangles(indices);
    EXPECT_TRUE(PixelIs(RenderScreen(), {WIDTH / 2, HEIGHT / 2}, red));
}

TEST_F(RenderTest, MeshesUploadAgainAfterTheContextIsRemade) {
    test::LogCapture log;
    Mesh& box = NewMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Add(box, NewMaterial(Shader::Standard(), red), At({0, 0, 0}));
    list.ambient = glm::vec4(1.0f);
    EXPECT_TRUE(PixelIs(RenderScreen(), {WIDTH / 2, HEIGHT / 2}, red));

    uint64_t generation = GraphicsContext::Generation();
    // GL objects die with their context, so what was uploaded for the first frame is gone while
    // the Mesh and Shader objects live on. The same list must draw again unaided. Pointers taken
    // from Context() before this call are dangling after it.
    ASSERT_NE(RecreateContext(), nullptr);
    EXPECT_EQ(GraphicsContext::Generation(), generation + 1);
    EXPECT_TRUE(PixelIs(RenderScreen(), {WIDTH / 2, HEIGHT / 2}, red));

    // The screen can be resized.
    Context()->SetSize(320, 200);
    Image large = RenderScreen();
    EXPECT_EQ(large.width, 320);
    EXPECT_EQ(large.height, 200);
    EXPECT_TRUE(PixelIs(large, {160, 100}, red));
    EXPECT_TRUE(PixelIs(large, {2, 2}, background));
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
}

// Needs only the context, so it goes without the camera, list and renderer of RenderTest.
class GraphicsContextTest : public test::RenderFixture {};

TEST_F(GraphicsContextTest, RefusesASecondContextAndBadSizes) {
    test::LogCapture log;
    GraphicsContext::Options options;
    // SetUp has already made the context, so this second request must fail and leave the first in
    // use.
    EXPECT_EQ(GraphicsContext::Create(options), nullptr);
    EXPECT_TRUE(log.Contains("GraphicsContext: a graphics context exists already"));
    EXPECT_TRUE(Context()->IsOffscreen());

    Context()->SetSize(0, 50);
    EXPECT_TRUE(log.Contains("GraphicsContext: ignoring screen size 0x50"));
    EXPECT_EQ(Context()->Size(), glm::ivec2(WIDTH, HEIGHT));
    // An accepted size must reach the read-back too, not just the value Size returns.
    Context()->SetSize(1280, 720);
    EXPECT_EQ(Context()->Size(), glm::ivec2(1280, 720));
    EXPECT_EQ(ScreenCapture::ReadScreen().width, 1280);
}

}  // namespace
}  // namespace gs
