/*
 * Turns images into textured quads in the rectangle's own space. Both classes read their
 * RectTransform and emit nothing without one. UiImage converts texel regions to texture
 * coordinates and may split the rectangle into a grid of cells, while RawImage passes its uvRect
 * on unclamped as a single quad.
 */
#include "platform/gui/UiImage.h"

#include <algorithm>

#include "platform/render/Texture.h"

namespace gs {

void UiImage::PopulateMesh(std::vector<UiVertex>& quads) const {
    const RectTransform* rect = Rect();
    if (!rect) return;
    const RectTransform::Rect area = rect->GetRect();
    const glm::vec4 tinted = DrawColor();
    // Without a usable sprite these defaults stand: the full 0 to 1 range, and a texel size of 1
    // that keeps the divisions below valid.
    glm::vec2 uvMin(0.0f), uvMax(1.0f), texels(1.0f);
    if (sprite && sprite->Width() > 0 && sprite->Height() > 0) {
        texels = glm::vec2(float(sprite->Width()), float(sprite->Height()));
        if (spriteRect.z > 0.0f && spriteRect.w > 0.0f) {
            uvMin = glm::vec2(spriteRect.x, spriteRect.y) / texels;
            uvMax = glm::vec2(spriteRect.x + spriteRect.z, spriteRect.y + spriteRect.w) / texels;
        }
    }
    const bool sliced = type == Type::SLICED && sprite && glm::any(glm::greaterThan(border, glm::vec4(0.0f)));
    if (!sliced) {
        AddQuad(quads, area.min, area.Max(), uvMin, uvMax, tinted);
        return;
    }
    // Three columns and three rows; borders shrink together when the rectangle
    // is smaller than both of them.
    const float unit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    glm::vec2 low = glm::vec2(border.x, border.y) / unit;
    glm::vec2 high = glm::vec2(border.z, border.w) / unit;
    for (int axis = 0; axis < 2; ++axis) {
        const float total = low[axis] + high[axis];
        if (total > area.size[axis] && total > 0.0f) {
            // With a width of 30 and borders of 20 and 40, shrink is 30 / 60 = 0.5, giving 10 and
            // 20 and a middle column of no width.
            const float shrink = area.size[axis] / total;
            low[axis] *= shrink;
            high[axis] *= shrink;
        }
    }
    const float xs[4] = {area.min.x, area.min.x + low.x, area.Max().x - high.x, area.Max().x};
    const float ys[4] = {area.min.y, area.min.y + low.y, area.Max().y - high.y, area.Max().y};
    // Taken from the unshrunk border, so a small rectangle squeezes the corners rather than
    // cropping them. A border of 8 on a texture 32 texels wide ends at 0.25 when uvMin.x is 0.
    const glm::vec2 uvLow = uvMin + glm::vec2(border.x, border.y) / texels;
    const glm::vec2 uvHigh = uvMax - glm::vec2(border.z, border.w) / texels;
    const float us[4] = {uvMin.x, uvLow.x, uvHigh.x, uvMax.x};
    const float vs[4] = {uvMin.y, uvLow.y, uvHigh.y, uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Leaves out cells with no area, such as a column without a border or a middle that
            // the borders used up.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            AddQuad(quads, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                    {us[column + 1], vs[row + 1]}, tinted);
        }
}

void RawImage::PopulateMesh(std::vector<UiVertex>& quads) const {
    const RectTransform* rect = Rect();
    if (!rect) return;
    const RectTransform::Rect area = rect->GetRect();
    AddQuad(quads, area.min, area.Max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
            DrawColor());
}

}  // namespace gs
