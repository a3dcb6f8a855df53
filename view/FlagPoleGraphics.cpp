/*
 * Shows a checkpoint's flag by picking one of the looks that the ChangeTexture beside it offers.
 */
#include "view/FlagPoleGraphics.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "view/ChangeTexture.h"

namespace gs {

void FlagPoleGraphics::Awake() {
    changeTexture = Object().GetComponent<ChangeTexture>();
}

void FlagPoleGraphics::SetFlagTextureByIndex(int index) {
    // Looked up again in case the call comes before Awake has run.
    if (!changeTexture) changeTexture = Object().GetComponent<ChangeTexture>();
    if (!changeTexture) return;
    const std::vector<std::shared_ptr<Material>> looks = changeTexture->GetMaterials();
    if (index < 0 || index >= static_cast<int>(looks.size())) {
        Log::Error("FlagPoleGraphics: no flag " + std::to_string(index));
        return;
    }
    changeTexture->SetMaterial(looks[static_cast<size_t>(index)]);
    // Stored only after the look is set, so a rejected index leaves the former value.
    flagIndex = index;
}

}  // namespace gs
