/*
 * Meshes from MeshBuilder are checked for shape, winding and normals, and Mesh itself for
 * validation and copying. Two helpers carry the geometric checks: one compares each triangle's
 * winding with its vertex normal, the other adds up the area lying at a given height. Both read
 * the index list three at a time, so they rely on whole triangles.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// Every triangle of a built mesh must wind clockwise seen from the side its
// vertex normals point to, or the renderer culls it away.
void ExpectFrontFacesOut(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& t = mesh.Triangles();
    // The normals are read with vertex indices below, so the counts must agree first. A failure
    // here leaves only this helper; the calling test goes on.
    ASSERT_EQ(n.size(), v.size());
    for (size_t i = 0; i < t.size(); i += 3) {
        // The cross product of two edges gives the side the triangle faces. A triangle without
        // area gives zero and fails too, since the test is strictly greater.
        glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(glm::dot(face, n[t[i]]), 0.0f) << mesh.name << " triangle " << i / 3;
    }
}

// Adds up the triangles lying wholly in the plane at y; half the cross product's length is a
// triangle's area. Areas are never negative, so overlapping triangles would show as too large a
// sum.
float CapArea(const Mesh& mesh, float y) {
    float area = 0.0f;
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        if (v[t[i]].y == y && v[t[i + 1]].y == y && v[t[i + 2]].y == y && mesh.Normals()[t[i]].y != 0.0f)
            area += glm::length(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]])) * 0.5f;
    return area;
}

TEST(MeshBuilder, ClosedShapesFaceOutwards) {
    auto box = MeshBuilder::Box({2.0f, 1.0f, 4.0f}, {0.0f, 0.5f, 0.0f});
    // Four corners for each of six faces: they aren't shared between faces, as each face needs its
    // own normal.
    EXPECT_EQ(box->VertexCount(), 24u);
    EXPECT_EQ(box->TriangleCount(), 12u);
    ExpectFrontFacesOut(*box);
    EXPECT_EQ(box->GetBounds().Min(), glm::vec3(-1.0f, 0.0f, -2.0f));
    EXPECT_EQ(box->GetBounds().Max(), glm::vec3(1.0f, 1.0f, 2.0f));
    // Outward also means away from the centre.
    for (size_t i = 0; i < box->VertexCount(); ++i)
        EXPECT_GT(glm::dot(box->Vertices()[i] - box->GetBounds().center, box->Normals()[i]), 0.0f);

    auto cylinder = MeshBuilder::Cylinder(0.5f, 2.0f, 12);
    // Each of the 12 segments has two triangles on the side and one on each cap.
    EXPECT_EQ(cylinder->TriangleCount(), 12u * 4u);
    ExpectFrontFacesOut(*cylinder);
    EXPECT_TRUE(cylinder->Validate());
}

TEST(MeshBuilder, QuadCornersInTheOrderTheUvRemapExpects) {
    auto quad = MeshBuilder::Quad(2.0f, 1.0f);
    ExpectFrontFacesOut(*quad);
    // Seen from -Z, where the normals point, the corners run clockwise from the top right.
    const glm::vec3 corners[] = {
        {1.0f, 0.5f, 0.0f}, {1.0f, -0.5f, 0.0f}, {-1.0f, -0.5f, 0.0f}, {-1.0f, 0.5f, 0.0f}};
    const glm::vec2 uvs[] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad->Vertices()[i], corners[i]);
        EXPECT_EQ(quad->UVs()[i], uvs[i]);
        EXPECT_EQ(quad->Normals()[i], glm::vec3(0.0f, 0.0f, -1.0f));
    }
}

TEST(MeshBuilder, ExtrudesConcaveOutlinesEitherWayRound) {
    // An L shape of area 3, given clockwise and counter-clockwise.
    std::vector<glm::vec2> outline = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (bool reversed : {false, true}) {
        std::vector<glm::vec2> points = outline;
        if (reversed) std::reverse(points.begin(), points.end());
        auto prism = MeshBuilder::Extrude(points, 0.5f);
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        EXPECT_TRUE(prism->Validate());
        ExpectFrontFacesOut(*prism);
        EXPECT_NEAR(CapArea(*prism, 0.5f), 3.0f, 1e-5f);
        EXPECT_NEAR(CapArea(*prism, 0.0f), 3.0f, 1e-5f);
        // Side normals point away from the shape: the walls at x = 2 and x = 0
        // face +X and -X, the inner corner's walls face +X and +Z.
        for (size_t i = 0; i < prism->VertexCount(); ++i) {
            glm::vec3 normal = prism->Normals()[i];
            float x = prism->Vertices()[i].x;
            // A normal without a Y part marks a side wall. The inner wall at x = 1 is left out
            // here.
            if (normal.y == 0.0f && normal.x != 0.0f && (x == 2.0f || x == 0.0f)) {
                EXPECT_EQ(normal.x, x == 2.0f ? 1.0f : -1.0f);
            }
        }
        // The outline's second coordinate becomes Z, and the height of 0.5 goes up Y from 0.
        EXPECT_EQ(prism->GetBounds().Max(), glm::vec3(2.0f, 0.5f, 2.0f));
    }
    // Two points enclose nothing. The result is an empty mesh, not a null pointer.
    EXPECT_EQ(MeshBuilder::Extrude({{0, 0}, {1, 0}}, 1.0f)->VertexCount(), 0u);
}

TEST(Mesh, ValidateRefusesInconsistentData) {
    struct Case {
        const char* what;
        size_t normals;
        size_t uvs;
        std::vector<uint32_t> indices;
        const char* message;
    };
    // Each failing row breaks one rule for a mesh of three vertices, whose highest valid index is
    // 2. The last row shows that UVs may be missing altogether, though not be too few.
    const Case cases[] = {
        {"index out of range", 3, 3, {0, 1, 3}, "index 3 out of range"},
        {"partial triangle", 3, 3, {0, 1}, "multiple of 3"},
        {"too few normals", 2, 3, {0, 1, 2}, "normal count"},
        {"too few UVs", 3, 1, {0, 1, 2}, "UV count"},
        {"consistent", 3, 0, {0, 1, 2}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps an earlier case's message from satisfying this one.
        test::LogCapture log;
        Mesh mesh("Probe");
        mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        mesh.SetNormals(std::vector<glm::vec3>(c.normals, glm::vec3(0, 0, -1)));
        mesh.SetUVs(std::vector<glm::vec2>(c.uvs, glm::vec2(0)));
        mesh.SetTriangles(c.indices);
        EXPECT_EQ(mesh.Validate(), c.message == nullptr);
        if (c.message) {
            EXPECT_TRUE(log.Contains(std::string("Mesh: Probe: ")) && log.Contains(c.message));
        }
    }
}

TEST(Mesh, CopiesAreIndependentAndNormalsFollowWinding) {
    auto quad = MeshBuilder::Quad();
    Mesh copy = *quad;
    std::vector<glm::vec2> uvs(4, glm::vec2(0.25f));
    copy.SetUVs(uvs);
    EXPECT_EQ(quad->UVs()[0], glm::vec2(1.0f, 1.0f));
    // The copied normals are removed first, so the values checked below can only come from the
    // winding.
    copy.SetNormals({});
    copy.RecalculateNormals();
    for (const auto& normal : copy.Normals()) EXPECT_EQ(normal, glm::vec3(0.0f, 0.0f, -1.0f));
}

}  // namespace
}  // namespace gs
