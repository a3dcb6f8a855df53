#pragma once

namespace gs {

// Connects the board view's sounds to the sound service: every effect of the
// view plays the matching clip of the service's clip set on the audio source
// of the object that makes it, which gets a source the first time it sounds.
// The sound service installs the connection when it wakes; while there is no
// service the view stays silent.
class BoardSoundHooks {
public:
    // Installs the view's sound callbacks.
    static void Install();
};

}  // namespace gs
