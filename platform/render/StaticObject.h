#pragma once

#include "platform/scene/Component.h"

namespace gs {

// Marks an object and everything below it as never moving. The scene renderer
// merges the meshes of static objects that share a material into one draw
// (StaticBatcher) and merges them again only when one of those draws changes.
class StaticObject : public CopyableComponent<StaticObject> {};

// Takes an object and everything below it out of a static parent's merge: a
// part that keeps moving (a spinning antenna dish) would have the whole merge
// made again every frame.
class DynamicObject : public CopyableComponent<DynamicObject> {};

}  // namespace gs
