#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace gs {

class Texture;

// Draws the board's textures in code: filled shapes with soft (anti-aliased)
// edges on an RGBA canvas, plus the digits and letters of a small block font.
// Coordinates are in texture units from 0 to 1, (0, 0) at the bottom left, so
// a drawing does not depend on the resolution it is made at.
class TexturePainter {
public:
    // A canvas of the given size filled with `background`.
    TexturePainter(int width, int height, const glm::vec4& background);

    int Width() const { return width; }
    int Height() const { return height; }

    // Fills everything with one colour.
    void Fill(const glm::vec4& color);
    // An axis-aligned rectangle from `min` to `max`.
    void Rect(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color);
    // The outline of a rectangle, `thickness` wide inside its edges.
    void Frame(const glm::vec2& min, const glm::vec2& max, float thickness, const glm::vec4& color);
    // A filled disc, or a ring between two radii.
    void Disc(const glm::vec2& center, float radius, const glm::vec4& color);
    void Ring(const glm::vec2& center, float inner, float outer, const glm::vec4& color);
    // A ring's arc from `from` to `to` degrees (counter-clockwise from +U), with round ends.
    void Arc(const glm::vec2& center, float inner, float outer, float from, float to, const glm::vec4& color);
    // A filled convex or concave polygon (even-odd rule).
    void Polygon(const std::vector<glm::vec2>& points, const glm::vec4& color);
    // A straight stroke of the given width with round ends.
    void Line(const glm::vec2& from, const glm::vec2& to, float width, const glm::vec4& color);
    // Diagonal hazard stripes of two colours over a rectangle.
    void Stripes(const glm::vec2& min, const glm::vec2& max, float period, const glm::vec4& a,
                 const glm::vec4& b);
    // Text in the block font (digits, capitals, a few signs), centred on
    // `center`, each character `height` tall.
    void Text(std::string_view text, const glm::vec2& center, float height, const glm::vec4& color);
    // While on, shapes cut their coverage out of what is drawn (alpha) instead of painting.
    void Erasing(bool on) { erasing = on; }
    // Copies `sprite` with its lower-left pixel at (x, y), replacing what is there.
    void Paste(const TexturePainter& sprite, int x, int y);
    // Darkens or lightens by a small seeded noise, for worn metal.
    void Noise(float amount, unsigned seed);

    // The finished texture (bilinear, repeating unless `clamp`).
    std::shared_ptr<Texture> ToTexture(bool clamp = false) const;

private:
    // Blends `color` over a pixel with the given coverage (0..1).
    void Blend(int x, int y, const glm::vec4& color, float coverage);
    // Covers every pixel whose centre's signed distance (in texture units, <0 inside) says so.
    template <class Distance>
    void Shape(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color, Distance distance);

    int width;
    int height;
    std::vector<glm::vec4> pixels;
    bool erasing = false;
};

}  // namespace gs
