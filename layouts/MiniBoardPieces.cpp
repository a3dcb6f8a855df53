#include "layouts/MiniBoardPieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

#include "layouts/MiniBoard.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiImage.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Texels of one picture, and the border around it that repeats its edge so that
// filtering never reads a neighbouring picture.
constexpr int CELL = 64;
constexpr int PAD = 2;
constexpr int STRIDE = CELL + 2 * PAD;
constexpr int ATLAS_COLUMNS = 4;
constexpr int ATLAS_ROWS = 3;
// One texel in picture coordinates (0..1), the width of the anti-aliased edges.
constexpr float TEXEL = 1.0f / CELL;
constexpr float PI = std::numbers::pi_v<float>;

// Size of the templates in interface units: tiles fill their 100 units, walls
// reach a little past the tile so that walls meeting at a corner close it.
constexpr float TILE_SIZE = 100.0f;
constexpr float WALL_LENGTH = 112.0f;
constexpr float WALL_THICKNESS = 16.0f;

const glm::vec4 CLEAR(0.0f);
const glm::vec4 FLOOR(0.50f, 0.52f, 0.55f, 1.0f);
const glm::vec4 FLOOR_SEAM(0.31f, 0.32f, 0.35f, 1.0f);
const glm::vec4 PIT_HOLE(0.04f, 0.04f, 0.05f, 1.0f);
const glm::vec4 HAZARD_YELLOW(0.93f, 0.76f, 0.12f, 1.0f);
const glm::vec4 HAZARD_BLACK(0.10f, 0.10f, 0.10f, 1.0f);
const glm::vec4 START_RING(0.96f, 0.96f, 0.96f, 1.0f);
const glm::vec4 START_DOT(0.25f, 0.78f, 0.36f, 1.0f);
const glm::vec4 SHOP_PLATE(0.13f, 0.52f, 0.72f, 1.0f);
const glm::vec4 WHITE(1.0f);
const glm::vec4 ANTENNA_BASE(0.20f, 0.21f, 0.26f, 1.0f);
const glm::vec4 GEAR_BODY(0.78f, 0.27f, 0.20f, 1.0f);
const glm::vec4 GEAR_HUB(0.25f, 0.09f, 0.07f, 1.0f);
const glm::vec4 RAIL(0.14f, 0.14f, 0.16f, 1.0f);
const glm::vec4 SLOW_BELT(0.86f, 0.68f, 0.16f, 1.0f);
const glm::vec4 SLOW_CHEVRON(0.27f, 0.20f, 0.05f, 1.0f);
const glm::vec4 EXPRESS_BELT(0.20f, 0.44f, 0.84f, 1.0f);
const glm::vec4 EXPRESS_CHEVRON(0.95f, 0.97f, 1.0f, 1.0f);
const glm::vec4 WALL_BODY(0.93f, 0.78f, 0.22f, 1.0f);
const glm::vec4 WALL_EDGE(0.16f, 0.15f, 0.13f, 1.0f);

// Coverage of a shape by its signed distance (negative inside), smoothed over a texel.
float Coverage(float distance) {
    return std::clamp(0.5f - distance / TEXEL, 0.0f, 1.0f);
}

// `top` laid over `bottom` with `coverage` times its own alpha.
glm::vec4 Over(const glm::vec4& bottom, const glm::vec4& top, float coverage) {
    const float a = top.a * coverage;
    const float alpha = a + bottom.a * (1.0f - a);
    if (alpha <= 0.0f) return CLEAR;
    const glm::vec3 rgb = (glm::vec3(top) * a + glm::vec3(bottom) * bottom.a * (1.0f - a)) / alpha;
    return glm::vec4(rgb, alpha);
}

