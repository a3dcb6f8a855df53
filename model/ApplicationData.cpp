/*
 * Binds the version record to its file name and format version, and builds its schema once, own
 * member first, base file members last.
 */
#include "model/ApplicationData.h"

namespace gs {

ApplicationData::ApplicationData() : BinaryFile(kFileName, kFileVersion) {}

const serial::ClassSchema<ApplicationData>& ApplicationData::Schema() {
    static const auto schema =
        WithFileMembers(serial::ClassSchema<ApplicationData>("ApplicationData")
                            .Add("applicationVersion", &ApplicationData::applicationVersion));
    return schema;
}

}  // namespace gs
