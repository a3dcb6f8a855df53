#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace gs {

class AudioDevice;

// The audio source of a scene object: a robot's motor, a pusher, a laser, the
// interface. It lives and dies with its object, so whoever keeps a Handle to it
// (the sound service's repeated effects) sees it go when its scene is unloaded.
// The source plays only while the component is active and enabled; disabling
// the component, deactivating its object or destroying it stops what it plays.
// A copy made from a template takes the clip, loop, volume and mixer group of
// the original and plays on the current audio device.
class AudioSourceComponent : public CopyableComponent<AudioSourceComponent> {
public:
    // A source on the current audio device.
    AudioSourceComponent();
    // A source on `device`.
    explicit AudioSourceComponent(AudioDevice& device);
    AudioSourceComponent(const AudioSourceComponent& other);

    // The source that plays; its own enabled flag follows the component.
    AudioSource& Source() { return source; }
    const AudioSource& Source() const { return source; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSource source;
};

}  // namespace gs
