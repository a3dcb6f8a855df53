#pragma once

namespace gs {

// The online server's function library (server/gearsprint.lua), built into the
// client so that a client holding the administrator's password can load it
// into a server that lacks it or holds an older version.
struct ServerLibrary {
    // The Lua source as FUNCTION LOAD takes it.
    static const char* Source();
    // The library's VERSION.
    static int Version();
};

}  // namespace gs
