#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gs {

// Where a node sits in its parent: a corner, an edge's middle or the centre,
// or stretched over the whole parent or along its bottom or top edge. The
// pivot goes with the anchor (a node anchored at the top right turns about its
// own top-right corner).
enum class ScreenAnchor {
    STRETCH,
    BOTTOM_STRETCH,
    TOP_STRETCH,
    BOTTOM_LEFT,
    BOTTOM_CENTER,
    BOTTOM_RIGHT,
    LEFT,
    CENTER,
    RIGHT,
    TOP_LEFT,
    TOP_CENTER,
    TOP_RIGHT,
};

// One row of a screen table: a node of the widget tree.
struct ScreenNode {
    // The node's object name; later rows and the screen's code find it by this.
    std::string name;
    // The node it hangs under: an earlier row's name, or empty for the table's root.
    std::string parent;
    // A registered template copied as the node, or empty for a new node.
    std::string prefab;
    ScreenAnchor anchor = ScreenAnchor::CENTER;
    // The anchored position (x, y) and the size delta (width, height) in canvas
    // units; on a stretched axis the size delta is the growth beyond the
    // anchors (negative: an inset on both sides).
    glm::vec4 rect{0.0f};
    // A look of ScreenStyles for a new node, or empty for a bare rectangle.
    std::string style;
    // The text of a label style, or the icon of a glyph style; on a copied
    // button, its label.
    std::string text;
    // The name of the action a copied button runs when clicked.
    std::string action;
};

// Actions by name, bound to the buttons of a table.
using ScreenActions = std::map<std::string, std::function<void()>, std::less<>>;

// The nodes a table built, by name.
class ScreenWidgets {
public:
    // The node called `name`, or null.
    SceneObject* Find(std::string_view name) const;
    // The first T on that node, or null.
    template <class T>
    T* Get(std::string_view name) const {
        SceneObject* node = Find(name);
        return node ? node->GetComponent<T>() : nullptr;
    }
    // Adds a node (the builder does).
    void Add(std::string name, SceneObject& node) {
        nodes.emplace_back(std::move(name), Handle<SceneObject>(node));
    }

private:
    std::vector<std::pair<std::string, Handle<SceneObject>>> nodes;
};

// Builds a widget tree from a screen table: the small list of nodes that
// describes a screen or a widget template (name, parent, template, anchor,
// rectangle, style, text or icon, action), in the manner of a user interface
// given as data. Rows are built in order, so a parent comes before its
// children and later siblings lie on top; the screen's code then binds its
// fields to the nodes by name.
class ScreenTable {
public:
    // Builds `rows` under `root` and binds the actions of copied buttons by
    // name. A row whose parent or template is unknown, whose style is unknown or
    // whose action has no entry in `actions` is logged and built as far as it
    // can be; a row without a known parent hangs under `root`.
    static ScreenWidgets Build(SceneObject& root, std::span<const ScreenNode> rows,
                               const ScreenActions& actions = {});
    // Places a node's rectangle by an anchor and a rectangle as a row does.
    static void Place(SceneObject& node, ScreenAnchor anchor, const glm::vec4& rect);
};

}  // namespace gs
