#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class MiniBoard;

// An authoring tool placed in a scene: on request it draws the IconBackground
// belt pattern as a miniature beneath its own object and saves a screen capture
// of it, the picture behind the application's icon. Nothing in the game calls
// it; a developer starts it by hand.
class IconBackgroundGenerator : public CopyableComponent<IconBackgroundGenerator> {
public:
    // The miniature template to copy.
    Handle<MiniBoard> miniBoard;
    // The name given to the drawn miniature.
    std::string miniboardName = "IconBackgroundMiniboard";

    // Replaces the drawn miniature with a fresh one at half size; returns it, or
    // null (logged) without a template.
    MiniBoard* GenerateIconBackground();
    // Captures the screen into the file "background" of the data folder; false,
    // logged, when nothing could be captured or written.
    bool Screenshot();
    // Destroys at once the first object called `objectName`, if there is one.
    void FindAndDestroy(const std::string& objectName);
};

}  // namespace gs
