#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/BoardConfig.h"

namespace gs {

// Creation of the course and decor layouts by class name.
//
// The layouts live above the model, so the model's registry of BoardConfig
// kinds cannot fill itself with them: the application calls RegisterLayouts()
// once at start-up, before anything creates a layout by name, and tests that
// create layouts by name call it too. After that,
// Utility::GetInstance<BoardConfig>(name) and ClassRegistry<BoardConfig> give a
// fresh layout object for each of the thirteen names.

// Adds every course and decor layout to ClassRegistry<BoardConfig>::Global().
// Safe to call more than once and from several threads.
void RegisterLayouts();

// The class names of the ten course layouts, in order.
const std::vector<std::string>& CourseLayoutNames();
// The class names of the three decor layouts, in order.
const std::vector<std::string>& DecorLayoutNames();

// Registers the layouts and creates the one called `name`; nullptr, with a log
// line, when no layout has that name.
std::unique_ptr<BoardConfig> CreateLayout(std::string_view name);

}  // namespace gs
