/*
 * Checks names byte by byte: document paths against a few forbidden bytes, presence ids against a
 * short list of allowed ones.
 */
#include "platform/cloud/CloudDatabase.h"

namespace gs {

namespace {

bool IsUsableName(const std::string& name) {
    if (name.empty() || name.size() > 1500 || name == "." || name == "..") return false;
    // Unsigned bytes keep UTF-8 names usable: where char is signed, 0xC3 would be negative and
    // count as below 0x20.
    for (unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

bool DocumentPath::IsValid() const {
    return IsUsableName(collection) && IsUsableName(document);
}

bool CloudDatabase::IsUsablePresenceId(const std::string& id) {
    if (id.empty() || id.size() > CloudLimits::maxIdBytes) return false;
    for (unsigned char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace gs
