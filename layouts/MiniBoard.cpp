/*
 * Draws a layout by copying interface templates as children of this object: floors with their tile
 * elements first, then the walls. The pieces are made in CreatePiece, which gives null when a
 * template is missing; Mirror and Turn accept that null, so the rest of the board is still drawn.
 * Rows are counted in two ways: z reads the layout, and z less the first shown row places the
 * piece.
 */
#include "layouts/MiniBoard.h"

#include <algorithm>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "model/BoardConfig.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

namespace {

// Flips a piece over one of its own axes (0 x, 1 y) by negating that scale.
void Mirror(RectTransform* piece, int axis) {
    if (!piece) return;
    glm::vec3 scale = piece->Object().LocalScale();
    // Negating keeps the size of the scale, so a template that is not at scale 1 keeps its
    // proportions.
    scale[axis] = -scale[axis];
    piece->Object().SetLocalScale(scale);
}

// Adds a turn about the screen normal to a piece's rotation.
void Turn(RectTransform* piece, const glm::quat& turn) {
    if (!piece) return;
    piece->Object().SetLocalRotation(piece->Object().LocalRotation() * turn);
}

}  // namespace

void MiniBoard::Init(const BoardConfig& layout) {
    CreateBoard(layout);
}

int MiniBoard::FirstRow(const BoardConfig& layout) {
    const int rows = layout.GetTileSizeZ();
    if (layout.miniMapOffset > rows)
        Log::Warning("MiniBoard: " + layout.className + " starts its miniature at row " +
                     std::to_string(layout.miniMapOffset) + " of " + std::to_string(rows) +
                     "; nothing of the board is shown");
    // With 12 rows, an offset of -2 gives 0, 4 gives 4, and 15 gives 12, which leaves no tile to
    // draw.
    return std::clamp(layout.miniMapOffset, 0, rows);
}

void MiniBoard::CreateBoard(const BoardConfig& layout) {
    const int columns = layout.GetTileSizeX();
    const int rows = layout.GetTileSizeZ();
    const int first = FirstRow(layout);

    // For 12 columns and 16 rows starting at row 4 this gives 1200 by 1200 units.
    SetSize(columns * TILE_UNITS, (rows - first) * TILE_UNITS);
    // Divides the scale the object has now, so a second call would bring it down to a
    // twenty-fifth.
    Object().SetLocalScale(Object().LocalScale() / 5.0f);

    for (int x = 0; x < columns; ++x)
        for (int z = first; z < rows; ++z) DrawTile(layout, x, z, z - first);

    // Wall lines: the vertical grid has a line right of the last column, the
    // horizontal grid one beyond the far row. A wall turns with the direction it
    // faces, turned right, so that unturned it faces back.
    for (int x = 0; x <= columns; ++x)
        for (int z = first; z < rows; ++z) {
            const Vector at(x, z);
            if (!layout.IsWall_V(at)) continue;
            // Line x is the left edge of column x. With 12 columns, x = 12 lands at 1200 units,
            // the right edge of the board.
            RectTransform* piece = createWall_V(wall, float(x), float(z - first));
            Turn(piece, layout.GetWallDirection_V(at).TurnRight().AsRotationZ());
        }
    for (int x = 0; x < columns; ++x)
        for (int z = first; z <= rows; ++z) {
            const Vector at(x, z);
            if (!layout.IsWall_H(at)) continue;
            // The line at the first shown row is drawn at y 0, so a wall between the hidden rows
            // and the shown ones still appears.
            RectTransform* piece = createWall_H(wall, float(x), float(z - first));
            Turn(piece, layout.GetWallDirection_H(at).TurnRight().AsRotationZ());
        }
}

