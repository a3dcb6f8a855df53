/*
 * Draws the marker sprites in white on transparent cells and packs them into one atlas texture.
 * Atlas runs once, on first use: it walks the sprite values from 0 up to COUNT, has Draw paint
 * each on a cell of its own, and pastes the cell where SpriteRect says. Lookups use that same
 * SpriteRect, so drawing and reading agree on the layout. Shapes are given in cell coordinates
 * from 0 to 1 with y pointing up.
 */
#include "assets/MarkerAssets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "assets/TexturePainter.h"
#include "platform/render/Texture.h"

namespace gs {
namespace {

using V2 = glm::vec2;
using Sprite = MarkerAssets::Sprite;

const glm::vec4 WHITE(1.0f);
const V2 CENTER(0.5f);

// Chevrons pointing up (or down), `count` of them stacked round the centre.
void Chevrons(TexturePainter& paint, int count, bool down) {
    const float step = 0.2f;
    for (int i = 0; i < count; ++i) {
        // The stack is centred by shifting each chevron from the middle one's place: a single
        // chevron has its tip at 0.65 and feet at 0.35, two have tips at 0.55 and 0.75, three at
        // 0.45, 0.65 and 0.85. A fourth would push the strokes against the cell's edge.
        float tip = 0.5f + 0.15f + step * (i - (count - 1) * 0.5f);
        float foot = tip - 0.3f;
        // Mirrors about the middle of the cell, so a tip at 0.65 goes to 0.35 and the feet to
        // 0.65.
        if (down) {
            tip = 1.0f - tip;
            foot = 1.0f - foot;
        }
        paint.Line({0.24f, foot}, {0.5f, tip}, 0.12f, WHITE);
        paint.Line({0.5f, tip}, {0.76f, foot}, 0.12f, WHITE);
    }
}

// A round arrow from `from` degrees towards `to`, its head at `to`.
void RoundArrow(TexturePainter& paint, float from, float to) {
    const float radius = 0.32f;
    // The arc is passed its smaller angle first, whichever way the arrow runs; the direction shows
    // only in the head.
    paint.Arc(CENTER, radius - 0.05f, radius + 0.05f, std::min(from, to), std::max(from, to), WHITE);
    const float end = glm::radians(to);
    const V2 at = CENTER + radius * V2(std::cos(end), std::sin(end));
    const float sense = to > from ? 1.0f : -1.0f;
    // The tangent of the circle at the end angle, pointing counterclockwise; sense flips it for an
    // arrow whose angles decrease. For 240 to -40 it points down and left at the lower right of
    // the circle, which is clockwise.
    const V2 along = sense * V2(-std::sin(end), std::cos(end));
    const V2 out = V2(std::cos(end), std::sin(end));
    // The head's base lies across the band and is wider than it, 0.28 against 0.1, and its tip
    // runs 0.18 on past the end angle, so the arc must leave a gap for it.
    paint.Polygon({at + out * 0.14f, at - out * 0.14f, at + along * 0.18f}, WHITE);
}

// Paints one sprite on an empty cell. Later shapes go over earlier ones, so cut-outs have to
// follow the shape they cut, and erasing is switched off again before leaving.
void Draw(TexturePainter& paint, Sprite sprite) {
    switch (sprite) {
        case Sprite::RING:
            paint.Ring(CENTER, 0.39f, 0.47f, WHITE);
            paint.Polygon({{0.42f, 0.84f}, {0.58f, 0.84f}, {0.5f, 0.97f}}, WHITE);
            break;
        case Sprite::HOME:
            paint.Polygon({{0.2f, 0.14f}, {0.8f, 0.14f}, {0.8f, 0.5f}, {0.5f, 0.84f}, {0.2f, 0.5f}}, WHITE);
            paint.Rect({0.64f, 0.56f}, {0.74f, 0.82f}, WHITE);
            // Cuts the doorway out of the wall, leaving it transparent.
            paint.Erasing(true);
            paint.Rect({0.42f, 0.14f}, {0.58f, 0.42f}, WHITE);
            paint.Erasing(false);
            break;
        case Sprite::CHECKPOINT:
            paint.Line({0.3f, 0.1f}, {0.3f, 0.9f}, 0.07f, WHITE);
            paint.Polygon({{0.33f, 0.88f}, {0.82f, 0.72f}, {0.33f, 0.55f}}, WHITE);
            paint.Rect({0.18f, 0.08f}, {0.42f, 0.14f}, WHITE);
            break;
        case Sprite::TARGET:
            paint.Ring(CENTER, 0.33f, 0.43f, WHITE);
            paint.Disc(CENTER, 0.15f, WHITE);
            break;
        case Sprite::SHOP:
            paint.Line({0.22f, 0.22f}, {0.6f, 0.6f}, 0.13f, WHITE);
            paint.Disc({0.66f, 0.66f}, 0.17f, WHITE);
            paint.Disc({0.22f, 0.22f}, 0.08f, WHITE);
            paint.Erasing(true);
            // Bites an opening out of the round head, off-centre towards the upper right, in line
            // with the handle.
            paint.Disc({0.76f, 0.76f}, 0.09f, WHITE);
            paint.Erasing(false);
            break;
        case Sprite::ANTENNA:
            paint.Polygon({{0.4f, 0.12f}, {0.6f, 0.12f}, {0.5f, 0.56f}}, WHITE);
            paint.Disc({0.5f, 0.6f}, 0.07f, WHITE);
            paint.Arc({0.5f, 0.6f}, 0.14f, 0.2f, 25.0f, 155.0f, WHITE);
            paint.Arc({0.5f, 0.6f}, 0.26f, 0.32f, 35.0f, 145.0f, WHITE);
            break;
        case Sprite::NAVIGATION:
            paint.Rect({0.05f, 0.05f}, {0.95f, 0.95f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
            paint.Frame({0.05f, 0.05f}, {0.95f, 0.95f}, 0.06f, WHITE);
            break;
        case Sprite::TRAIL:
            paint.Disc(CENTER, 0.17f, WHITE);
            break;
        case Sprite::PLATE:
            paint.Disc(CENTER, 0.46f, WHITE);
            break;
        case Sprite::POWER:
            // 415 is 55 degrees plus a full turn, which keeps the end angle above the start. The
            // gap from 55 to 125 degrees is centred on the top, where the upright stroke passes
            // through.
            paint.Arc(CENTER, 0.24f, 0.34f, 125.0f, 415.0f, WHITE);
            paint.Line({0.5f, 0.48f}, {0.5f, 0.86f}, 0.1f, WHITE);
            break;
        case Sprite::BELT1:
            Chevrons(paint, 1, false);
            break;
        case Sprite::BELT2:
            Chevrons(paint, 2, false);
            break;
        case Sprite::GEAR_LEFT:
            // The two gear arrows are mirror images: each spans 280 degrees and leaves 80 open
            // near the bottom.
            RoundArrow(paint, -60.0f, 220.0f);
            break;
        case Sprite::GEAR_RIGHT:
            RoundArrow(paint, 240.0f, -40.0f);
            break;
        case Sprite::ARROW:
            paint.Line({0.5f, 0.14f}, {0.5f, 0.6f}, 0.14f, WHITE);
            paint.Polygon({{0.26f, 0.56f}, {0.74f, 0.56f}, {0.5f, 0.9f}}, WHITE);
            break;
        case Sprite::BOOST1:
            Chevrons(paint, 1, true);
            break;
        case Sprite::BOOST2:
            Chevrons(paint, 2, true);
            break;
        case Sprite::BOOST3:
            Chevrons(paint, 3, true);
            break;
        // Not a sprite, only the end marker of the loop in Atlas.
        case Sprite::COUNT:
            break;
    }
}

}  // namespace

const std::shared_ptr<Texture>& MarkerAssets::Atlas() {
    static const std::shared_ptr<Texture> atlas = [] {
        const int count = static_cast<int>(Sprite::COUNT);
        // Rounds up so that a partly filled last row still gets space: with 4 columns, 9 sprites
        // would need 12 / 4 = 3 rows.
        const int rows = (count + COLUMNS - 1) / COLUMNS;
        TexturePainter sheet(COLUMNS * CELL, rows * CELL, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        for (int i = 0; i < count; ++i) {
            // A separate painter per sprite lets Draw use 0..1 coordinates and keeps its strokes
            // and erasing away from the neighbours. The clear background is white, not black, so
            // filtered edges do not darken.
            TexturePainter cell(CELL, CELL, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
            Draw(cell, static_cast<Sprite>(i));
            const glm::vec4 rect = SpriteRect(static_cast<Sprite>(i));
            sheet.Paste(cell, static_cast<int>(rect.x), static_cast<int>(rect.y));
        }
        std::shared_ptr<Texture> texture = sheet.ToTexture(true);
        texture->name = "MarkerAtlas";
        return texture;
    }();
    return atlas;
}

// Gives x, y, width and height in atlas pixels, filling rows from left to right. With 4 columns,
// index 5 would land in column 1 of row 1, at (CELL, CELL).
glm::vec4 MarkerAssets::SpriteRect(Sprite sprite) {
    const int index = static_cast<int>(sprite);
    return glm::vec4(float((index % COLUMNS) * CELL), float((index / COLUMNS) * CELL), float(CELL),
                     float(CELL));
}

}  // namespace gs
