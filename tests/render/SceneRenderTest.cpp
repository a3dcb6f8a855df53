/*
 * Checks the path from scene objects to pixels: objects with mesh, camera, light or particle
 * components live in a SceneRuntime, stepping it runs the attached SceneRenderer, and the screen
 * is read back. Tests change objects between frames and look for the effect in pixels, in the
 * renderer's statistics or in its count of static merges. Time comes from a manual clock, so steps
 * have a fixed length and results repeat. A change to the scene shows on screen only after another
 * Frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Clock.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Shader.h"
#include "platform/render/StaticObject.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/support/RenderFixture.h"

namespace gs {
namespace {

const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
const glm::vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
const glm::vec4 background(0.1f, 0.2f, 0.3f, 1.0f);

// Unlit, so the scene's light does not alter the colour. Each call makes a new material, so tests
// that need a shared one, such as the merging ones, call this once and pass the result on.
std::shared_ptr<Material> Flat(const glm::vec4& color) {
    auto material = std::make_shared<Material>(Shader::Unlit(), "flat");
    material->SetColor(color);
    return material;
}

::testing::AssertionResult PixelIs(const Image& image, int x, int y, const glm::vec4& color) {
    glm::u8vec4 pixel = image.Pixel(x, y);
    glm::ivec4 expected(glm::round(color * 255.0f));
    // Alpha is not compared, and each of the other channels may be off by up to 6 byte steps.
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - expected[c]) > 6)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(pixel.r)
                                                 << ", " << int(pixel.g) << ", " << int(pixel.b) << ")";
    return ::testing::AssertionSuccess();
}

// A runtime on a manual clock, a scene renderer plugged into its frame loop, and a
// camera at (0, 0, -10) looking along +Z at the origin: one world unit at the
// origin is about 10 pixels of the 160 x 120 screen.
class SceneRenderTest : public test::RenderFixture {
protected:
    SceneRenderTest() {
        renderer.Attach();
        SceneObject& cameraObject = runtime.CreateObject("Camera");
        cameraObject.tag = CameraComponent::MAIN_TAG;
        cameraObject.SetPosition({0.0f, 0.0f, -10.0f});
        // The component belongs to its scene object and this pointer only borrows it, so it is
        // good for as long as that object lives.
        camera = &cameraObject.AddComponent<CameraComponent>();
        camera->camera.backgroundColor = background;
        camera->camera.nearClipPlane = 0.5f;
        camera->camera.farClipPlane = 50.0f;
        runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    }

    SceneObject& AddBox(const std::string& name, const std::shared_ptr<Material>& material,
                        SceneObject* parent = nullptr) {
        SceneObject& object = runtime.CreateObject(name, parent);
        // The boxes are all given the same mesh, so changing the fixture's mesh directly would not
        // be a change to one object alone.
        object.AddComponent<MeshFilter>(box);
        object.AddComponent<MeshRenderer>(material);
        return object;
    }

    // Runs one frame and reads the screen back.
    Image Frame() {
        // Step also draws, through the attached renderer, so the read-back has to come after it.
        runtime.Step();
        EXPECT_TRUE(GraphicsContext::CheckErrors("scene frame"));
        return ScreenCapture::ReadScreen();
    }

    // The order of these members matters. The clock is in place before the runtime is built, and
    // the renderer, which refers to the runtime, is destroyed before it. Each step advances time
    // by 0.1 seconds.
    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    SceneRenderer renderer{runtime};
    CameraComponent* camera = nullptr;
    std::shared_ptr<Mesh> box = MeshBuilder::Box(glm::vec3(1.0f));
};

TEST_F(SceneRenderTest, DrawsObjectsWhereTheirParentsPutThem) {
    AddBox("Centre", Flat(red));
    SceneObject& parent = runtime.CreateObject("Parent");
    // The child sits at its parent's origin, and the parent is moved only afterwards, so the
    // child's place on screen comes from the parent alone.
    AddBox("Child", Flat(green), &parent).SetLocalPosition({0.0f, 0.0f, 0.0f});
    parent.SetPosition({3.0f, 0.0f, 0.0f});
    // A lit box above shows the light reaches standard materials.
    auto lit = std::make_shared<Material>(Shader::Standard(), "lit");
    AddBox("Lit", lit).SetPosition({0.0f, 3.0f, 0.0f});

    Image image = Frame();
    ASSERT_FALSE(image.Empty());
    EXPECT_TRUE(PixelIs(image, 80, 60, red));
    glm::vec3 child = camera->WorldToScreenPoint({3.0f, 0.0f, 0.0f});
    // Three units at about 10.4 pixels each put the child near x = 111. The check makes sure the
    // sample is well clear of the red box at 80.
    EXPECT_GT(child.x, 95.0f);
    EXPECT_TRUE(PixelIs(image, int(child.x), int(child.y), green));
    glm::vec3 litAt = camera->WorldToScreenPoint({0.0f, 3.0f, 0.0f});
    // The exact shade depends on the light and the material's default colour, so the test asks
    // only for something other than the background.
    EXPECT_FALSE(PixelIs(image, int(litAt.x), int(litAt.y), background));
    EXPECT_TRUE(PixelIs(image, 5, 5, background));
    EXPECT_EQ(renderer.GetStatistics().cameras, 1);

    // Moving the parent moves the child's draw; deactivating it removes it.
    parent.SetPosition({-3.0f, 0.0f, 0.0f});
    image = Frame();
    EXPECT_TRUE(PixelIs(image, int(child.x), int(child.y), background));
    glm::vec3 moved = camera->WorldToScreenPoint({-3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(PixelIs(image, int(moved.x), int(moved.y), green));
    parent.SetActive(false);
    EXPECT_TRUE(PixelIs(Frame(), int(moved.x), int(moved.y), background));
}

TEST_F(SceneRenderTest, CamerasCullLayersAndDrawInDepthOrder) {
    AddBox("Hidden", Flat(red)).layer = 5;
    camera->camera.cullingMask = Camera::EVERYTHING & ~(1u << 5);
    EXPECT_TRUE(PixelIs(Frame(), 80, 60, background));

    // A second camera of higher depth draws only layer 5 over the first one's
    // picture; it was added first, so only the depth order makes it draw last.
    SceneObject& overlay = runtime.CreateObject("Overlay");
    // Index 0 puts the overlay ahead of the first camera among its siblings. Drawn in that order,
    // its picture would be wiped when the first camera clears the screen.
    overlay.SetSiblingIndex(0);
    overlay.SetPosition({0.0f, 0.0f, -10.0f});
    CameraComponent& top = overlay.AddComponent<CameraComponent>();
    top.depth = 1.0f;
    top.camera.cullingMask = 1u << 5;
    // Clearing only depth keeps the first camera's colours, while its depth values cannot hide
    // what the overlay draws.
    top.camera.clearFlags = Camera::ClearFlags::DEPTH;
    EXPECT_TRUE(PixelIs(Frame(), 80, 60, red));
    EXPECT_EQ(renderer.GetStatistics().cameras, 2);
    // The main camera is found by its tag, so neither the overlay's place in the order nor its
    // higher depth makes it the main one.
    EXPECT_EQ(CameraComponent::Main(runtime), camera);
}

TEST_F(SceneRenderTest, TemplateCopiesShareMaterialsUnlessTheyTakeTheirOwn) {
    SceneObject& original = runtime.CreateTemplate("Block");
    original.AddComponent<MeshFilter>(box);
    original.AddComponent<MeshRenderer>(Flat(red));
    SceneObject& left = runtime.Instantiate(original);
    SceneObject& middle = runtime.Instantiate(original);
    SceneObject& right = runtime.Instantiate(original);
    left.SetPosition({-3.0f, 0.0f, 0.0f});
    right.SetPosition({3.0f, 0.0f, 0.0f});
    MeshRenderer* leftRenderer = left.GetComponent<MeshRenderer>();
    MeshRenderer* rightRenderer = right.GetComponent<MeshRenderer>();
    ASSERT_TRUE(leftRenderer && rightRenderer);
    EXPECT_EQ(leftRenderer->SharedMaterial(), rightRenderer->SharedMaterial());

    // An own material and a property block colour change one copy each.
    leftRenderer->GetMaterial()->SetColor(green);
    rightRenderer->PropertyBlock().SetColor("_Color", blue);
    EXPECT_NE(leftRenderer->SharedMaterial(), middle.GetComponent<MeshRenderer>()->SharedMaterial());
    EXPECT_EQ(original.GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(), red);

    Image image = Frame();
    glm::vec3 l = camera->WorldToScreenPoint({-3.0f, 0.0f, 0.0f});
    glm::vec3 r = camera->WorldToScreenPoint({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(PixelIs(image, int(l.x), int(l.y), green));
    // The middle copy was neither moved nor recoloured, so it shows the template's red at the
    // origin.
    EXPECT_TRUE(PixelIs(image, 80, 60, red));
    EXPECT_TRUE(PixelIs(image, int(r.x), int(r.y), blue));
}

TEST_F(SceneRenderTest, StaticObjectsMergeIntoOneDrawAndFollowChanges) {
    SceneObject& board = runtime.CreateObject("Board");
    board.AddComponent<StaticObject>();
    // One material for all three pieces is what lets them become a single draw.
    auto material = Flat(green);
    SceneObject* pieces[3];
    for (int i = 0; i < 3; ++i) {
        pieces[i] = &AddBox("Piece", material, &board);
        pieces[i]->SetLocalPosition({float(i - 1) * 2.5f, 0.0f, 0.0f});
    }
    Image image = Frame();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 1);
    EXPECT_EQ(renderer.StaticDrawCount(), 1);
    glm::vec3 first = camera->WorldToScreenPoint({-2.5f, 0.0f, 0.0f});
    EXPECT_TRUE(PixelIs(image, int(first.x), int(first.y), green));

    // An unchanged scene keeps the merge; a moved piece is merged again where it now is.
    Frame();
    EXPECT_EQ(renderer.StaticMergeCount(), 1);
    pieces[0]->SetLocalPosition({-2.5f, 3.0f, 0.0f});
    image = Frame();
    EXPECT_EQ(renderer.StaticMergeCount(), 2);
    EXPECT_TRUE(PixelIs(image, int(first.x), int(first.y), background));
    glm::vec3 raised = camera->WorldToScreenPoint({-2.5f, 3.0f, 0.0f});
    EXPECT_TRUE(PixelIs(image, int(raised.x), int(raised.y), green));

    // A mesh changed in place is merged again once that is asked for.
    Mesh* own = pieces[1]->GetComponent<MeshFilter>()->GetMesh();
    Frame();
    EXPECT_EQ(renderer.StaticMergeCount(), 3);
    std::vector<glm::vec3> vertices = own->Vertices();
    for (glm::vec3& vertex : vertices) vertex.y -= 3.0f;
    own->SetVertices(vertices);
    // The vertices are changed inside a mesh the merge has already used, so the renderer is told
    // to rebuild. The piece then appears 3 units lower and leaves the centre empty.
    renderer.InvalidateStatic();
    image = Frame();
    EXPECT_EQ(renderer.StaticMergeCount(), 4);
    glm::vec3 lowered = camera->WorldToScreenPoint({0.0f, -3.0f, 0.0f});
    EXPECT_TRUE(PixelIs(image, int(lowered.x), int(lowered.y), green));
    EXPECT_TRUE(PixelIs(image, 80, 60, background));

    // Without batching each renderer is its own draw.
    renderer.staticBatching = false;
    Frame();
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 3);
}

TEST_F(SceneRenderTest, DynamicPartOfAStaticObjectMovesWithoutAnotherMerge) {
    SceneObject& board = runtime.CreateObject("Board");
    board.AddComponent<StaticObject>();
    auto material = Flat(green);
    AddBox("Piece", material, &board).SetLocalPosition({-2.5f, 0.0f, 0.0f});
    SceneObject& dish = AddBox("Dish", material, &board);
    // The dish shares the board's material and parent, so this component alone keeps it out of the
    // merge. That gives two draws: the merged piece and the dish.
    dish.AddComponent<DynamicObject>();
    dish.SetLocalPosition({2.5f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(renderer.StaticDrawCount(), 1);
    EXPECT_EQ(renderer.GetStatistics().drawCalls, 2);
    dish.SetLocalPosition({2.5f, 3.0f, 0.0f});
    const Image image = Frame();
    // The count stays at 1 although the dish moved, while the pixel below shows it at its new
    // place.
    EXPECT_EQ(renderer.StaticMergeCount(), 1);
    const glm::vec3 raised = camera->WorldToScreenPoint({2.5f, 3.0f, 0.0f});
    EXPECT_TRUE(PixelIs(image, int(raised.x), int(raised.y), green));
}

TEST_F(SceneRenderTest, CameraComponentFollowsItsObject) {
    SceneObject& rig = runtime.CreateObject("Rig");
    rig.SetPosition({0.0f, 10.0f, 0.0f});
    camera->Object().SetParent(&rig, false);
    // The constructor put the camera at z = -10, so its local position is zeroed to place it
    // exactly on the rig, 10 units above the origin.
    camera->Object().SetLocalPosition({0.0f, 0.0f, 0.0f});
    camera->Object().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // looking straight down
    // No frame has run since the camera moved, so the component must take its pose from the object
    // when asked. The z of a screen point is the distance along the view, here 10, and feeding
    // (80, 60, 10) back must return the origin.
    glm::vec3 screen = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(screen.x, 80.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 60.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
    Ray ray = camera->ScreenPointToRay({80.0f, 60.0f});
    EXPECT_NEAR(ray.direction.y, -1.0f, 1e-4f);
    glm::vec3 back = camera->ScreenToWorldPoint({80.0f, 60.0f, 10.0f});
    EXPECT_NEAR(glm::length(back), 0.0f, 1e-3f);
}

TEST_F(SceneRenderTest, DisabledCameraDrawsOnlyWhenAskedIntoItsTexture) {
    AddBox("Subject", Flat(red));
    SceneObject& portraitObject = runtime.CreateObject("Portrait");
    portraitObject.SetPosition({0.0f, 0.0f, -5.0f});
    CameraComponent& portrait = portraitObject.AddComponent<CameraComponent>();
    auto texture = std::make_shared<RenderTexture>(32, 32);
    portrait.camera.targetTexture = texture;
    portrait.camera.backgroundColor = blue;
    // Disabled, the portrait camera is left out of the frame loop, so the frame below counts one
    // camera. RenderCamera then draws it on request, into its texture.
    portrait.SetEnabled(false);
    Frame();
    EXPECT_EQ(renderer.GetStatistics().cameras, 1);
    EXPECT_TRUE(renderer.RenderCamera(portrait));
    Image picture = texture->ReadPixels();
    EXPECT_TRUE(PixelIs(picture, 16, 16, red));
    EXPECT_TRUE(PixelIs(picture, 0, 0, blue));
    EXPECT_TRUE(GraphicsContext::CheckErrors("portrait"));
}

TEST_F(SceneRenderTest, ParticleSystemsPlayOnEnableAndFollowTheirObject) {
    SceneObject& emitter = runtime.CreateObject("Sparks");
    emitter.SetPosition({2.0f, 1.0f, 0.0f});
    ParticleSystemComponent& sparks = emitter.AddComponent<ParticleSystemComponent>();
    sparks.system.emissionRate = 20.0f;
    // Without speed the particles stay where they were emitted, so their x of 2 shows they start
    // at the object's position instead of the world origin.
    sparks.system.startSpeed = 0.0f;
    sparks.system.material = Flat(red);
    // Nothing has called Play; adding the component to an active object is enough to start the
    // system.
    EXPECT_TRUE(sparks.system.IsPlaying());
    Frame();
    Frame();
    ASSERT_FALSE(sparks.system.Particles().empty());
    EXPECT_NEAR(sparks.system.Particles().front().position.x, 2.0f, 1e-4f);
    // Two frames of 0.1 seconds each make 0.2. At 20 particles a second, that is time enough for
    // about four.
    EXPECT_NEAR(sparks.system.Time(), 0.2, 1e-6);
}

}  // namespace
}  // namespace gs
