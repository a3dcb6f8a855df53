#pragma once

#include <array>

#include "model/Vector.h"

namespace gs {

// A 2x2 integer matrix that turns a heading: `forward` is no turn, `left` and
// `right` are quarter turns (so left * forward-heading = left-heading).
struct RotationMatrix {
    // Indexed [row][column].
    std::array<std::array<int, 2>, 2> rotation{{{1, 0}, {0, 1}}};

    static constexpr RotationMatrix forward() { return {{{{1, 0}, {0, 1}}}}; }
    static constexpr RotationMatrix left() { return {{{{0, -1}, {1, 0}}}}; }
    static constexpr RotationMatrix right() { return {{{{0, 1}, {-1, 0}}}}; }

    constexpr int operator()(int row, int column) const { return rotation[row][column]; }

    constexpr Vector operator*(Vector v) const {
        return {rotation[0][0] * v.x + rotation[0][1] * v.z, rotation[1][0] * v.x + rotation[1][1] * v.z};
    }
    constexpr RotationMatrix operator*(const RotationMatrix& o) const {
        RotationMatrix product{};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                product.rotation[r][c] =
                    rotation[r][0] * o.rotation[0][c] + rotation[r][1] * o.rotation[1][c];
        return product;
    }
    constexpr bool operator==(const RotationMatrix&) const = default;
};

}  // namespace gs
