/*
 * Draws shapes into a float RGBA canvas held in memory and converts it to an 8-bit texture at the
 * end. The shape methods pass a bounding box and a signed distance function to Shape, which turns
 * distance into coverage per pixel and hands it to Blend; Frame and Text are built from Rect.
 * Calls take effect in order, later ones over earlier ones, and the erasing flag acts in Blend
 * alone. Fill, Paste and Noise write the pixels directly, so they ignore that flag.
 */
#include "assets/TexturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Texture.h"

namespace gs {
namespace {

// The block font: 5 x 7 cells, one row per string from the top, '#' set.
struct Glyph {
    char c;
    // Text reads columns 0 to 4 of all seven rows, so each string needs five characters.
    const char* rows[7];
};

const Glyph FONT[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
};

// A linear search that matches the exact character, so lower-case letters are not found. The
// caller must handle null.
const Glyph* FindGlyph(char c) {
    for (const Glyph& glyph : FONT)
        if (glyph.c == c) return &glyph;
    return nullptr;
}

float SegmentDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    glm::vec2 ab = b - a;
    // Projects p onto the line through a and b and clamps to the ends, which gives strokes their
    // round caps. A segment of zero length would divide by zero, so it counts as the point a.
    float t = glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

}  // namespace

TexturePainter::TexturePainter(int width, int height, const glm::vec4& background)
    : width(std::max(1, width)),
      height(std::max(1, height)),
      pixels(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), background) {}

void TexturePainter::Fill(const glm::vec4& color) {
    std::fill(pixels.begin(), pixels.end(), color);
}

// Source-over blending with colour not premultiplied by alpha. Pixels off the canvas are dropped,
// so shapes may overhang its edges.
void TexturePainter::Blend(int x, int y, const glm::vec4& color, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f) return;
    glm::vec4& pixel = pixels[static_cast<size_t>(y) * width + x];
    float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    // Only the alpha of `color` matters when erasing: alpha 1 at coverage 0.25 leaves three
    // quarters of the pixel's alpha, and its RGB stays.
    if (erasing) {
        pixel.a *= 1.0f - a;
        return;
    }
    float outA = a + pixel.a * (1.0f - a);
    // Dividing by the resulting alpha keeps soft edges from darkening: white at half coverage over
    // transparent black gives white with alpha 0.5, not grey. The test avoids 0/0 when both are
    // transparent.
    glm::vec3 rgb = outA > 0.0f ? (glm::vec3(color) * a + glm::vec3(pixel) * pixel.a * (1.0f - a)) / outA
                                : glm::vec3(color);
    pixel = glm::vec4(rgb, outA);
}

template <class Distance>
void TexturePainter::Shape(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color,
                           Distance distance) {
    // One pixel in texture units: the width of the soft edge.
    float pixel = 1.0f / static_cast<float>(std::min(width, height));
    // The box grows by a pixel each way to leave room for the soft edge, then is cut to the
    // canvas. A shape wholly outside leaves an empty range.
    int x0 = std::max(0, static_cast<int>(std::floor(min.x * width)) - 1);
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(max.x * width)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(min.y * height)) - 1);
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(max.y * height)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p((x + 0.5f) / width, (y + 0.5f) / height);
            float d = distance(p);
            // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel
            // outside.
            Blend(x, y, color, std::clamp(0.5f - d / pixel, 0.0f, 1.0f));
        }
}

void TexturePainter::Rect(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color) {
    glm::vec2 center = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f;
    Shape(min, max, color, [&](const glm::vec2& p) {
        // The larger of the two axis distances keeps the corners square, where a true distance
        // would round them outside.
        glm::vec2 d = glm::abs(p - center) - half;
        return std::max(d.x, d.y);
    });
}

void TexturePainter::Frame(const glm::vec2& min, const glm::vec2& max, float thickness,
                           const glm::vec4& color) {
    Rect(min, {max.x, min.y + thickness}, color);
    Rect({min.x, max.y - thickness}, max, color);
    // The side bars stop short of the top and bottom bars, so a translucent colour is not laid
    // twice over the corners.
    Rect({min.x, min.y + thickness}, {min.x + thickness, max.y - thickness}, color);
    Rect({max.x - thickness, min.y + thickness}, {max.x, max.y - thickness}, color);
}

void TexturePainter::Disc(const glm::vec2& center, float radius, const glm::vec4& color) {
    Shape(center - radius, center + radius, color,
          [&](const glm::vec2& p) { return glm::length(p - center) - radius; });
}

void TexturePainter::Ring(const glm::vec2& center, float inner, float outer, const glm::vec4& color) {
    float mid = (inner + outer) * 0.5f;
    float half = (outer - inner) * 0.5f;
    // Distance from the middle circle less half the band: for radii 0.3 and 0.4, a point 0.32 out
    // gives 0.03 - 0.05 = -0.02, inside.
    Shape(center - outer, center + outer, color,
          [&](const glm::vec2& p) { return std::abs(glm::length(p - center) - mid) - half; });
}

