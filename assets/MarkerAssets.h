#pragma once

#include <memory>

#include <glm/vec4.hpp>

namespace gs {

class Texture;

// The look of the symbols drawn over the board: one texture holding every
// marker's picture (player rings, home, checkpoint and workshop signs, the
// path highlight and trail, belt, gear, boost and antenna symbols, the plate
// of a robot's card marker and its power-down sign), so that all the markers of
// a canvas share one texture and draw together. Pictures are white on
// transparent, to be tinted by their marker's colour, and point up the picture
// (+V) unless their entry says otherwise.
class MarkerAssets {
public:
    enum class Sprite {
        // A ring round a robot, a notch at its top.
        RING,
        HOME,
        CHECKPOINT,
        // The checkpoint of puzzle levels: a target.
        TARGET,
        // A spanner: a workshop.
        SHOP,
        ANTENNA,
        // A square filling the tile: the path highlight.
        NAVIGATION,
        // A dot: one step of a robot's trail.
        TRAIL,
        // A round plate under a card's symbol.
        PLATE,
        // The power sign of a powered-down robot.
        POWER,
        // One and two chevrons: belts of speed 1 and 2.
        BELT1,
        BELT2,
        // A round arrow turning left (counter-clockwise) or right.
        GEAR_LEFT,
        GEAR_RIGHT,
        // An arrow: a heading to choose.
        ARROW,
        // One, two and three chevrons pointing down the picture: boosts of speed 1-3.
        BOOST1,
        BOOST2,
        BOOST3,
        COUNT
    };

    // Texels of one picture's square and pictures per row of the texture.
    static constexpr int CELL = 128;
    static constexpr int COLUMNS = 8;

    // The texture of every picture, made on first use.
    static const std::shared_ptr<Texture>& Atlas();
    // Where a picture lies in the texture: x, y, width, height in texels.
    static glm::vec4 SpriteRect(Sprite sprite);
};

}  // namespace gs
