/*
 * Builds the vertex list of an interface graphic and lets the mesh effects on its object rewrite
 * it. Build is the entry point: it has PopulateMesh append the plain quads, then passes just those
 * through each active effect in turn. Shadow and Outline put recoloured, shifted copies ahead of
 * the quads they receive, so the original comes last in the list.
 */
#include "platform/gui/Graphic.h"

#include "platform/gui/Canvas.h"
#include "platform/scene/SceneObject.h"

namespace gs {

RectTransform* Graphic::Rect() const {
    return Object().GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>();
}

void Graphic::AddQuad(std::vector<UiVertex>& quads, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                      glm::vec2 uvMax, const glm::vec4& color, float outline) {
    quads.push_back({min, uvMin, color, outline});
    quads.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color, outline});
    quads.push_back({max, uvMax, color, outline});
    quads.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color, outline});
}

void Graphic::PopulateMesh(std::vector<UiVertex>& quads) const {
    const RectTransform* rect = Rect();
    if (!rect) return;
    const RectTransform::Rect area = rect->GetRect();
    AddQuad(quads, area.min, area.Max(), glm::vec2(0.0f), glm::vec2(1.0f), DrawColor());
}

void Graphic::Build(std::vector<UiVertex>& quads) const {
    const size_t first = quads.size();
    PopulateMesh(quads);
    const std::vector<MeshEffect*> effects = Object().GetComponents<MeshEffect>();
    if (effects.empty()) return;
    // The list may already hold other graphics' quads, so effects work on a separate copy of this
    // one's. They can change the vertex count, which is why the tail is cut off and appended
    // again.
    std::vector<UiVertex> own(quads.begin() + std::ptrdiff_t(first), quads.end());
    // Each effect receives the previous one's output, so two shadows turn 4 vertices into 8 and
    // then 16.
    for (const MeshEffect* effect : effects)
        if (effect->IsActiveAndEnabled()) effect->ModifyMesh(own);
    quads.resize(first);
    quads.insert(quads.end(), own.begin(), own.end());
}

bool Graphic::HitTest(const glm::vec2& localPoint) const {
    const RectTransform* rect = Rect();
    return rect && rect->GetRect().Contains(localPoint);
}

void Shadow::AppendCopy(const std::vector<UiVertex>& original, glm::vec2 offset,
                        std::vector<UiVertex>& out) const {
    for (UiVertex vertex : original) {
        vertex.position += offset;
        // With both alphas at 0.5 the copy gets 0.25. Texture coordinates and outline width are
        // kept, so a text shadow has the shape of its glyphs.
        const float alpha = useGraphicAlpha ? vertex.color.a * effectColor.a : effectColor.a;
        vertex.color = glm::vec4(glm::vec3(effectColor), alpha);
        out.push_back(vertex);
    }
}

void Shadow::ModifyMesh(std::vector<UiVertex>& quads) const {
    std::vector<UiVertex> result;
    result.reserve(quads.size() * 2);
    AppendCopy(quads, effectDistance, result);
    result.insert(result.end(), quads.begin(), quads.end());
    quads = std::move(result);
}

void Outline::ModifyMesh(std::vector<UiVertex>& quads) const {
    std::vector<UiVertex> result;
    // Four copies plus the original: one quad of 4 vertices becomes 20.
    result.reserve(quads.size() * 5);
    const glm::vec2 d = effectDistance;
    for (const glm::vec2 offset :
         {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)})
        AppendCopy(quads, offset, result);
    result.insert(result.end(), quads.begin(), quads.end());
    quads = std::move(result);
}

}  // namespace gs
