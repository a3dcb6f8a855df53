#pragma once

#include <functional>
#include <string>

namespace gs {

class SceneObject;

// The sound effects of the board view: robot moves, destruction and respawn,
// the checkpoint and workshop chimes, the antenna's ray, pusher strokes,
// shots and the knocks of the scenery props. The sound service lives above the view and installs the
// callbacks through which they play when it starts; with a callback missing, that kind of sound is silent.
// Every effect plays on the audio source of the scene object that makes it (a robot model, the antenna, a
// pusher, a shot). Main thread only.
class ViewSounds {
public:
    // The effects the view plays.
    enum class Effect {
        PAWN_MOVEMENT,
        TELEPORT,
        DESINTEGRATE,
        EXPLOSION,
        LASER,
        BEAM,
        CHECKPOINT,
        WORKSHOP,
        ANTENNA_RAY,
        PUSHER,
        BOX_HIT_1,
        BOX_HIT_2,
        METAL_HIT_1,
        METAL_HIT_2,
        GLASS_BREAKS,
    };

    struct Hooks {
        // Plays the effect once on the object's source at a volume scale.
        std::function<void(SceneObject& object, Effect effect, float volume)> playOneShot;
        // Loops the effect on the object's source until Stop.
        std::function<void(SceneObject& object, Effect effect)> playLoop;
        // Stops what the object's source plays.
        std::function<void(SceneObject& object)> stop;
        // Plays the effect on the object's source again and again, `pauseTime`
        // game seconds apart, under `key` until StopRepeated with that key.
        std::function<void(SceneObject& object, Effect effect, const std::string& key, float pauseTime,
                           float volume)>
            playRepeatedly;
        // Stops the repeated effect under `key`.
        std::function<void(const std::string& key)> stopRepeated;
    };

    // An effect repeated while this lives: started when made, stopped when it
    // goes, so a routine that holds one stops its sound however it ends.
    class ScopedRepeat {
    public:
        ScopedRepeat(SceneObject& object, Effect effect, std::string key, float pauseTime, float volume);
        ~ScopedRepeat();
        ScopedRepeat(const ScopedRepeat&) = delete;
        ScopedRepeat& operator=(const ScopedRepeat&) = delete;

    private:
        std::string key;
    };

    // Replaces the installed callbacks.
    static void Install(Hooks hooks);
    // Removes every callback.
    static void Uninstall();

    // Each passes its request to the installed callback, if any.
    static void PlayOneShot(SceneObject& object, Effect effect, float volume = 1.0f);
    static void PlayLoop(SceneObject& object, Effect effect);
    static void Stop(SceneObject& object);
    static void PlayRepeatedly(SceneObject& object, Effect effect, const std::string& key, float pauseTime,
                               float volume = 1.0f);
    static void StopRepeated(const std::string& key);

private:
    static Hooks& Installed();
};

}  // namespace gs
