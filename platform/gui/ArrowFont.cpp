/*
 * Draws seven arrows as polygons and rasterizes them through FreeType. BuildShapes composes them
 * on the grid, Fitted brings each into the common box in em units, and Contours keeps the result
 * after its first use. Render scales those points into a temporary outline and hands it to
 * GlyphRaster. GlyphIndex, Contours and the array in BuildShapes must agree on the order.
 */
#include "platform/gui/ArrowFont.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace gs {

namespace {

using Polygon = std::vector<glm::vec2>;
using Shape = std::vector<Polygon>;

// The arrows are drawn on a 100-unit grid and then fitted into one common box
// of the em square, so that all seven share their size and baseline.
constexpr float kBoxLeft = 0.08f;
constexpr float kBoxRight = 0.92f;
constexpr float kBoxBottom = -0.06f;
constexpr float kBoxTop = 0.80f;

Polygon Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A thick upward chevron with its outer tip at (50, top).
Polygon Chevron(float top, float height, float thickness) {
    return {{10, top - height},    {50, top},
            {90, top - height},    {90, top - height - thickness},
            {50, top - thickness}, {10, top - height - thickness}};
}

// A ring segment around a centre from one angle to another (degrees, counter-clockwise).
Polygon Arc(glm::vec2 centre, float inner, float outer, float from, float to) {
    // Gives 19 points on each edge, 38 in all: a quarter turn advances 5 degrees a step, a half
    // turn 10.
    constexpr int steps = 18;
    Polygon ring;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(from + (to - from) * float(i) / steps);
        ring.push_back(centre + outer * glm::vec2(std::cos(a), std::sin(a)));
    }
    // The inner edge runs back the other way, so the outline closes without crossing itself.
    for (int i = steps; i >= 0; --i) {
        const float a = glm::radians(from + (to - from) * float(i) / steps);
        ring.push_back(centre + inner * glm::vec2(std::cos(a), std::sin(a)));
    }
    return ring;
}

// Flips the drawing left to right or upside down within the 100-unit grid. This also reverses each
// polygon's direction, which Fitted puts right afterwards.
Shape Mirrored(Shape shape, bool horizontal) {
    for (Polygon& polygon : shape) {
        for (glm::vec2& point : polygon) {
            if (horizontal)
                point.x = 100.0f - point.x;
            else
                point.y = 100.0f - point.y;
        }
    }
    return shape;
}

// Shoelace formula: positive for counter-clockwise points with y upwards, negative for clockwise
// ones. The square from (0, 0) to (1, 1) gives 1 or -1.
float SignedArea(const Polygon& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Scales the grid drawing into the common box (keeping its proportions, centred)
// and turns every polygon counter-clockwise so that overlaps fill as a union.
Shape Fitted(Shape shape) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (const Polygon& polygon : shape) {
        for (const glm::vec2& point : polygon) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
    }
    const glm::vec2 size = high - low;
    // The tighter direction decides. The forward arrow is 80 by 100 units: 0.84 / 80 = 0.0105 and
    // 0.86 / 100 = 0.0086, so it takes 0.0086, fills the height and is 0.688 em wide.
    const float scale = std::min((kBoxRight - kBoxLeft) / size.x, (kBoxTop - kBoxBottom) / size.y);
    const glm::vec2 centre((kBoxLeft + kBoxRight) * 0.5f, (kBoxBottom + kBoxTop) * 0.5f);
    for (Polygon& polygon : shape) {
        for (glm::vec2& point : polygon) point = centre + (point - (low + high) * 0.5f) * scale;
        // Under the non-zero rule two overlapping polygons of opposite direction would cancel out
        // and leave a hole. Chevron lists its points clockwise, so it is turned here.
        if (SignedArea(polygon) < 0.0f) std::reverse(polygon.begin(), polygon.end());
    }
    return shape;
}

std::array<Shape, 7> BuildShapes() {
    const Shape forward{Rect(38, 0, 62, 55), {{10, 50}, {90, 50}, {50, 100}}};
    const Shape forward2{Chevron(100, 34, 22), Chevron(62, 34, 22)};
    const Shape forward3{Chevron(100, 30, 18), Chevron(70, 30, 18), Chevron(40, 30, 18)};
    // The parts overlap slightly so no seam shows: the stem spans x 60 to 82, just like the arc's
    // start, and ends at 51, one unit above the arc's centre. The arrowhead's base at x 44 covers
    // the arc's end at 42.
    const Shape leftTurn{Rect(60, 0, 82, 51), Arc({42, 50}, 18, 40, 0, 90), {{44, 52}, {44, 106}, {6, 79}}};
    const Shape uTurn{Rect(62, 0, 84, 56),
                      Arc({50, 55}, 12, 34, 0, 180),
                      Rect(16, 33, 38, 56),
                      {{2, 34}, {52, 34}, {27, 0}}};
    // The position here plus one is the glyph index, so reordering would show the wrong arrow for
    // a code point.
    return {Fitted(Mirrored(forward, false)),
            Fitted(forward),
            Fitted(forward2),
            Fitted(forward3),
            Fitted(leftTurn),
            Fitted(Mirrored(leftTurn, true)),
            Fitted(uTurn)};
}

}  // namespace

bool ArrowFont::HasGlyph(char32_t codePoint) {
    return codePoint >= firstCodePoint && codePoint <= lastCodePoint;
}

std::uint32_t ArrowFont::GlyphIndex(char32_t codePoint) {
    // For example 0xE903 gives 4. Zero stays free to mean that there is no arrow.
    return HasGlyph(codePoint) ? std::uint32_t(codePoint - firstCodePoint + 1) : 0;
}

// The shapes are built on the first call and live until the program ends, so the returned
// reference can be kept.
const std::vector<std::vector<glm::vec2>>& ArrowFont::Contours(std::uint32_t glyph) {
    static const std::array<Shape, 7> shapes = BuildShapes();
    static const Shape none;
    if (glyph < 1 || glyph > shapes.size()) return none;
    return shapes[glyph - 1];
}

GlyphBitmap ArrowFont::Render(FT_Library library, std::uint32_t glyph) {
    const Shape& shape = Contours(glyph);
    if (shape.empty()) return {};
    int points = 0;
    for (const Polygon& polygon : shape) points += int(polygon.size());
    FT_Outline outline{};
    if (FT_Outline_New(library, points, int(shape.size()), &outline) != 0) return {};
    // FreeType outlines count in 1/64 pixel, so an em coordinate is multiplied by the pixels per
    // em and by 64.
    constexpr float unit = float(GlyphRaster::rasterPixelsPerEm) * 64.0f;
    int n = 0;
    for (std::size_t c = 0; c < shape.size(); ++c) {
        for (const glm::vec2& point : shape[c]) {
            outline.points[n].x = FT_Pos(std::lround(point.x * unit));
            outline.points[n].y = FT_Pos(std::lround(point.y * unit));
            // Every point lies on the outline, so the edges between them are straight; arcs are
            // already split into short lines.
            outline.tags[n] = FT_CURVE_TAG_ON;
            ++n;
        }
        // FreeType wants the index of each contour's last point: a rectangle followed by a
        // triangle gives 3 and 6.
        outline.contours[c] = short(n - 1);
    }
    // Filled by the non-zero winding rule (FreeType's default), so overlapping polygons unite.
    GlyphBitmap bitmap = GlyphRaster::Render(library, outline);
    // GlyphRaster::Render needs the outline's points, so they are released only after it returns.
    FT_Outline_Done(library, &outline);
    return bitmap;
}

}  // namespace gs