// Signed distance to a centred square of half size `half` with rounded corners.
float RoundedSquare(glm::vec2 p, float half, float radius) {
    const glm::vec2 q = glm::abs(p - glm::vec2(0.5f)) - glm::vec2(half - radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Signed distance to a triangle (corners in any order).
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto edge = [&](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 along = to - from;
        const glm::vec2 normal = glm::normalize(glm::vec2(along.y, -along.x));
        return glm::dot(p - from, normal);
    };
    const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (turn < 0.0f) std::swap(b, c);
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

glm::vec4 Plain(glm::vec2 p) {
    const float edge = std::min({p.x, 1.0f - p.x, p.y, 1.0f - p.y});
    return edge < 0.035f ? FLOOR_SEAM : FLOOR;
}

glm::vec4 Pit(glm::vec2 p) {
    glm::vec4 color = CLEAR;
    const float rim = RoundedSquare(p, 0.42f, 0.04f);
    const bool stripe = std::fmod((p.x + p.y) * 5.0f, 1.0f) < 0.5f;
    color = Over(color, stripe ? HAZARD_YELLOW : HAZARD_BLACK, Coverage(rim));
    const float hole = RoundedSquare(p, 0.33f, 0.03f);
    const float depth = std::clamp(glm::length(p - glm::vec2(0.5f)) * 0.5f, 0.0f, 1.0f);
    return Over(color, PIT_HOLE + glm::vec4(glm::vec3(0.12f * depth), 0.0f), Coverage(hole));
}

glm::vec4 StartMarker(glm::vec2 p) {
    const float r = glm::length(p - glm::vec2(0.5f));
    glm::vec4 color = Over(CLEAR, START_RING, Coverage(std::abs(r - 0.29f) - 0.045f));
    return Over(color, START_DOT, Coverage(r - 0.12f));
}

glm::vec4 Shop(glm::vec2 p) {
    glm::vec4 color = Over(CLEAR, SHOP_PLATE, Coverage(RoundedSquare(p, 0.36f, 0.09f)));
    const glm::vec2 d = glm::abs(p - glm::vec2(0.5f));
    const float bar = std::min(std::max(d.x - 0.07f, d.y - 0.24f), std::max(d.x - 0.24f, d.y - 0.07f));
    return Over(color, WHITE, Coverage(bar));
}

glm::vec4 Antenna(glm::vec2 p) {
    const glm::vec2 c = p - glm::vec2(0.5f);
    const float r = glm::length(c);
    glm::vec4 color = Over(CLEAR, ANTENNA_BASE, Coverage(r - 0.40f));
    // Waves spreading upwards from a mast point.
    const glm::vec2 source = glm::vec2(0.5f, 0.36f);
    const float w = glm::length(p - source);
    const bool upward = p.y > source.y && std::abs(p.x - source.x) < (p.y - source.y) * 1.2f;
    if (upward)
        for (float wave : {0.14f, 0.26f}) color = Over(color, WHITE, Coverage(std::abs(w - wave) - 0.03f));
    return Over(color, WHITE, Coverage(w - 0.05f));
}

// A gear turning right (clockwise on the picture): eight teeth around a body, a
// dark hub and two arrows running clockwise.
glm::vec4 Gear(glm::vec2 p) {
    const glm::vec2 c = p - glm::vec2(0.5f);
    const float r = glm::length(c);
    const float angle = std::atan2(c.y, c.x);
    const float tooth = std::fmod(angle / (2.0f * PI) * 8.0f + 8.0f, 1.0f);
    const float outer = (tooth > 0.2f && tooth < 0.6f) ? 0.44f : 0.35f;
    glm::vec4 color = Over(CLEAR, GEAR_BODY, Coverage(r - outer));
    color = Over(color, GEAR_HUB, Coverage(r - 0.08f));
    for (int arrow = 0; arrow < 2; ++arrow) {
        // An arc from `from` clockwise to `to`, with the head beyond `to`.
        const float from = glm::radians(170.0f + 180.0f * arrow);
        const float to = glm::radians(70.0f + 180.0f * arrow);
        const float relative = std::fmod(from - angle + 4.0f * PI, 2.0f * PI);
        if (relative <= from - to) color = Over(color, WHITE, Coverage(std::abs(r - 0.21f) - 0.04f));
        const glm::vec2 radial(std::cos(to), std::sin(to));
        const glm::vec2 clockwise(radial.y, -radial.x);
        const glm::vec2 base = glm::vec2(0.5f) + radial * 0.21f;
        color = Over(
            color, WHITE,
            Coverage(Triangle(p, base + radial * 0.11f, base - radial * 0.11f, base + clockwise * 0.15f)));
    }
    return color;
}

// A belt at `along` (distance travelled in the carrying direction) and `across`
// (distance from its middle line): rails, body and chevrons pointing the way.
glm::vec4 Belt(float along, float across, bool express) {
    const float half = 0.40f;
    const float outside = std::abs(across) - half;
    if (outside > TEXEL) return CLEAR;
    glm::vec4 color = Over(CLEAR, RAIL, Coverage(outside));
    color = Over(color, express ? EXPRESS_BELT : SLOW_BELT, Coverage(std::abs(across) - (half - 0.06f)));
    if (std::abs(across) > half - 0.08f) return color;
    const float period = 0.5f;
    const float phase = std::fmod(along + std::abs(across) * 0.9f + 4.0f * period, period);
    const float widths = express ? 0.07f : 0.12f;
    auto chevron = [&](float start) { return std::max(phase - (start + widths), start - phase) * 0.6f; };
    float mark = chevron(0.18f);
    if (express) mark = std::min(mark, chevron(0.32f));
    return Over(color, express ? EXPRESS_CHEVRON : SLOW_CHEVRON, Coverage(mark));
}

// Unturned, a straight belt carries to the left (towards u = 0).
glm::vec4 StraightBelt(glm::vec2 p, bool express) {
    return Belt(1.0f - p.x, p.y - 0.5f, express);
}

// Unturned, a curve enters through the right edge moving left and bends right,
// leaving through the top edge: a quarter ring about the upper right corner.
glm::vec4 CurvedBelt(glm::vec2 p, bool express) {
    const glm::vec2 c = p - glm::vec2(1.0f);
    const float r = glm::length(c);
    const float angle = std::atan2(c.y, c.x);  // -pi/2 at the entry, -pi at the exit
    const float along = (-PI / 2.0f - angle) * 0.5f;
    return Belt(along, r - 0.5f, express);
}

// Unturned, a wall lies along x; it looks the same from either side.
glm::vec4 Wall(glm::vec2 p) {
    const float edge = std::abs(p.y - 0.5f);
    return edge > 0.32f ? WALL_EDGE : WALL_BODY;
}

glm::vec4 Paint(MiniBoardPieces::Piece piece, glm::vec2 p) {
    switch (piece) {
        case MiniBoardPieces::BELT_1:
            return StraightBelt(p, false);
        case MiniBoardPieces::BELT_2:
            return StraightBelt(p, true);
        case MiniBoardPieces::BELT_CURVE_1:
            return CurvedBelt(p, false);
        case MiniBoardPieces::BELT_CURVE_2:
            return CurvedBelt(p, true);
        case MiniBoardPieces::WALL:
            return Wall(p);
        case MiniBoardPieces::PLAIN:
            return Plain(p);
        case MiniBoardPieces::PIT:
            return Pit(p);
        case MiniBoardPieces::CHECKPOINT:
            return StartMarker(p);
        case MiniBoardPieces::SHOP:
            return Shop(p);
        case MiniBoardPieces::ANTENNA:
            return Antenna(p);
        case MiniBoardPieces::GEAR:
            return Gear(p);
        case MiniBoardPieces::COUNT:
            break;
    }
    return CLEAR;
}

Handle<RectTransform> PieceTemplate(SceneRuntime& runtime, MiniBoardPieces::Piece piece,
                                    const std::shared_ptr<Texture>& atlas) {
    const char* name = MiniBoardPieces::PieceNames()[piece];
    SceneObject& object = runtime.CreateTemplate(name);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = piece == MiniBoardPieces::WALL ? glm::vec2(WALL_LENGTH, WALL_THICKNESS)
                                                    : glm::vec2(TILE_SIZE, TILE_SIZE);
    UiImage& image = object.AddComponent<UiImage>();
    image.sprite = atlas;
    image.spriteRect = MiniBoardPieces::SpriteRect(piece);
    image.raycastTarget = false;
    return Handle<RectTransform>(rect);
}

}  // namespace

const std::array<const char*, MiniBoardPieces::COUNT>& MiniBoardPieces::PieceNames() {
    static const std::array<const char*, COUNT> names = {
        "MiniBelt1", "MiniBelt2",      "MiniBeltCurve1", "MiniBeltCurve2", "MiniWall", "MiniPlain",
        "MiniPit",   "MiniCheckpoint", "MiniShop",       "MiniAntenna",    "MiniGear"};
    return names;
}

glm::vec4 MiniBoardPieces::SpriteRect(Piece piece) {
    const int column = piece % ATLAS_COLUMNS;
    const int row = piece / ATLAS_COLUMNS;
    return glm::vec4(float(column * STRIDE + PAD), float(row * STRIDE + PAD), float(CELL), float(CELL));
}

std::shared_ptr<Texture> MiniBoardPieces::DrawAtlas() {
    std::shared_ptr<Texture> atlas =
        Texture::Generate(ATLAS_COLUMNS * STRIDE, ATLAS_ROWS * STRIDE, [](int x, int y) {
            const int piece = (y / STRIDE) * ATLAS_COLUMNS + x / STRIDE;
            if (piece >= COUNT) return CLEAR;
            // Texel centres inside the picture; the border repeats the edge texels.
            const int localX = std::clamp(x % STRIDE - PAD, 0, CELL - 1);
            const int localY = std::clamp(y % STRIDE - PAD, 0, CELL - 1);
            const glm::vec2 p((localX + 0.5f) / CELL, (localY + 0.5f) / CELL);
            return Paint(static_cast<Piece>(piece), p);
        });
    if (atlas) {
        atlas->name = "MiniBoardPieces";
        atlas->wrap = Texture::Wrap::CLAMP;
        atlas->filter = Texture::Filter::BILINEAR;
    }
    return atlas;
}

MiniBoard& MiniBoardPieces::RegisterTemplates(SceneRuntime& runtime) {
    if (SceneObject* existing = runtime.FindTemplate(MINI_BOARD))
        if (MiniBoard* board = existing->GetComponent<MiniBoard>()) return *board;

    const std::shared_ptr<Texture> atlas = DrawAtlas();
    SceneObject& object = runtime.CreateTemplate(MINI_BOARD);
    object.AddComponent<RectTransform>();
    MiniBoard& board = object.AddComponent<MiniBoard>();
    board.belt1 = PieceTemplate(runtime, BELT_1, atlas);
    board.belt2 = PieceTemplate(runtime, BELT_2, atlas);
    board.beltCurve1 = PieceTemplate(runtime, BELT_CURVE_1, atlas);
    board.beltCurve2 = PieceTemplate(runtime, BELT_CURVE_2, atlas);
    board.wall = PieceTemplate(runtime, WALL, atlas);
    board.plain = PieceTemplate(runtime, PLAIN, atlas);
    board.pit = PieceTemplate(runtime, PIT, atlas);
    board.checkpoint = PieceTemplate(runtime, CHECKPOINT, atlas);
    board.shop = PieceTemplate(runtime, SHOP, atlas);
    board.antenna = PieceTemplate(runtime, ANTENNA, atlas);
    board.gear = PieceTemplate(runtime, GEAR, atlas);
    return board;
}

}  // namespace gs
