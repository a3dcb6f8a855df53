#pragma once

namespace gs {

// The attribute slots every mesh and every shader program agree on.
namespace VertexAttributes {
enum : unsigned { POSITION = 0, NORMAL = 1, UV = 2, COLOR = 3 };
}

}  // namespace gs
