#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace gs {

// An authoring aid that makes identifiers for levels: it holds the text of a
// newly generated GUID.
class GuidGenerator : public CopyableComponent<GuidGenerator> {
public:
    std::string guid;

    // Sets `guid` to a new GUID in its text form (8-4-4-4-12 hexadecimal digits).
    void GenerateGuid();
};

}  // namespace gs
