#pragma once

#include <string>
#include <vector>

#include "model/BinaryFile.h"

namespace gs {

// The record of every application version that has run on this device, kept in
// the file "ApplicationData". The game manager loads it at wake-up (no record
// means the first run ever); the changelog appends the running version.
class ApplicationData : public BinaryFile<ApplicationData> {
public:
    static constexpr const char* kFileName = "ApplicationData";
    static constexpr int32_t kFileVersion = 0;

    // A fresh, empty record bound to its file.
    ApplicationData();
    // A blank record for reading.
    explicit ApplicationData(serial::Blank blank) : BinaryFile(blank) {}

    // The versions that have run, oldest first.
    std::vector<std::string> applicationVersion;

    // The stored members, in file order.
    static const serial::ClassSchema<ApplicationData>& Schema();
};

}  // namespace gs
