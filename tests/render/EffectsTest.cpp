/*
 * Particle systems and lines are first checked as plain data, by simulating or building their
 * meshes and reading the vertices, and then drawn together to check real pixels. Particles come
 * from playing over time or from a direct Emit, and Simulate moves, colours and retires them.
 * BuildMesh turns particles or line points into triangles that face the given camera position. In
 * the drawing test the render list holds pointers, so later changes to a line or system show in
 * the next Render.
 */
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Shader.h"
#include "tests/support/RenderFixture.h"

namespace gs {
namespace {

// Runs the system for `seconds` in frames of 1/50 s.
void Advance(ParticleSystem& system, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
    // number doesn't lose one: 0.6 s gives 30 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 50.0f + 0.5f); ++frame) system.Simulate(0.02f);
}

TEST(ParticleSystem, EmitsAtItsRateWhilePlaying) {
    ParticleSystem system;
    system.emissionRate = 30.0f;
    // The lifetime outlasts the whole test, so no particle expires and the count is simply what
    // was emitted: 30 in the first second, then 2 x 5 more, making 40. The tolerance of 1 allows
    // for a particle falling due right at a frame's edge.
    system.startLifetime = 10.0f;
    Advance(system, 1.0f);
    EXPECT_TRUE(system.Particles().empty()) << "nothing before Play";

    system.Play();
    Advance(system, 1.0f);
    EXPECT_NEAR(static_cast<int>(system.Particles().size()), 30, 1);
    // The rate can change while playing (damage sparks grow with damage).
    system.emissionRate = 5.0f;
    Advance(system, 2.0f);
    EXPECT_NEAR(static_cast<int>(system.Particles().size()), 40, 1);

    // Stopping ends the emission; what is out lives on, until cleared.
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    Advance(system, 1.0f);
    EXPECT_NEAR(static_cast<int>(system.Particles().size()), 40, 1);
    EXPECT_TRUE(system.IsAlive());
    // With true the living particles are removed too, so the system is dead at once and need not
    // wait for their lifetimes to end.
    system.Stop(true);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, LifetimeDurationAndLimit) {
    ParticleSystem system;
    system.emissionRate = 10.0f;
    // Particles live half as long as the emission lasts, so at the end about 10 x 0.5 = 5 are left
    // of the 10 emitted.
    system.startLifetime = 0.5f;
    system.looping = false;
    system.duration = 1.0f;
    system.Play();
    Advance(system, 1.0f);
    EXPECT_FALSE(system.IsPlaying()) << "a one-shot stops after its duration";
    EXPECT_NEAR(static_cast<int>(system.Particles().size()), 5, 1) << "only the last half second lives";
    // 0.6 s is longer than the lifetime of 0.5 s, so even the last particle has gone.
    Advance(system, 0.6f);
    EXPECT_FALSE(system.IsAlive());

    ParticleSystem capped;
    capped.maxParticles = 3;
    // Emit works without Play, and whatever exceeds maxParticles is dropped: 10 asked for, 3 made.
    capped.Emit(10);
    EXPECT_EQ(capped.Particles().size(), 3u);
}

TEST(ParticleSystem, ParticlesFlyFallAndFade) {
    ParticleSystem system;
    // A zero angle takes away the spread, so the particle's path can be predicted exactly.
    system.shapeAngle = 0.0f;
    system.startSpeed = 2.0f;
    system.gravity = {0.0f, -10.0f, 0.0f};
    system.startLifetime = 2.0f;
    system.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    system.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    // Emitting along +X: the forward axis turned by a quarter turn about Y.
    system.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    system.position = {0.0f, 5.0f, 0.0f};
    system.Emit(1);
    // After 1 s at speed 2 the particle is at x = 2 and halfway through its life.
    Advance(system, 1.0f);
    ASSERT_EQ(system.Particles().size(), 1u);
    const auto& particle = system.Particles()[0];
    EXPECT_NEAR(particle.position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(particle.position.z, 0.0f, 1e-3f);
    // The fall is 0.5 x 10 x 1 = 5 from a height of 5, so y is near 0. The loose bound leaves room
    // for the error of summing the fall in steps.
    EXPECT_LT(particle.position.y, 0.5f);
    EXPECT_NEAR(particle.color.a, 0.5f, 1e-3f);
    // The end colour acts as a factor on the start colour. Its green of 1 leaves the 0.5 as it
    // was, where a straight blend from 0.5 to 1 would show 0.75 by now; alpha is halved on its way
    // to 0.
    EXPECT_NEAR(particle.color.g, 0.5f, 1e-3f);
}

TEST(ParticleSystem, BillboardsFaceTheCameraFarthestFirst) {
    ParticleSystem system;
    system.startSpeed = 0.0f;
    system.startSize = 2.0f;
    // The depths are emitted out of order, so the mesh is right only if BuildMesh sorts. A
    // particle stays where it was emitted when the system moves on, and with no speed it keeps
    // that place.
    for (float z : {1.0f, 9.0f, 4.0f}) {
        system.position = {0.0f, 0.0f, z};
        system.Emit(1);
    }
    Mesh& mesh = system.BuildMesh({0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    // Each particle becomes four vertices and two triangles.
    ASSERT_EQ(mesh.VertexCount(), 12u);
    EXPECT_EQ(mesh.TriangleCount(), 6u);
    const float farthestFirst[] = {9.0f, 4.0f, 1.0f};
    for (int quad = 0; quad < 3; ++quad) EXPECT_FLOAT_EQ(mesh.Vertices()[quad * 4].z, farthestFirst[quad]);
    // Each square is 2 x 2 around its particle and wound to face the camera.
    EXPECT_EQ(mesh.Vertices()[0], glm::vec3(-1.0f, 1.0f, 9.0f));
    EXPECT_EQ(mesh.Vertices()[2], glm::vec3(1.0f, -1.0f, 9.0f));
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    // The cross product of the two edges points to -Z, where the camera is, in agreement with the
    // normal.
    EXPECT_LT(glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).z, 0.0f);
    EXPECT_EQ(mesh.Normals()[0], glm::vec3(0.0f, 0.0f, -1.0f));
}

TEST(LineRenderer, RibbonFacesTheCameraAndCarriesWidthAndColour) {
    LineRenderer line;
    line.positions = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    line.endColor = {0.0f, 0.0f, 1.0f, 1.0f};
    line.textureMode = LineRenderer::TextureMode::TILE;
    Mesh& mesh = line.BuildMesh({0.0f, 0.0f, -5.0f});
    // Each point gives two vertices, one on either side of the line, and each of the two segments
    // gives two triangles. Vertices 0 and 1 thus belong to the first point and 4 and 5 to the
    // last.
    ASSERT_EQ(mesh.VertexCount(), 6u);
    EXPECT_EQ(mesh.TriangleCount(), 4u);
    // Seen from -Z the ribbon spreads in Y; its width runs from 0.2 to 0.6.
    EXPECT_NEAR(glm::distance(mesh.Vertices()[0], mesh.Vertices()[1]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::distance(mesh.Vertices()[4], mesh.Vertices()[5]), 0.6f, 1e-5f);
    EXPECT_NEAR(mesh.Vertices()[0].z, 0.0f, 1e-6f);
    // Vertex 2 belongs to the middle point, halfway along, so it takes half of each end colour.
    EXPECT_EQ(mesh.Colors()[2], glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
    // Tiled: U counts world units along the line.
    EXPECT_FLOAT_EQ(mesh.UVs()[4].x, 2.0f);
    // Seen from above the ribbon lies flat instead.
    Mesh& flat = line.BuildMesh({0.0f, 5.0f, 0.0f});
    // With the camera overhead the width spreads along Z, and the vertices keep the line's height
    // of 0.
    EXPECT_NEAR(flat.Vertices()[0].y, 0.0f, 1e-6f);
    // Points in local space are placed by the line's matrix.
    line.useWorldSpace = false;
    line.localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(line.WorldPoint(2), glm::vec3(1.0f, 3.0f, 0.0f));
}

class EffectsRenderTest : public test::RenderFixture {};

TEST_F(EffectsRenderTest, LinesAndParticlesDraw) {
    Camera camera;
    camera.position = {0.0f, 0.0f, -10.0f};
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    auto beam = std::make_shared<Material>(Shader::Line());
    beam->SetBlendMode(Material::BlendMode::ADDITIVE);
    LineRenderer line;
    line.material = beam;
    line.positions = {{-20.0f, -2.0f, 0.0f}, {20.0f, -2.0f, 0.0f}};
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = {0.0f, 1.0f, 0.0f, 1.0f};

    auto spark = std::make_shared<Material>(Shader::Line());
    spark->SetBlendMode(Material::BlendMode::ALPHA);
    ParticleSystem sparks;
    sparks.material = spark;
    sparks.startSpeed = 0.0f;
    sparks.startSize = 2.0f;
    sparks.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    sparks.position = {0.0f, 2.0f, 0.0f};
    sparks.Emit(1);

    RenderList list;
    list.lines.push_back(&line);
    list.particles.push_back(&sparks);
    Renderer renderer;
    renderer.Render(camera, list);
    Image image = ScreenCapture::ReadScreen();
    // The line and the sparks have different materials, so they can't share a draw.
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 2);
    glm::vec2 onLine(camera.WorldToScreenPoint({5.0f, -2.0f, 0.0f}));
    glm::vec2 onSpark(camera.WorldToScreenPoint({0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(image.Pixel(int(onLine.x), int(onLine.y)), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.Pixel(int(onSpark.x), int(onSpark.y)), glm::u8vec4(255, 0, 0, 255));
    // This pixel is at world height 0, between the line around y = -2 and the spark, which spans y
    // from 1 to 3, so it must show the background.
    EXPECT_EQ(image.Pixel(2, HEIGHT / 2), glm::u8vec4(0, 0, 0, 255));

    // Lines and particles keep to their layers too.
    line.layer = sparks.layer = 3;
    // Mask 1 holds only layer 0, so neither object on layer 3 is drawn.
    camera.cullingMask = 1u;
    renderer.ResetStatistics();
    renderer.Render(camera, list);
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 0);
    line.layer = sparks.layer = 0;
    camera.cullingMask = ~0u;

    // A second line and a particle of the additive material join the first
    // line's draw, and add up on screen; the alpha-blended sparks stay apart.
    LineRenderer cross = line;
    // The vertical line crosses the first at (5, -2), the very point sampled as onLine. Green plus
    // blue there proves that both were drawn and added.
    cross.positions = {{5.0f, -20.0f, 0.0f}, {5.0f, 20.0f, 0.0f}};
    cross.startColor = cross.endColor = {0.0f, 0.0f, 1.0f, 1.0f};
    ParticleSystem glowing;
    glowing.material = beam;
    glowing.startSpeed = 0.0f;
    glowing.startSize = 1.0f;
    glowing.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    // This spot is on the first line but far from the crossing, so any red here can only come from
    // the particle.
    glowing.position = {-5.0f, -2.0f, 0.0f};
    glowing.Emit(1);
    list.lines.push_back(&cross);
    list.particles.push_back(&glowing);
    renderer.ResetStatistics();
    renderer.Render(camera, list);
    // Four objects with two materials make two draws, so a line and a particle system can be
    // joined.
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 2);
    image = ScreenCapture::ReadScreen();
    EXPECT_EQ(image.Pixel(int(onLine.x), int(onLine.y)), glm::u8vec4(0, 255, 255, 255)) << "green and blue";
    const glm::vec2 onGlow(camera.WorldToScreenPoint({-5.0f, -2.0f, 0.0f}));
    EXPECT_GE(int(image.Pixel(int(onGlow.x), int(onGlow.y)).r), 200) << "the particle, on the line";
    EXPECT_EQ(image.Pixel(int(onSpark.x), int(onSpark.y)), glm::u8vec4(255, 0, 0, 255));
}

}  // namespace
}  // namespace gs
