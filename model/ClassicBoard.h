#pragma once

#include <string>

#include "model/BoardConfig.h"

namespace gs {

// The layout of a classic race course. Adds the label of the rule set the
// course comes from, shown on the course card under the miniature; the camera
// centres on row 5 and the miniature leaves out the start area below row 4.
class ClassicBoard : public BoardConfig {
public:
    // A course named after its class, with its description and source label.
    ClassicBoard(std::string className, std::string info, std::string source);

    // The rule set the course comes from ("Original GS 1994").
    std::string source;
};

}  // namespace gs
