/*
 * Stores the text of a newly made GUID in the component, replacing the previous one.
 */
#include "model/GuidGenerator.h"

#include "platform/core/Guid.h"

namespace gs {

void GuidGenerator::GenerateGuid() {
    guid = Guid::NewGuid().ToString();
}

}  // namespace gs