void TexturePainter::Arc(const glm::vec2& center, float inner, float outer, float from, float to,
                         const glm::vec4& color) {
    const float mid = (inner + outer) * 0.5f;
    const float half = (outer - inner) * 0.5f;
    const float start = glm::radians(from);
    // `to` must not be below `from`: an arc across 0 degrees is given as 350 to 370, since 350 to
    // 10 makes a negative sweep that leaves only the end caps.
    const float sweep = glm::radians(to - from);
    const glm::vec2 first = center + mid * glm::vec2(std::cos(start), std::sin(start));
    const glm::vec2 last = center + mid * glm::vec2(std::cos(start + sweep), std::sin(start + sweep));
    Shape(center - outer, center + outer, color, [&](const glm::vec2& p) {
        const glm::vec2 d = p - center;
        float angle = std::atan2(d.y, d.x) - start;
        const float turn = 2.0f * static_cast<float>(M_PI);
        // Brings the angle past the start into one positive turn. For an arc from 90 to 180
        // degrees, a point at -135 gives -225, then 135, beyond the sweep of 90, so the caps
        // decide.
        angle = std::fmod(std::fmod(angle, turn) + turn, turn);
        if (angle <= sweep) return std::abs(glm::length(d) - mid) - half;
        // The caps are discs as wide as the band, centred on its ends, so they reach a little
        // beyond `from` and `to`.
        return std::min(glm::length(p - first), glm::length(p - last)) - half;
    });
}

void TexturePainter::Polygon(const std::vector<glm::vec2>& points, const glm::vec4& color) {
    if (points.size() < 3) return;
    glm::vec2 min = points.front(), max = points.front();
    for (const glm::vec2& p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    Shape(min, max, color, [&](const glm::vec2& p) {
        float nearest = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, which closes the outline without repeating the
        // first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2& a = points[i];
            const glm::vec2& b = points[j];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // Counts edges crossed by a ray towards +x. The strict comparison on both ends skips
            // horizontal edges, which would divide by zero, and counts a vertex shared by two
            // edges correctly.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -nearest : nearest;
    });
}

void TexturePainter::Line(const glm::vec2& from, const glm::vec2& to, float lineWidth,
                          const glm::vec4& color) {
    float half = lineWidth * 0.5f;
    Shape(glm::min(from, to) - half, glm::max(from, to) + half, color,
          [&](const glm::vec2& p) { return SegmentDistance(p, from, to) - half; });
}

void TexturePainter::Stripes(const glm::vec2& min, const glm::vec2& max, float period, const glm::vec4& a,
                             const glm::vec4& b) {
    Rect(min, max, a);
    glm::vec2 center = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f;
    Shape(min, max, b, [&](const glm::vec2& p) {
        glm::vec2 d = glm::abs(p - center) - half;
        float box = std::max(d.x, d.y);
        float phase = std::fmod(p.x + p.y, period);
        // fmod keeps the sign of its input, so points with a negative x + y need shifting into 0
        // to `period`.
        if (phase < 0.0f) phase += period;
        // `b` takes the middle half of each period: with 0.2, phases 0.05 to 0.15. The larger of
        // this and the box distance then keeps the stripes within the rectangle.
        float stripe = std::abs(phase - period * 0.5f) - period * 0.25f;
        return std::max(box, stripe);
    });
}

void TexturePainter::Text(std::string_view text, const glm::vec2& center, float textHeight,
                          const glm::vec4& color) {
    if (text.empty()) return;
    float cell = textHeight / 7.0f;
    float advance = cell * 6.0f;
    // Characters are five cells wide plus a gap of one, and the last gap is dropped. Two
    // characters of height 0.07 take 0.12 - 0.01 = 0.11.
    float total = advance * text.size() - cell;
    float left = center.x - total * 0.5f;
    float top = center.y + textHeight * 0.5f;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = FindGlyph(text[i]);
        // A character without a glyph still takes up its advance, which is how a space works.
        if (!glyph) continue;
        float x0 = left + advance * i;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph->rows[row][column] == '#')
                    Rect({x0 + column * cell, top - (row + 1) * cell},
                         {x0 + (column + 1) * cell, top - row * cell}, color);
    }
}

void TexturePainter::Paste(const TexturePainter& sprite, int x, int y) {
    for (int row = 0; row < sprite.height; ++row)
        for (int column = 0; column < sprite.width; ++column) {
            const int tx = x + column, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            // Overwrites alpha too, without blending or scaling, so transparent sprite pixels
            // clear what was there.
            pixels[static_cast<size_t>(ty) * width + tx] =
                sprite.pixels[static_cast<size_t>(row) * sprite.width + column];
        }
}

void TexturePainter::Noise(float amount, unsigned seed) {
    // The added 1 keeps seed 0 from starting at state 0, which the xorshift steps below could
    // never leave.
    uint32_t state = seed * 2654435761u + 1u;
    for (glm::vec4& pixel : pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 16 bits map to -amount to +amount. One value shifts all three channels, and
        // alpha is kept.
        float n = (static_cast<float>(state & 0xFFFF) / 65535.0f - 0.5f) * 2.0f * amount;
        pixel = glm::vec4(glm::clamp(glm::vec3(pixel) + n, 0.0f, 1.0f), pixel.a);
    }
}

std::shared_ptr<Texture> TexturePainter::ToTexture(bool clamp) const {
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            rgba[i * 4 + c] =
                static_cast<uint8_t>(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
    auto texture = Texture::FromPixels(width, height, rgba);
    if (texture && clamp) texture->wrap = Texture::Wrap::CLAMP;
    return texture;
}

}  // namespace gs
