/*
 * Builds a tree of scene nodes from rows of data and wires their buttons to named actions. For
 * each row Build finds the parent among the nodes made so far, copies a template or creates a new
 * node, places it, and records it under its name in the ScreenWidgets it returns. Only new nodes
 * get a style, and only copied ones get their button's label from the row. Problems are logged and
 * the build carries on.
 */
#include "ui/ScreenTable.h"

#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenStyles.h"
#include "widgets/GeneralButton.h"

namespace gs {

namespace {

// Anchors and pivot are fractions of the parent's and the node's own rectangle, with 0 at the left
// or bottom and 1 at the right or top.
struct AnchorPreset {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 pivot;
};

AnchorPreset Preset(ScreenAnchor anchor) {
    switch (anchor) {
        case ScreenAnchor::STRETCH:
            return {{0, 0}, {1, 1}, {0.5f, 0.5f}};
        case ScreenAnchor::BOTTOM_STRETCH:
            return {{0, 0}, {1, 0}, {0.5f, 0}};
        case ScreenAnchor::TOP_STRETCH:
            return {{0, 1}, {1, 1}, {0.5f, 1}};
        case ScreenAnchor::BOTTOM_LEFT:
            return {{0, 0}, {0, 0}, {0, 0}};
        case ScreenAnchor::BOTTOM_CENTER:
            return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
        case ScreenAnchor::BOTTOM_RIGHT:
            return {{1, 0}, {1, 0}, {1, 0}};
        case ScreenAnchor::LEFT:
            return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
        case ScreenAnchor::CENTER:
            // The centre shares the return after the switch, which also serves a value outside the
            // enumeration.
            break;
        case ScreenAnchor::RIGHT:
            return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
        case ScreenAnchor::TOP_LEFT:
            return {{0, 1}, {0, 1}, {0, 1}};
        case ScreenAnchor::TOP_CENTER:
            return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
        case ScreenAnchor::TOP_RIGHT:
            return {{1, 1}, {1, 1}, {1, 1}};
    }
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
}

// A copy of the row's template under `parent`, named and placed before it
// wakes: a block that places itself when it wakes (out of view above the
// screen) starts from its row's rectangle.
SceneObject* CopyPlaced(SceneObject& parent, const ScreenNode& row) {
    SceneRuntime& runtime = parent.Runtime();
    SceneObject& holder = parent.AddChild("ScreenTable holder");
    // The copy is made under an inactive holder so that it cannot wake before it has its name and
    // rectangle. Moving it to the real parent ends that state.
    holder.SetActive(false);
    SceneObject* node = runtime.Instantiate(row.prefab, &holder);
    if (node) {
        node->SetName(row.name);
        ScreenTable::Place(*node, row.anchor, row.rect);
        node->SetParent(&parent, false);
    }
    // Runs after the node has moved out, so the copy is not destroyed with its holder; without a
    // template it just removes the empty holder.
    runtime.DestroyImmediate(holder);
    return node;
}

}  // namespace

SceneObject* ScreenWidgets::Find(std::string_view name) const {
    // The first match wins, so a later row that repeats a name cannot be reached by it.
    for (const auto& [key, node] : nodes)
        if (key == name) return node.Get();
    return nullptr;
}

void ScreenTable::Place(SceneObject& node, ScreenAnchor anchor, const glm::vec4& rect) {
    RectTransform* transform = node.GetComponent<RectTransform>();
    if (!transform) transform = &node.AddComponent<RectTransform>();
    const AnchorPreset preset = Preset(anchor);
    transform->anchorMin = preset.min;
    transform->anchorMax = preset.max;
    transform->pivot = preset.pivot;
    transform->anchoredPosition = {rect.x, rect.y};
    // With STRETCH, a rectangle of {0, 0, -20, -20} leaves an inset of 10 units on each side.
    transform->sizeDelta = {rect.z, rect.w};
}

ScreenWidgets ScreenTable::Build(SceneObject& root, std::span<const ScreenNode> rows,
                                 const ScreenActions& actions) {
    ScreenWidgets widgets;
    for (const ScreenNode& row : rows) {
        SceneObject* parent = &root;
        if (!row.parent.empty()) {
            parent = widgets.Find(row.parent);
            if (!parent) {
                Log::Warning("ScreenTable: no parent " + row.parent + " for " + row.name);
                parent = &root;
            }
        }
        SceneObject* node = nullptr;
        if (!row.prefab.empty()) {
            node = CopyPlaced(*parent, row);
            if (!node) Log::Warning("ScreenTable: no template " + row.prefab + " for " + row.name);
        }
        const bool copied = node != nullptr;
        // Also the fallback for a failed copy: the row still gets a node, and its style is then
        // applied as for a new one.
        if (!node) {
            node = &parent->AddChild(row.name);
            Place(*node, row.anchor, row.rect);
        }
        if (!copied && !row.style.empty()) ScreenStyles::Apply(row.style, *node, row.text);

        // Looked up on the node itself, not on its children, so a template's button has to sit on
        // its root to get the label and the action.
        GeneralButton* button = node->GetComponent<GeneralButton>();
        if (copied && button && !row.text.empty()) button->SetText(row.text);
        if (!row.action.empty()) {
            const auto action = actions.find(row.action);
            if (!button)
                Log::Warning("ScreenTable: " + row.name + " has no button for the action " + row.action);
            else if (action == actions.end())
                Log::Warning("ScreenTable: no action " + row.action + " for " + row.name);
            else
                button->AddCallback(action->second);
        }
        widgets.Add(row.name, *node);
    }
    return widgets;
}

}  // namespace gs
