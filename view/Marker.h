#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "widgets/CardSymbol.h"

namespace gs {

// A symbol lying on a world-space marker canvas: a player's home, checkpoint or
// workshop sign on a tile, the path highlight, a trail dot, a belt, gear or
// antenna symbol, a robot's ring, power-down sign and card plate. It is a card
// symbol (coloured, outlined, switched and sized as one), placed by world
// points: it lies in its canvas's plane under the point asked for, turned
// about the vertical by a heading, and stands off the plane by its
// rectangle's lift (a robot's card plate hovers over the robot).
//
// The canvases lie flat with their faces up (turned by Flat()), so a marker's
// own turn is its heading times Flat(). Its pictures point up the canvas (the
// far side of the board) at heading zero.
class Marker : public CopyableComponent<Marker, CardSymbol> {
public:
    // The turn that lays a canvas flat, face up: 90 degrees about x.
    static glm::quat Flat();

    // Puts the marker's centre on its canvas's plane where `position` is
    // (whatever the height asked for) and turns it by `heading` about the vertical.
    void Place(const glm::vec3& position, const glm::quat& heading);
    // Where the marker's centre shows in the world: on its canvas plane, lift included.
    glm::vec3 WorldPosition() const;
    // The marker's turn about the vertical.
    glm::quat Heading() const;
    // The colour of its first graphic (packed), and whether that graphic is on.
    std::uint32_t Color() const;
    bool Shown() const;
    // Whether its first graphic shows its outline.
    bool Outlined() const;
};

}  // namespace gs