void MiniBoard::DrawTile(const BoardConfig& layout, int x, int z, int line) {
    const Vector at(x, z);
    const float column = float(x);
    const float drawnLine = float(line);
    // The floor is made first, so that the element follows it as a later child.
    createTile(plain, column, drawnLine);
    // The first kind that matches decides. The empty branches are needed: they keep plain, antenna
    // and checkpoint cells from the later tests and leave them with their floor alone.
    if (layout.IsStart(at)) {
        createTile(checkpoint, column, drawnLine);
    } else if (layout.IsPlain(at)) {
    } else if (layout.IsShop(at)) {
        createTile(shop, column, drawnLine);
    } else if (layout.IsAntenna(at)) {
    } else if (layout.IsBelt(at)) {
        DrawBelt(layout, x, z, line);
    } else if (layout.IsPit(at)) {
        createTile(pit, column, drawnLine);
    } else if (layout.IsCheckpoint(at)) {
    } else if (layout.IsGear(at)) {
        RectTransform* piece = createTile(gear, column, drawnLine);
        const std::optional<RotationMatrix> rotation = layout.GetGearRotation(at);
        // The template turns right, so only a left gear is flipped. A gear cell without a rotation
        // keeps the template's look.
        if (rotation && *rotation == RotationMatrix::left()) Mirror(piece, 0);
    }
    // Void cells show only their floor.
}

void MiniBoard::DrawBelt(const BoardConfig& layout, int x, int z, int line) {
    const Vector at(x, z);
    const std::optional<Vector> direction = layout.GetBeltDirection(at);
    const std::optional<RotationMatrix> curvature = layout.GetBeltCurvature(at);
    // Speed 1 picks the normal pieces; any other value picks the express ones.
    const bool slow = layout.GetBeltSpeed(at) == 1;
    const bool leftCurve = curvature && *curvature == RotationMatrix::left();
    const bool rightCurve = curvature && *curvature == RotationMatrix::right();

    RectTransform* piece = nullptr;
    // A curvature that is missing, or is neither left nor right, gives a straight piece.
    if (leftCurve || rightCurve)
        piece = createTile(slow ? beltCurve1 : beltCurve2, float(x), float(line));
    else
        piece = createTile(slow ? belt1 : belt2, float(x), float(line));
    // A left curve is the right curve flipped over the line it enters along, so
    // it still enters moving left and bends the other way.
    if (leftCurve) Mirror(piece, 1);
    // The flip above changes the scale and this changes the rotation, so neither undoes the other.
    // Without a direction the piece keeps the template's heading.
    if (direction) Turn(piece, glm::inverse(direction->AsRotationZ()));
}

RectTransform* MiniBoard::createTile(const Handle<RectTransform>& piece, float x, float y) {
    return CreatePiece(piece, x * TILE_UNITS + TILE_UNITS / 2, y * TILE_UNITS + TILE_UNITS / 2, "tile");
}

RectTransform* MiniBoard::createWall_V(const Handle<RectTransform>& piece, float x, float y) {
    return CreatePiece(piece, x * TILE_UNITS, y * TILE_UNITS + TILE_UNITS / 2, "vertical wall");
}

RectTransform* MiniBoard::createWall_H(const Handle<RectTransform>& piece, float x, float y) {
    return CreatePiece(piece, x * TILE_UNITS + TILE_UNITS / 2, y * TILE_UNITS, "horizontal wall");
}

RectTransform* MiniBoard::CreatePiece(const Handle<RectTransform>& piece, float x, float y,
                                      const char* what) {
    // Each missing template is logged once per piece wanted, with `what` naming the kind.
    const RectTransform* original = piece.Get();
    if (!original) {
        Log::Error(std::string("MiniBoard: no template for a ") + what + " piece");
        return nullptr;
    }
    RectTransform* copy = Runtime().Instantiate(*original, &Object());
    if (!copy) {
        Log::Error("MiniBoard: the piece " + original->Object().Name() + " could not be copied");
        return nullptr;
    }
    copy->Object().SetName(original->Object().Name());
    // Placed from the miniature's lower left corner, wherever its pivot is.
    copy->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    copy->anchoredPosition = glm::vec2(x, y);
    return copy;
}

void MiniBoard::SetSize(float width, float height) {
    RectTransform* rect = Object().GetComponent<RectTransform>();
    // An object without a rectangle gets one here, so the miniature can be sized either way.
    if (!rect) rect = &Object().AddComponent<RectTransform>();
    // Axis 0 is the width and axis 1 the height.
    rect->SetSizeWithCurrentAnchors(0, width);
    rect->SetSizeWithCurrentAnchors(1, height);
}

}  // namespace gs
