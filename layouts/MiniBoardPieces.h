#pragma once

#include <array>
#include <memory>

#include <glm/vec4.hpp>

namespace gs {

class MiniBoard;
class SceneRuntime;
class Texture;

// The look of the board miniature: the pictures of its eleven pieces, drawn by
// code into one atlas texture (so a whole miniature draws in one batch), and the
// templates that carry them: one interface image per piece and the miniature
// template whose references point at them. Pictures follow the unturned
// orientation that MiniBoard turns from: belts carry to the left, curves enter
// moving left and bend right (out through the top edge), gears turn right.
// Express belts are blue with double chevrons, normal belts yellow with single
// ones. Main thread only, like the runtime they are registered in.
class MiniBoardPieces {
public:
    // The eleven pieces, in the order of MiniBoard's references.
    enum Piece {
        BELT_1,
        BELT_2,
        BELT_CURVE_1,
        BELT_CURVE_2,
        WALL,
        PLAIN,
        PIT,
        CHECKPOINT,
        SHOP,
        ANTENNA,
        GEAR,
        COUNT
    };

    // The name of the miniature template.
    static constexpr const char* MINI_BOARD = "MiniBoard";
    // The template name of each piece, which every drawn copy carries.
    static const std::array<const char*, COUNT>& PieceNames();

    // The atlas with every piece's picture.
    static std::shared_ptr<Texture> DrawAtlas();
    // Where a piece's picture lies in the atlas: x, y, width, height in texels.
    static glm::vec4 SpriteRect(Piece piece);

    // Registers the piece templates and the miniature template in the runtime
    // (once: later calls return the registered one) and returns the miniature
    // template's MiniBoard.
    static MiniBoard& RegisterTemplates(SceneRuntime& runtime);
};

}  // namespace gs
