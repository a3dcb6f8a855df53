/*
 * Measures the children of an interface object and writes their rectangles, as a vertical stack or
 * a grid, and fits an object's own rectangle to its content. A layout pass gathers the
 * participating children, works out their sizes, shifts the block by the alignment fraction and
 * hands each child to Place. Measuring recurses through nested groups down to labels or plain
 * rectangles and moves nothing. No results are kept between calls: sizes are read from the
 * rectangles as they stand, so a parent must have its final size before its children are laid out.
 */
#include "platform/gui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneObject.h"

namespace gs {

// The first enabled source wins, and each axis is decided separately: an element with
// preferredWidth 80 and preferredHeight -1 fixes the width at 80 but lets the height fall through
// to the group, label or rectangle. A child with none of these measures 0.
float LayoutGroup::PreferredSizeOf(const SceneObject& child, int axis) {
    if (const LayoutElement* element = child.GetComponent<LayoutElement>(); element && element->Enabled()) {
        const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        if (preferred >= 0.0f) return preferred;
    }
    if (const LayoutGroup* group = child.GetComponent<LayoutGroup>(); group && group->Enabled())
        return group->PreferredSize(axis);
    if (const Label* label = child.GetComponent<Label>(); label && label->Enabled())
        return axis == 0 ? label->PreferredWidth() : label->PreferredHeight();
    const RectTransform* rect = child.GetComponent<RectTransform>();
    return rect ? rect->Size()[axis] : 0.0f;
}

// The order is sibling order, which becomes the stacking or cell order. The pointers are borrowed
// from the child objects, so use them within the same pass and don't store them.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    const SceneObject& object = Object();
    for (int i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (!child.ActiveSelf()) continue;
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        if (element && element->Enabled() && element->ignoreLayout) continue;
        if (RectTransform* rect = child.GetComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

// Relies on ChildAlignment being declared row by row in threes. MIDDLE_RIGHT is 5, so 5 % 3 = 2
// gives x = 1 and 5 / 3 = 1 gives y = 0.5. Reordering the enum would break this.
glm::vec2 LayoutGroup::AlignmentFraction() const {
    const int index = static_cast<int>(childAlignment);
    return glm::vec2(float(index % 3) * 0.5f, float(index / 3) * 0.5f);
}

// Both anchors go to the parent's upper-left corner, so sizeDelta is the full size. Layout y grows
// downwards while rectangle y grows upwards, hence the negation. With x 10, y 20, size 100 by 40
// and a central pivot, the anchored position is (60, -40), which puts the top edge 20 below the
// parent's top.
void LayoutGroup::Place(RectTransform& child, float x, float y, const glm::vec2& size) {
    child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    child.anchoredPosition = glm::vec2(x + size.x * child.pivot.x, -(y + size.y * (1.0f - child.pivot.y)));
}

// Works in two passes: the first settles every size and the total height, the second places the
// children, since the alignment offset needs the finished total.
void VerticalLayoutGroup::ApplyLayout() {
    const RectTransform* own = Object().GetComponent<RectTransform>();
    if (!own) return;
    const glm::vec2 area = own->Size();
    const float innerWidth = std::max(0.0f, area.x - padding.left - padding.right);
    const float innerHeight = std::max(0.0f, area.y - padding.top - padding.bottom);
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;

    std::vector<glm::vec2> sizes;
    // The empty case has already returned; with no children the unsigned subtraction would wrap
    // round.
    float total = spacing * float(children.size() - 1);
    for (RectTransform* child : children) {
        glm::vec2 size = child->Size();
        if (childControlWidth) {
            size.x = childForceExpandWidth ? innerWidth
                                           : std::min(PreferredSizeOf(child->Object(), 0), innerWidth);
            // Heights of wrapped text depend on the width: set it before measuring.
            child->anchorMin.x = child->anchorMax.x = 0.0f;
            // With both x anchors equal, the parent's width no longer contributes, so sizeDelta.x
            // alone is the child's width.
            child->sizeDelta.x = size.x;
        }
        if (childControlHeight) size.y = PreferredSizeOf(child->Object(), 1);
        sizes.push_back(size);
        total += size.y;
    }
    // The total already includes the spacing, so only the heights grow and the gaps stay as set.
    // With an inner height of 300, a total of 240 and three children, each gains 20.
    if (childControlHeight && childForceExpandHeight && total < innerHeight) {
        const float extra = (innerHeight - total) / float(children.size());
        for (glm::vec2& size : sizes) size.y += extra;
        total = innerHeight;
    }
    const glm::vec2 align = AlignmentFraction();
    // A stack taller than the inner height starts at the top padding whatever the alignment, and
    // runs past the bottom.
    float y = padding.top + std::max(0.0f, innerHeight - total) * align.y;
    for (size_t i = 0; i < children.size(); ++i) {
        const float x = padding.left + (innerWidth - sizes[i].x) * align.x;
        Place(*children[i], x, y, sizes[i]);
        y += sizes[i].y + spacing;
    }
}

// Width is that of the widest child, height the sum of the children plus gaps. Labels report their
// height at their current width, so the result depends on the widths the children have when this
// is called.
float VerticalLayoutGroup::PreferredSize(int axis) const {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (axis == 0) {
        float widest = 0.0f;
        for (RectTransform* child : children) widest = std::max(widest, PreferredSizeOf(child->Object(), 0));
        return padding.left + padding.right + widest;
    }
    float total = padding.top + padding.bottom;
    for (RectTransform* child : children)
        total += childControlHeight ? PreferredSizeOf(child->Object(), 1) : child->Size().y;
    if (!children.empty()) total += spacing * float(children.size() - 1);
    return total;
}

// A fixed row count is turned into columns by rounding up: 7 children in 3 rows need (7 + 2) / 3 =
// 3 columns. The lower limit of 1 keeps that division valid.
int GridLayoutGroup::ColumnCount(int children) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FIXED_COLUMN_COUNT:
            return count;
        case Constraint::FIXED_ROW_COUNT:
            return std::max(1, (children + count - 1) / count);
        case Constraint::FLEXIBLE:
            break;
    }
    const RectTransform* own = Object().GetComponent<RectTransform>();
    const float inner = own ? own->Size().x - padding.left - padding.right : 0.0f;
    const float step = cellSize.x + spacing.x;
    // Cells that take up no room would all fit, so everything goes in one row and the division
    // below is avoided.
    if (step <= 0.0f) return std::max(1, children);
    // n columns need n cells but only n - 1 gaps, so one spacing is added to the width before
    // dividing: 320 inner, cells of 100 and spacing 10 give 330 / 110 = 3. The small addition
    // keeps an exact fit from being floored to one column fewer by rounding.
    return std::max(1, int(std::floor((inner + spacing.x) / step + 1e-4f)));
}

void GridLayoutGroup::ApplyLayout() {
    const RectTransform* own = Object().GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int count = int(children.size());
    // Limited to the children present, so that a single short row is aligned by the columns it
    // fills and not by all that would fit.
    const int columns = std::min(ColumnCount(count), count);
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 block(float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                          float(rows) * cellSize.y + float(rows - 1) * spacing.y);
    const glm::vec2 area = own->Size();
    const glm::vec2 inner(area.x - padding.left - padding.right, area.y - padding.top - padding.bottom);
    // Negative leftover space counts as zero, so an oversized grid starts at the padding corner.
    const glm::vec2 start =
        glm::vec2(padding.left, padding.top) + glm::max(inner - block, glm::vec2(0.0f)) * AlignmentFraction();
    for (int i = 0; i < count; ++i) {
        const glm::vec2 cell(float(i % columns), float(i / columns));
        // With 3 columns, child 4 falls in cell (1, 1), one cell and one gap right of and below
        // the start.
        const glm::vec2 at = start + cell * (cellSize + spacing);
        Place(*children[size_t(i)], at.x, at.y, cellSize);
    }
}

// Repeats the column and row arithmetic of ApplyLayout, so the two must change together. A
// flexible grid derives its columns from the current width, which therefore affects both axes. The
// empty case returns early because zero columns would divide by zero.
float GridLayoutGroup::PreferredSize(int axis) const {
    const int count = int(LayoutChildren().size());
    if (count == 0) return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const int columns = std::min(ColumnCount(count), count);
    const int rows = (count + columns - 1) / columns;
    if (axis == 0)
        return padding.left + padding.right + float(columns) * cellSize.x + float(columns - 1) * spacing.x;
    return padding.top + padding.bottom + float(rows) * cellSize.y + float(rows - 1) * spacing.y;
}

void ContentSizeFitter::ApplyLayout() {
    RectTransform* own = Object().GetComponent<RectTransform>();
    if (!own) return;
    // An enabled group takes precedence over a label; with neither, the current size is returned
    // and the fit changes nothing.
    auto measure = [&](int axis) {
        if (const LayoutGroup* group = Object().GetComponent<LayoutGroup>(); group && group->Enabled())
            return group->PreferredSize(axis);
        if (const Label* label = Object().GetComponent<Label>(); label && label->Enabled())
            return axis == 0 ? label->PreferredWidth() : label->PreferredHeight();
        return own->Size()[axis];
    };
    if (horizontalFit == FitMode::PREFERRED_SIZE) own->SetSizeWithCurrentAnchors(0, measure(0));
    // Height is measured after the new width is written, because wrapped text needs a different
    // height at a different width.
    if (verticalFit == FitMode::PREFERRED_SIZE) own->SetSizeWithCurrentAnchors(1, measure(1));
}

}  // namespace gs
