#pragma once

#include <string>

#include "platform/gui/RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class BoardConfig;

// The flat miniature of a board layout, made of interface pieces: a floor piece
// for every tile shown, a second piece on top for the tile's element (start
// marker, workshop, pit, belt, gear) and one piece per wall segment. The course
// cards show each course this way.
//
// The miniature lays out 100 interface units per tile with its origin at the
// lower left corner and y running along board z; rows below the layout's
// `miniMapOffset` (the courses' start area) are left out, and a negative offset
// shows every row from z 0. Drawing sets the size and shrinks the local scale to
// a fifth. The eleven piece templates are interface elements set up outside this
// class (MiniBoardPieces draws the game's own); every copy is named after its
// template. Unturned, a belt piece carries to the left (-x), a curve enters
// moving left and bends right, a gear turns right and a wall lies along x facing
// -y; the drawing turns and mirrors the copies from there. Lasers and pushers
// look like plain walls.
class MiniBoard : public CopyableComponent<MiniBoard> {
public:
    // Interface units per tile.
    static constexpr float TILE_UNITS = 100.0f;

    Handle<RectTransform> belt1;
    Handle<RectTransform> belt2;
    Handle<RectTransform> beltCurve1;
    Handle<RectTransform> beltCurve2;
    Handle<RectTransform> wall;
    Handle<RectTransform> plain;
    Handle<RectTransform> pit;
    // Drawn on start cells.
    Handle<RectTransform> checkpoint;
    Handle<RectTransform> shop;
    // Held for completeness; antenna cells show only their floor.
    Handle<RectTransform> antenna;
    Handle<RectTransform> gear;

    // Draws the layout into this miniature, once, right after the miniature has
    // been copied into its parent; pieces drawn earlier stay.
    void Init(const BoardConfig& layout);
    // The drawing itself: size, fifth scale, tiles, vertical and horizontal walls.
    void CreateBoard(const BoardConfig& layout);

    // Copies a piece template as a child named after it, centred on the tile at
    // drawn column `x` and line `y`; null (logged) without a template.
    RectTransform* createTile(const Handle<RectTransform>& piece, float x, float y);
    // The same on the tile's left edge.
    RectTransform* createWall_V(const Handle<RectTransform>& piece, float x, float y);
    // The same on the tile's back (lower) edge.
    RectTransform* createWall_H(const Handle<RectTransform>& piece, float x, float y);

    // The first board row drawn for a layout: its offset, from 0 when negative and
    // at most the number of rows.
    static int FirstRow(const BoardConfig& layout);

private:
    RectTransform* CreatePiece(const Handle<RectTransform>& piece, float x, float y, const char* what);
    void DrawTile(const BoardConfig& layout, int x, int z, int line);
    void DrawBelt(const BoardConfig& layout, int x, int z, int line);
    // Sets the miniature's size in interface units, whatever its anchors.
    void SetSize(float width, float height);
};

}  // namespace gs
