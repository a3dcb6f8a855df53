#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace gs {

class RectTransform;
class SceneObject;

// Where a block of laid-out children sits in the space left over.
enum class ChildAlignment {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT
};

// Sizes a layout group gives its child instead of the child's own measure
// (negative: not set), or leaves the child out of layout altogether.
class LayoutElement : public CopyableComponent<LayoutElement> {
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;
};

// Places the active children of its object (those with a rectangle and not
// ignoring layout) inside its rectangle less the padding. Canvases run every
// group beneath them, parents first, before drawing and before pointer hits.
class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UPPER_LEFT;

    // Places the children.
    virtual void ApplyLayout() = 0;
    // The size along an axis (0 width, 1 height) the group needs for its children.
    virtual float PreferredSize(int axis) const = 0;

    // A child's preferred size along an axis: its layout element's, else its
    // layout group's, else its label's, else its current size.
    static float PreferredSizeOf(const SceneObject& child, int axis);

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    // The children that take part, in order.
    std::vector<RectTransform*> LayoutChildren() const;
    // The fraction (0..1) of leftover space left of and above the block.
    glm::vec2 AlignmentFraction() const;
    // Puts a child's rectangle at (x, y) from the top-left inner corner with that size.
    static void Place(RectTransform& child, float x, float y, const glm::vec2& size);
};

// Stacks children from top to bottom with `spacing` between them. Controlled
// axes size the children (widths to the inner width when forced to expand,
// heights to their preferred heights, growing to share leftover height when
// forced to expand); uncontrolled axes keep the children's sizes.
class VerticalLayoutGroup : public CopyableComponent<VerticalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    // Places the children; the size its children need.
    void ApplyLayout() override;
    float PreferredSize(int axis) const override;
};

// Places children in cells of one size, row by row from the upper left. The
// column count is fixed, follows from a fixed row count, or (flexible) is as
// many as fit the inner width.
class GridLayoutGroup : public CopyableComponent<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::FLEXIBLE;
    int constraintCount = 2;

    // Columns for `children` children in the current rectangle.
    int ColumnCount(int children) const;
    // Places the children; the size its children need.
    void ApplyLayout() override;
    float PreferredSize(int axis) const override;
};

// Sizes its own rectangle to the preferred size of what it holds (the layout
// group or label on its object), along the axes set to PREFERRED_SIZE: the
// content of a scroll view grows with its list.
class ContentSizeFitter : public CopyableComponent<ContentSizeFitter> {
public:
    enum class FitMode { UNCONSTRAINED, PREFERRED_SIZE };

    FitMode horizontalFit = FitMode::UNCONSTRAINED;
    FitMode verticalFit = FitMode::UNCONSTRAINED;

    // Sizes the rectangle (canvases call it before the groups of its object).
    void ApplyLayout();
};

}  // namespace gs
