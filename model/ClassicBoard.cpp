/*
 * Builds a course by passing fixed view values to BoardConfig and keeping the source label.
 */
#include "model/ClassicBoard.h"

#include <utility>

namespace gs {

ClassicBoard::ClassicBoard(std::string className, std::string info, std::string source)
    : BoardConfig(std::move(className), std::move(info), 5.0f, 4, std::string()), source(std::move(source)) {}

}  // namespace gs
