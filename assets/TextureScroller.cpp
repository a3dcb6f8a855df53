#include "assets/TextureScroller.h"

#include <glm/common.hpp>

#include "platform/core/Clock.h"
#include "platform/render/Material.h"

namespace gs {

void TextureScroller::Add(std::shared_ptr<Material> material, const glm::vec2& speed) {
    if (material) entries.push_back({std::move(material), speed});
}

void TextureScroller::Update() {
    float step = Clock::Current().DeltaTime();
    for (Entry& entry : entries) {
        glm::vec2 offset = entry.material->GetMainTextureOffset() + entry.speed * step;
        // Kept within one repeat so that precision does not wear off over a long game.
        offset -= glm::floor(offset);
        entry.material->SetMainTextureOffset(offset);
    }
}

}  // namespace gs
