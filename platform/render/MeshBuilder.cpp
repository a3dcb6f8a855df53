/*
 * Generates box, cylinder, quad and extruded outline meshes. Each shape fills a local Builder with
 * vertices and index triples, and Finish moves these into a new Mesh as submesh 0.
 * Builder::Triangle fixes the winding from an outward direction, so the shapes may pass corners in
 * either order. Vertices are duplicated wherever neighbouring faces need different normals or
 * texture coordinates. Extrude takes its caps from Triangulate, which works on the flat outline
 * alone.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Log.h"

namespace gs {

namespace {

// Collects vertices and triangles while a mesh is being built.
struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    // Returns the index of the new vertex. The three attribute lists grow together, which keeps
    // their counts equal as Mesh::Validate demands.
    uint32_t Add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // Adds a triangle, turning it round if needed so that its front faces `outward`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
        // The cross product points to the side from which the triangle looks clockwise. If that is
        // away from `outward`, swapping two corners reverses it. The corners must already have
        // been added.
        glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    // A rectangle around `center` spanned by the half axes `right` and `up` as
    // seen from outside, facing `normal`.
    void Face(const glm::vec3& center, const glm::vec3& normal, const glm::vec3& right, const glm::vec3& up) {
        uint32_t topLeft = Add(center - right + up, normal, {0.0f, 1.0f});
        uint32_t topRight = Add(center + right + up, normal, {1.0f, 1.0f});
        uint32_t bottomRight = Add(center + right - up, normal, {1.0f, 0.0f});
        uint32_t bottomLeft = Add(center - right - up, normal, {0.0f, 0.0f});
        Triangle(topLeft, topRight, bottomRight, normal);
        Triangle(topLeft, bottomRight, bottomLeft, normal);
    }

    // Moves the lists out, so the builder is empty afterwards and can finish only one mesh.
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_unique<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

// Shoelace formula: positive when the points run counter-clockwise with x to the right and the
// second coordinate up. The square (0,0), (1,0), (1,1), (0,1) gives 1, and the reverse order gives
// -1. `j` trails `i` and starts at the last point to close the ring.
float SignedArea(const std::vector<glm::vec2>& polygon) {
    float area = 0.0f;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        area += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
    return area * 0.5f;
}

// Twice the signed area of the triangle a, b, c: positive for a left turn at b, zero when the
// three points lie on a line.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so they also stop an ear
// from being cut.
bool Inside(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

std::unique_ptr<Mesh> MeshBuilder::Box(const glm::vec3& size, const glm::vec3& center) {
    Builder builder;
    glm::vec3 half = size * 0.5f;
    const glm::vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    // For each face: outward normal and the axis that is "up" seen from outside;
    // "right" then follows as normal x up in our left-handed frame.
    const glm::vec3 faces[6][2] = {{-z, y}, {z, y}, {x, y}, {-x, y}, {y, z}, {-y, -z}};
    for (const auto& face : faces) {
        glm::vec3 normal = face[0];
        glm::vec3 up = face[1];
        glm::vec3 right = glm::cross(normal, up);
        // The products are taken per component, so each axis picks its own half extent. For size
        // (2, 4, 6) the face towards -z is centred 3 from the middle, with half axes of length 1
        // and 2.
        builder.Face(center + normal * half, normal, right * half, up * half);
    }
    return builder.Finish("Box");
}

// Every segment adds ten vertices of its own, four for the side and six for the caps, and four
// triangles; 24 segments make 240 vertices and 96 triangles. Separate vertices keep a hard edge at
// the rims and let u end at 1 on the seam where it also starts at 0.
std::unique_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    if (segments < 3) segments = 3;
    Builder builder;
    float half = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0));
        glm::vec3 d1(std::cos(a1), 0.0f, std::sin(a1));
        float u0 = static_cast<float>(i) / static_cast<float>(segments);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Side: two triangles with smooth radial normals.
        uint32_t b0 = builder.Add(d0 * radius + glm::vec3(0.0f, -half, 0.0f), d0, {u0, 0.0f});
        uint32_t t0 = builder.Add(d0 * radius + glm::vec3(0.0f, half, 0.0f), d0, {u0, 1.0f});
        uint32_t b1 = builder.Add(d1 * radius + glm::vec3(0.0f, -half, 0.0f), d1, {u1, 0.0f});
        uint32_t t1 = builder.Add(d1 * radius + glm::vec3(0.0f, half, 0.0f), d1, {u1, 1.0f});
        // Points to the middle of the segment. It cannot be zero, because with at least three
        // segments the two directions are at most 120 degrees apart.
        glm::vec3 outward = d0 + d1;
        builder.Triangle(b0, t0, t1, outward);
        builder.Triangle(b0, t1, b1, outward);
        // Caps: one fan triangle each per segment.
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 normal(0.0f, side, 0.0f);
            glm::vec3 lift(0.0f, half * side, 0.0f);
            uint32_t c = builder.Add(lift, normal, {0.5f, 0.5f});
            // Maps the unit circle from -1..1 to 0..1, so each cap shows a disc cut from the
            // texture.
            uint32_t e0 = builder.Add(d0 * radius + lift, normal, glm::vec2(d0.x, d0.z) * 0.5f + 0.5f);
            uint32_t e1 = builder.Add(d1 * radius + lift, normal, glm::vec2(d1.x, d1.z) * 0.5f + 0.5f);
            builder.Triangle(c, e0, e1, normal);
        }
    }
    return builder.Finish("Cylinder");
}

std::unique_ptr<Mesh> MeshBuilder::Quad(float width, float height) {
    Builder builder;
    glm::vec3 normal(0.0f, 0.0f, -1.0f);
    float w = width * 0.5f, h = height * 0.5f;
    // Callers can rely on this corner order, which the header promises; the triangles below refer
    // to it by number.
    builder.Add({w, h, 0.0f}, normal, {1.0f, 1.0f});
    builder.Add({w, -h, 0.0f}, normal, {1.0f, 0.0f});
    builder.Add({-w, -h, 0.0f}, normal, {0.0f, 0.0f});
    builder.Add({-w, h, 0.0f}, normal, {0.0f, 1.0f});
    builder.Triangle(3, 0, 1, normal);
    builder.Triangle(3, 1, 2, normal);
    return builder.Finish("Quad");
}

// Cuts off one convex corner at a time until three points remain, giving count - 2 triangles when
// it succeeds. For the square (0,0), (1,0), (1,1), (0,1) the first ear is 3, 0, 1 and the rest is
// 1, 2, 3; after the final swap the result is 3, 1, 0 and 1, 3, 2.
std::vector<uint32_t> MeshBuilder::Triangulate(const std::vector<glm::vec2>& polygon) {
    std::vector<uint32_t> result;
    size_t count = polygon.size();
    if (count < 3) return result;
    // Work on a counter-clockwise (in x, z) copy of the index ring.
    std::vector<uint32_t> ring(count);
    for (size_t i = 0; i < count; ++i) ring[i] = static_cast<uint32_t>(i);
    if (SignedArea(polygon) < 0.0f) std::reverse(ring.begin(), ring.end());

    // Bounds the number of attempts, so an outline without a usable ear ends with the warning and
    // the triangles found so far instead of looping forever.
    size_t guard = count * count + 8;
    size_t at = 0;
    while (ring.size() > 3 && guard--) {
        size_t n = ring.size();
        uint32_t prev = ring[(at + n - 1) % n], cur = ring[at % n], next = ring[(at + 1) % n];
        const glm::vec2 &a = polygon[prev], &b = polygon[cur], &c = polygon[next];
        // Only a strict left turn can be an ear; reflex corners and straight points are passed
        // over. The loop then rejects it if another ring point lies inside.
        bool ear = Cross(a, b, c) > 0.0f;
        for (size_t k = 0; ear && k < n; ++k) {
            uint32_t other = ring[k];
            if (other != prev && other != cur && other != next && Inside(polygon[other], a, b, c))
                ear = false;
        }
        if (ear) {
            result.insert(result.end(), {prev, cur, next});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at % n));
            // The ring has just shrunk, so the position is wrapped to stay valid.
            at = at % ring.size();
        } else
            at = (at + 1) % n;
    }
    if (ring.size() == 3)
        result.insert(result.end(), {ring[0], ring[1], ring[2]});
    else
        Log::Warning("MeshBuilder: outline could not be triangulated completely");
    // Counter-clockwise in (x, z) seen from +Y is clockwise on screen for a viewer
    // above (x right, z up in the picture is left-handed): turn each triangle round.
    for (size_t i = 0; i + 2 < result.size(); i += 3) std::swap(result[i + 1], result[i + 2]);
    return result;
}

std::unique_ptr<Mesh> MeshBuilder::Extrude(const std::vector<glm::vec2>& outline, float height) {
    Builder builder;
    size_t count = outline.size();
    if (count < 3) return builder.Finish("Extrusion");
    // One index list serves both caps: Builder::Triangle turns each triangle to match the cap's
    // normal.
    std::vector<uint32_t> cap = Triangulate(outline);
    for (float side : {1.0f, 0.0f}) {
        glm::vec3 normal(0.0f, side > 0.0f ? 1.0f : -1.0f, 0.0f);
        // The cap indices start at 0, so the bottom cap is shifted past the vertices of the top
        // one.
        uint32_t first = static_cast<uint32_t>(builder.positions.size());
        for (const auto& point : outline) builder.Add({point.x, height * side, point.y}, normal, point);
        for (size_t i = 0; i + 2 < cap.size(); i += 3)
            builder.Triangle(first + cap[i], first + cap[i + 1], first + cap[i + 2], normal);
    }
    // Sides: one flat-shaded rectangle per edge; the outward normal depends on
    // which way the outline runs.
    float turn = SignedArea(outline) >= 0.0f ? 1.0f : -1.0f;
    float along = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % count];
        glm::vec2 edge = b - a;
        float length = glm::length(edge);
        // A repeated point gives an edge without direction, and dividing by its length would spoil
        // the normal.
        if (length <= 0.0f) continue;
        glm::vec3 normal = glm::vec3(edge.y, 0.0f, -edge.x) * (turn / length);
        uint32_t a0 = builder.Add({a.x, 0.0f, a.y}, normal, {along, 0.0f});
        uint32_t a1 = builder.Add({a.x, height, a.y}, normal, {along, 1.0f});
        uint32_t b0 = builder.Add({b.x, 0.0f, b.y}, normal, {along + length, 0.0f});
        uint32_t b1 = builder.Add({b.x, height, b.y}, normal, {along + length, 1.0f});
        builder.Triangle(a0, a1, b1, normal);
        builder.Triangle(a0, b1, b0, normal);
        // The sum of edge lengths is used as u, so the texture runs on round the corners at the
        // scale of the outline and can exceed 1.
        along += length;
    }
    return builder.Finish("Extrusion");
}

}  // namespace gs
