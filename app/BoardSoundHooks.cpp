/*
 * Routes the board view's sound requests to AudioManager. Install hands ViewSounds a set of
 * callbacks that capture nothing and look up what they need afresh when called. Starting a sound
 * goes through ClipOf and SourceOf; stopping one uses neither, as it needs no clip and must not
 * create a source.
 */
#include "app/BoardSoundHooks.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/AudioManager.h"
#include "app/AudioSourceComponent.h"
#include "platform/scene/SceneObject.h"
#include "view/ViewSounds.h"

namespace gs {

namespace {

using Effect = ViewSounds::Effect;

// The clip of the service's clip set that the effect plays.
const AudioManager::Clip& ClipOf(Effect effect) {
    AudioManager::AudioClips& clips = AudioManager::clips;
    switch (effect) {
        case Effect::PAWN_MOVEMENT:
            return clips.fxPawnMovement;
        case Effect::TELEPORT:
            return clips.fxTeleport;
        case Effect::DESINTEGRATE:
            return clips.fxDesintegrate;
        case Effect::EXPLOSION:
            return clips.fxExplosion;
        case Effect::LASER:
            return clips.fxLaser;
        case Effect::BEAM:
            return clips.fxBeam;
        case Effect::CHECKPOINT:
            return clips.fxCheckpoint;
        case Effect::WORKSHOP:
            return clips.fxWorkshop;
        case Effect::ANTENNA_RAY:
            return clips.fxAntennaRay;
        case Effect::PUSHER:
            return clips.fxPusher;
        case Effect::BOX_HIT_1:
            return clips.fxBoxHit1;
        case Effect::BOX_HIT_2:
            return clips.fxBoxHit2;
        case Effect::METAL_HIT_1:
            return clips.fxMetalHit1;
        case Effect::METAL_HIT_2:
            return clips.fxMetalHit2;
        case Effect::GLASS_BREAKS:
            return clips.fxGlassBreaks;
    }
    // Reached only by a value that matches no case. The clip is static because the function
    // returns a reference, which would dangle if it named a local.
    static const AudioManager::Clip none;
    return none;
}

// The object's own audio source, made the first time it is asked for.
Handle<AudioSourceComponent> SourceOf(SceneObject& object) {
    if (AudioSourceComponent* source = object.GetComponent<AudioSourceComponent>()) return source;
    return &object.AddComponent<AudioSourceComponent>();
}

}  // namespace

void BoardSoundHooks::Install() {
    ViewSounds::Hooks hooks;
    hooks.playOneShot = [](SceneObject& object, Effect effect, float volume) {
        // The service is checked before SourceOf runs, so a silent view adds no audio sources to
        // its objects.
        if (AudioManager::instance) AudioManager::PlayOneShot(SourceOf(object), ClipOf(effect), volume);
    };
    hooks.playLoop = [](SceneObject& object, Effect effect) {
        if (AudioManager::instance) AudioManager::Play(SourceOf(object), ClipOf(effect));
    };
    hooks.stop = [](SceneObject& object) {
        // Looks the source up directly, since SourceOf would add one to an object that has never
        // sounded.
        if (AudioSourceComponent* source = object.GetComponent<AudioSourceComponent>())
            AudioManager::Stop(Handle<AudioSourceComponent>(source));
    };
    hooks.playRepeatedly = [](SceneObject& object, Effect effect, const std::string& key, float pauseTime,
                              float volume) {
        if (AudioManager::instance)
            AudioManager::PlayRepeatadly(SourceOf(object), ClipOf(effect), key, pauseTime, volume);
    };
    // The string_view selects the Stop that takes a key rather than a source. It views the
    // caller's string, so it is valid only as long as that string is.
    hooks.stopRepeated = [](const std::string& key) { AudioManager::Stop(std::string_view(key)); };
    ViewSounds::Install(std::move(hooks));
}

}  // namespace gs
