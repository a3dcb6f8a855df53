/*
 * Synthesizes the game's sounds from tones, sweeps and noise, so each clip is a recipe in code. A
 * recipe shapes its layers with envelopes, lays them over each other with Mix and sets the
 * loudness last with Normalize, because the layers add up. The constructor runs the recipes in the
 * order of the clip-name table, turns each result into a clip stored under its name, and adds the
 * music at the end. After that the lookup only reads the map. The mixer set-up is independent of
 * the clips and needs no library object.
 */
#include "app/SoundLibrary.h"

#include <cmath>
#include <functional>

#include "platform/audio/Signal.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

using Wave = Signal::Wave;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Note(int midi) {
    // Each semitone multiplies the frequency by the twelfth root of two: note 81 gives 440 *
    // 2^(12/12) = 880 Hz, note 60 gives 440 * 2^(-9/12), about 261.6 Hz. The divisor must stay a
    // double; with an integer 12, notes 69 to 80 would all come out as 440 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A plucked note: quick rise, exponential fall.
Signal Pluck(Wave wave, double frequency, double seconds, double tau) {
    // The 3 ms rise keeps the start from clicking. The decay should be well under the length, as
    // with 0.025 in 0.07 s, so that the note has nearly died away where it is cut off.
    return Signal::Tone(wave, frequency, seconds).FadeIn(0.003).Decay(tau);
}

// A struck bell or chime: a frequency-modulated partial and its octave, ringing out.
Signal Bell(double frequency, double seconds, double ratio, double index, double tau) {
    // The octave is mixed in before the envelope, so that both partials rise and ring out
    // together.
    Signal bell = Signal::Fm(frequency, ratio, index, seconds);
    bell.Mix(Signal::Tone(Wave::SINE, frequency * 2.0, seconds), 0.25);
    return bell.FadeIn(0.002).Decay(tau);
}

// A short burst of filtered noise: the body of clicks, knocks and thuds.
Signal Knock(double centre, double q, double seconds, double tau, uint32_t seed) {
    // The seed chooses the noise. No two noise layers in this source share a seed, which keeps
    // sounds that play together from being built on the same grain; pick an unused one for a new
    // layer.
    return Signal::Noise(seconds, seed).BandPass(centre, q).FadeIn(0.001).Decay(tau);
}

// ---- interface ------------------------------------------------------------------

Signal UiClick() {
    // A falling chirp with a much shorter knock on top, which gives the attack its edge.
    Signal s = Signal::Sweep(Wave::SINE, 2200, 1300, 0.05).FadeIn(0.001).Decay(0.008);
    s.Mix(Knock(4200, 2.0, 0.02, 0.003, 11), 0.35);
    return s.Normalize(0.45);
}

Signal UiBack() {
    // Two falling notes, 880 Hz and then about 659 Hz. The last argument of Mix is the start in
    // seconds: the second note enters at 0.055, before the first ends at 0.07, so the two run into
    // each other, and the result lasts 0.155 s.
    Signal s = Pluck(Wave::TRIANGLE, Note(81), 0.07, 0.025);
    s.Mix(Pluck(Wave::TRIANGLE, Note(76), 0.1, 0.035), 1.0, 0.055);
    return s.LowPass(5000).Normalize(0.42);
}

Signal UiSwitch() {
    // The low-pass takes the harshest overtones off the square wave; the rise is only half a
    // millisecond so that the sound still snaps.
    Signal s = Signal::Tone(Wave::SQUARE, 2600, 0.03).LowPass(4000).FadeIn(0.0005).Decay(0.004);
    s.Mix(Pluck(Wave::SINE, 1250, 0.03, 0.006), 0.6);
    return s.Normalize(0.35);
}

Signal UiExpand() {
    // The tone and the noise band both climb and both last 0.18 s, so they read as one opening
    // movement. The envelope uses 0.01 + 0.05 + 0.08 s and holds for the remaining 0.04 s.
    Signal s = Signal::Sweep(Wave::TRIANGLE, 420, 980, 0.18).Adsr(0.01, 0.05, 0.6, 0.08);
    s.Mix(Signal::Noise(0.18, 21)
              .Filtered(Signal::Filter::BAND_PASS, 800, 3500, 1.5)
              .Adsr(0.04, 0.05, 0.5, 0.08),
          0.3);
    return s.Normalize(0.42);
}

Signal UiSwoosh() {
    // The envelope fills the sound exactly: 0.12 rise, 0.05 fall and 0.15 release make 0.32 s. A
    // longer stage needs a longer noise, too.
    return Signal::Noise(0.32, 31)
        .Filtered(Signal::Filter::BAND_PASS, 450, 3200, 1.8)
        .Adsr(0.12, 0.05, 0.7, 0.15)
        .Normalize(0.45);
}

Signal UiInstructionTake() {
    // Thin, high noise under a rising sweep; the counterpart that places an instruction uses dull
    // noise and a falling sweep, so the two gestures sound like opposites.
    Signal s = Signal::Noise(0.08, 41).HighPass(2500).Adsr(0.004, 0.02, 0.3, 0.04);
    s.Mix(Signal::Sweep(Wave::SINE, 520, 860, 0.08).Adsr(0.003, 0.02, 0.5, 0.04), 0.8);
    return s.Normalize(0.42);
}

Signal UiInstructionPlace() {
    Signal s = Signal::Noise(0.09, 51).LowPass(1800).FadeIn(0.001).Decay(0.015);
    s.Mix(Signal::Sweep(Wave::SINE, 320, 170, 0.09).FadeIn(0.001).Decay(0.025), 0.9);
    return s.Normalize(0.45);
}

Signal UiActionButton() {
    // Notes 69 and 81 are an octave apart (440 and 880 Hz), so the two layers fuse into one tone;
    // the short knock marks the moment of the press.
    Signal s = Signal::Tone(Wave::SQUARE, Note(69), 0.12).LowPass(1600).FadeIn(0.002).Decay(0.03);
    s.Mix(Pluck(Wave::SINE, Note(81), 0.12, 0.025), 0.5);
    s.Mix(Knock(3000, 3.0, 0.02, 0.003, 61), 0.2);
    return s.Normalize(0.45);
}

Signal UiOpenMenu() {
    // Starts from an empty signal, which Mix lengthens as notes are added. The notes enter at 0,
    // 0.045 and 0.09 s and last 0.16 s, so the arpeggio ends at 0.25 s.
    Signal s(Signal::defaultRate);
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) s.Mix(Pluck(Wave::TRIANGLE, Note(notes[i]), 0.16, 0.05), 1.0, 0.045 * i);
    return s.LowPass(6000).Normalize(0.42);
}

Signal UiStar() {
    // The second bell is five semitones higher and ends at 0.07 + 0.6 = 0.67 s, inside the 0.7 s
    // of the first.
    Signal s = Bell(Note(88), 0.7, 3.5, 1.6, 0.18);
    s.Mix(Bell(Note(93), 0.6, 3.5, 1.2, 0.14), 0.6, 0.07);
    return s.Normalize(0.45);
}

Signal UiYes() {
    // A rise of seven semitones from note 79 to 86. Note 91 starts at the same 0.08 s as 86 and
    // only colours it, hence its low gain.
    Signal s = Pluck(Wave::TRIANGLE, Note(79), 0.12, 0.05);
    s.Mix(Pluck(Wave::TRIANGLE, Note(86), 0.22, 0.08), 1.0, 0.08);
    s.Mix(Pluck(Wave::SINE, Note(91), 0.22, 0.06), 0.25, 0.08);
    return s.Normalize(0.45);
}

Signal UiNo() {
    // The answer to the rising "yes": a step down from note 64 to 60. The second tone starts at
    // 0.1 s, just before the first ends at 0.11, so no gap is heard. Square waves carry more
    // energy at the same peak, so the level is lower than for the plucked sounds.
    Signal s = Signal::Tone(Wave::SQUARE, Note(64), 0.11).LowPass(1400).Adsr(0.005, 0.04, 0.6, 0.05);
    s.Mix(Signal::Tone(Wave::SQUARE, Note(60), 0.16).LowPass(1200).Adsr(0.005, 0.05, 0.6, 0.09), 1.0, 0.1);
    return s.Normalize(0.32);
}

Signal UiWeaponSelectHover() {
    return Pluck(Wave::SINE, 1250, 0.05, 0.012).Normalize(0.32);
}

Signal UiWeaponSelectConfirm() {
    // The sweep arrives at 1250 Hz just as it ends at 0.09 s, where the plucks take over on the
    // same pitch; 1875 Hz is one and a half times that, a fifth above. Change these numbers
    // together.
    Signal s = Signal::Sweep(Wave::SQUARE, 600, 1250, 0.09).LowPass(3000).Adsr(0.003, 0.03, 0.7, 0.03);
    s.Mix(Pluck(Wave::SINE, 1250, 0.14, 0.04), 0.9, 0.09);
    s.Mix(Pluck(Wave::SINE, 1875, 0.14, 0.03), 0.35, 0.09);
    return s.Normalize(0.36);
}

Signal UiFinish() {
    Signal s(Signal::defaultRate);
    const int notes[] = {72, 76, 79, 84};
    // Four rising notes 0.12 s apart. The first three last 0.2 s and overlap the next; the last is
    // held for 0.9 s with a long release and a tremolo.
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double length = last ? 0.9 : 0.2;
        Signal note = Signal::Tone(Wave::SAW, Note(notes[i]), length).LowPass(2600);
        note.Mix(Signal::Tone(Wave::TRIANGLE, Note(notes[i]) * 2.0, length), 0.3);
        note.Adsr(0.01, 0.08, 0.7, last ? 0.6 : 0.08);
        if (last) note.Tremolo(6.0, 0.15);
        s.Mix(note, 1.0, 0.12 * i);
    }
    // The bell falls on the last note, which starts at 0.12 * 3 = 0.36 s. The echo comes after the
    // mixing so that it repeats the whole fanfare.
    s.Mix(Bell(Note(96), 0.8, 3.5, 1.0, 0.2), 0.25, 0.36);
    return s.Echo(0.15, 0.25, 2, false).Normalize(0.5);
}

Signal UiFinishLast() {
    Signal s(Signal::defaultRate);
    const int notes[] = {67, 66, 65, 64};
    // Four notes, each a semitone lower, 0.28 s apart and 0.26 s long, so a short gap separates
    // them. The square layer sounds an octave below, and the last note wavers strongly as it
    // fades.
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double length = last ? 0.8 : 0.26;
        Signal note = Signal::Tone(Wave::TRIANGLE, Note(notes[i]), length);
        note.Mix(Signal::Tone(Wave::SQUARE, Note(notes[i]) / 2.0, length).LowPass(700), 0.35);
        note.Adsr(0.02, 0.08, 0.75, last ? 0.5 : 0.06);
        if (last) note.Tremolo(5.0, 0.45);
        s.Mix(note, 1.0, 0.28 * i);
    }
    return s.Normalize(0.45);
}

Signal UiSymbolPush() {
    // Rising here and falling in the pop below, so that adding and removing a symbol can be told
    // apart by ear.
    return Signal::Sweep(Wave::SINE, 480, 1050, 0.08).Adsr(0.004, 0.02, 0.6, 0.04).Normalize(0.38);
}

Signal UiSymbolPop() {
    Signal s = Signal::Sweep(Wave::SINE, 1500, 650, 0.06).FadeIn(0.001).Decay(0.018);
    s.Mix(Knock(3500, 2.0, 0.015, 0.002, 71), 0.3);
    return s.Normalize(0.38);
}

Signal UiClockTick() {
    // The narrow noise band (a high q of 8) rings almost like a pitch, which makes it a tick
    // rather than a click.
    Signal s = Knock(2400, 8.0, 0.06, 0.008, 81);
    s.Mix(Pluck(Wave::SINE, 1000, 0.05, 0.01), 0.5);
    return s.Normalize(0.45);
}

// ---- board effects --------------------------------------------------------------

Signal FxPawnMovement() {
    // One servo step: a geared whirr that rises and settles, played every 0.3-0.4 s.
    Signal s = Signal::Sweep(Wave::SAW, 95, 125, 0.3).LowPass(900).Tremolo(38.0, 0.6);
    // The noise has the same 38 Hz tremolo as the motor tone, so both pulse together like one gear
    // train.
    s.Mix(Signal::Noise(0.3, 91).BandPass(1400, 2.0).Tremolo(38.0, 0.7), 0.25);
    s.Adsr(0.03, 0.1, 0.6, 0.12);
    // Mixed in after the envelope on purpose: the release begins at 0.3 - 0.12 = 0.18 s, and a
    // knock at 0.22 s put in earlier would be faded with the motor.
    s.Mix(Knock(600, 3.0, 0.05, 0.01, 92), 0.4, 0.22);
    return s.Normalize(0.6);
}

Signal FxTeleport() {
    Signal s = Signal::Sweep(Wave::SINE, 260, 2100, 1.1).Tremolo(28.0, 0.5);
    // This sweep stays at one and a half times the main one at both ends (390 to 260, 3150 to
    // 2100). The different tremolo rates, 28 and 21 Hz, keep the layers shimmering against each
    // other.
    s.Mix(Signal::Sweep(Wave::TRIANGLE, 390, 3150, 1.1).Tremolo(21.0, 0.5), 0.35);
    s.Mix(Signal::Noise(1.1, 101).Filtered(Signal::Filter::BAND_PASS, 1000, 7000, 3.0), 0.15);
    s.Adsr(0.25, 0.3, 0.7, 0.45);
    // The bell comes after the envelope, so it rings at full strength while the sweeps fade from
    // 0.65 s on. It also lengthens the sound from 1.1 to 1.35 s.
    s.Mix(Bell(Note(96), 0.6, 2.0, 1.0, 0.15), 0.35, 0.75);
    return s.Echo(0.09, 0.3, 3, false).Normalize(0.6);
}

Signal FxDesintegrate() {
    Signal s = Signal::Sweep(Wave::SAW, 900, 70, 1.0).Filtered(Signal::Filter::LOW_PASS, 4000, 300, 1.2);
    Signal crackle = Signal::Noise(1.0, 111).Filtered(Signal::Filter::HIGH_PASS, 5000, 1500, 0.7);
    // Multiplies the hiss by a slow random curve: noise below 40 Hz, boosted and then saturated so
    // that it swings hard between its extremes. That breaks the steady hiss into irregular bursts.
    crackle.Multiply(Signal::Noise(1.0, 112).LowPass(40).Gain(6.0).Saturate(3.0));
    s.Mix(crackle, 0.6);
    return s.Adsr(0.01, 0.2, 0.6, 0.6).Normalize(0.65);
}

Signal FxExplosion() {
    // Three layers: a roar whose low-pass closes from 2500 to 120 Hz, a falling bass thump and a
    // short crack. They are saturated as a sum, which thickens them into one blast, and only then
    // levelled.
    Signal s = Signal::Noise(1.3, 121).Filtered(Signal::Filter::LOW_PASS, 2500, 120, 0.9).Decay(0.3);
    s.Mix(Signal::Sweep(Wave::SINE, 90, 35, 0.6).FadeIn(0.002).Decay(0.18), 0.9);
    s.Mix(Knock(1800, 0.8, 0.08, 0.02, 122), 0.5);
    return s.Saturate(1.5).Normalize(0.85);
}

Signal FxLaser() {
    // A loop of whole cycles (every frequency a multiple of 4 Hz over 0.5 s) so it repeats
    // without a seam while the beam lasts.
    Signal s = Signal::Tone(Wave::SINE, 880, 0.5);
    // In 0.5 s the tones run through 440, 660 and 220 whole cycles and the tremolo through 12.
    // There is no fade or decay, since any envelope would be heard as a dip at each repeat.
    s.Mix(Signal::Tone(Wave::TRIANGLE, 1320, 0.5), 0.35);
    s.Mix(Signal::Tone(Wave::SINE, 440, 0.5), 0.5);
    s.Tremolo(24.0, 0.35);
    return s.Normalize(0.4);
}

Signal FxBeam() {
    // Seamless loop like the laser, lower and warbling.
    Signal s = Signal::Tone(Wave::SINE, 220, 0.5);
    // Whole cycles again: 110, 166 and 56 for the tones and 4 for the tremolo. A new frequency
    // must keep this, or the loop clicks where it restarts.
    s.Mix(Signal::Tone(Wave::SINE, 332, 0.5), 0.6);
    s.Mix(Signal::Tone(Wave::TRIANGLE, 112, 0.5), 0.4);
    s.Tremolo(8.0, 0.5);
    return s.Normalize(0.5);
}

Signal FxSparks() {
    // The silence sets the length; the last spark starts at 0.41 s and ends at 0.44, inside the
    // 0.55 s. Sparks get weaker with time (gain 1 - 0.41 = 0.59 for the last), and each takes the
    // next seed so that they differ.
    Signal s = Signal::Silence(0.55);
    const double times[] = {0.0, 0.05, 0.07, 0.15, 0.22, 0.26, 0.34, 0.41};
    uint32_t seed = 131;
    for (double t : times) s.Mix(Knock(5200, 2.5, 0.03, 0.004, seed++), 1.0 - t, t);
    return s.Normalize(0.5);
}

Signal FxBoxHit1() {
    // The dull box hit: low-passed noise over a 140 Hz thud. The second variant is more hollow,
    // from a narrower knock and a slightly falling tone.
    Signal s = Signal::Noise(0.16, 141).LowPass(650).FadeIn(0.001).Decay(0.03);
    s.Mix(Pluck(Wave::SINE, 140, 0.16, 0.035), 0.7);
    return s.Normalize(0.6);
}

Signal FxBoxHit2() {
    Signal s = Knock(850, 4.0, 0.22, 0.05, 151);
    s.Mix(Signal::Sweep(Wave::SINE, 240, 185, 0.22).FadeIn(0.001).Decay(0.06), 0.8);
    return s.Normalize(0.6);
}

Signal FxMetalHit1() {
    // Modulation ratios that are not whole numbers, such as 2.76 and 1.41, give partials outside
    // the harmonic series, which the ear takes for metal. The second hit uses lower pitches and
    // longer decays for a heavier piece.
    Signal s = Bell(620, 0.5, 2.76, 3.0, 0.11);
    s.Mix(Bell(1310, 0.4, 1.41, 2.0, 0.07), 0.4);
    s.Mix(Knock(3000, 1.5, 0.04, 0.006, 161), 0.4);
    return s.Normalize(0.6);
}

Signal FxMetalHit2() {
    Signal s = Bell(310, 0.85, 1.41, 2.0, 0.25);
    s.Mix(Bell(487, 0.7, 2.76, 1.2, 0.16), 0.35);
    s.Mix(Knock(900, 2.0, 0.05, 0.01, 171), 0.4);
    return s.Normalize(0.6);
}

Signal FxGlassBreaks() {
    Signal s = Signal::Noise(0.9, 181).HighPass(3500).FadeIn(0.001).Decay(0.12);
    const double pings[][2] = {{3100, 0.0},  {4470, 0.03}, {3890, 0.07}, {5230, 0.12}, {2780, 0.18},
                               {4810, 0.26}, {3560, 0.35}, {6020, 0.47}, {4150, 0.6}};
    // Each ping is a frequency and a start time. The gain falls with the time, from 0.6 for the
    // first to 0.6 * (1 - 0.6) = 0.24 for the last, which ends at 0.9 s together with the noise.
    for (const auto& ping : pings) s.Mix(Bell(ping[0], 0.3, 2.9, 1.5, 0.05), 0.6 * (1.0 - ping[1]), ping[1]);
    return s.Normalize(0.65);
}

Signal FxCheckpoint() {
    Signal s = Bell(Note(84), 0.9, 2.0, 1.2, 0.25);
    s.Mix(Bell(Note(91), 0.8, 2.0, 1.0, 0.22), 0.9, 0.12);
    return s.Normalize(0.55);
}

Signal FxWorkshop() {
    Signal s = Signal::Silence(0.7);
    // Six ratchet clicks, 0.035 s apart, alternating between 2200 and 2350 Hz. The two chimes
    // after them start at 0.25 and 0.3 s and both end at 0.7 s, the length of the silence.
    for (int i = 0; i < 6; ++i) s.Mix(Knock(2200 + 150 * (i % 2), 6.0, 0.03, 0.006, 191 + i), 0.8, 0.035 * i);
    s.Mix(Bell(Note(79), 0.45, 3.0, 1.0, 0.12), 0.6, 0.25);
    s.Mix(Bell(Note(86), 0.4, 3.0, 0.8, 0.1), 0.45, 0.3);
    return s.Normalize(0.55);
}

Signal FxAntennaRay() {
    Signal s = Pluck(Wave::SINE, 1480, 0.16, 0.04);
    // The quieter layer is the octave, and it fades sooner, so the ping starts bright and ends
    // pure; the echo then repeats both.
    s.Mix(Pluck(Wave::SINE, 2960, 0.16, 0.025), 0.2);
    return s.Echo(0.07, 0.35, 3, false).Normalize(0.45);
}

Signal FxAntennaTurn() {
    Signal s = Signal::Sweep(Wave::SAW, 190, 290, 0.4).LowPass(1100).Tremolo(45.0, 0.3);
    s.Mix(Signal::Noise(0.4, 201).BandPass(2500, 3.0), 0.1);
    return s.Adsr(0.04, 0.1, 0.7, 0.12).Normalize(0.45);
}

Signal FxPusher() {
    // A burst of air whose band drops from 3000 to 900 Hz, with a bass thump and a knock at the
    // same instant for the impact.
    Signal s = Signal::Noise(0.32, 211)
                   .Filtered(Signal::Filter::BAND_PASS, 3000, 900, 1.2)
                   .Adsr(0.005, 0.06, 0.5, 0.2);
    s.Mix(Signal::Sweep(Wave::SINE, 120, 55, 0.16).FadeIn(0.001).Decay(0.05), 1.0, 0.0);
    s.Mix(Knock(700, 2.0, 0.06, 0.012, 212), 0.5);
    return s.Normalize(0.6);
}

// ---- music ------------------------------------------------------------------------

// A calm 16 s loop at 120 beats a minute: pad chords, a bass line, a plucked
// arpeggio with an echo and soft off-beat hats. Every voice is mixed in looped,
// so tails that run past the end come in again at the start and the loop has no seam.
AudioClip Music() {
    // At half a second per beat a bar is 2 s and the 8 bars make 16 s. Later times are derived
    // from these values, but the note lengths and envelopes are in seconds and would not follow a
    // change of tempo.
    const double beat = 0.5;
    const double bar = 4 * beat;
    const double length = 8 * bar;
    Signal left = Signal::Silence(length);
    Signal right = Signal::Silence(length);

    // Chords two bars each: C, A minor, F, G (as MIDI notes).
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Each root lies 24 semitones, two octaves, below the first note of its chord: 60 and 36, 57
    // and 33. Change both tables together.
    const int roots[4] = {36, 33, 29, 31};

    for (int c = 0; c < 4; ++c) {
        const double start = c * 2 * bar;
        for (int n = 0; n < 3; ++n) {
            const double f = Note(chords[c][n]);
            // The channels are detuned by 0.2 percent down and up, which widens the pad. Each
            // voice lasts 0.4 s longer than its two bars and so overlaps the rise of the next
            // chord; the last one runs from 12 to 16.4 s and wraps into the first 0.4 s.
            Signal voiceLeft = Signal::Tone(Wave::TRIANGLE, f * 0.998, 2 * bar + 0.4).LowPass(1500);
            Signal voiceRight = Signal::Tone(Wave::TRIANGLE, f * 1.002, 2 * bar + 0.4).LowPass(1500);
            voiceLeft.Adsr(0.4, 0.6, 0.7, 0.8);
            voiceRight.Adsr(0.4, 0.6, 0.7, 0.8);
            left.MixLooped(voiceLeft, 0.16, start);
            right.MixLooped(voiceRight, 0.16, start);
        }
        // A bass note on every second beat, one second apart, four to a chord. It goes into both
        // channels at the same gain and so stays in the middle.
        for (int b = 0; b < 2 * 4; b += 2) {
            Signal bass = Signal::Tone(Wave::SINE, Note(roots[c]), 0.9);
            bass.Mix(Signal::Tone(Wave::TRIANGLE, Note(roots[c]) * 2.0, 0.9), 0.2);
            bass.Adsr(0.01, 0.2, 0.6, 0.3);
            const double at = start + b * beat;
            left.MixLooped(bass, 0.4, at);
            right.MixLooped(bass, 0.4, at);
        }
        // Arpeggio in eighths over the chord, an octave up.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        // Sixteen eighths of 0.25 s fill the 4 s of a chord, running through the pattern twice.
        for (int e = 0; e < 16; ++e) {
            const double f = Note(chords[c][pattern[e % 8]] + 12);
            Signal pluck = Signal::Tone(Wave::SQUARE, f, 0.4).LowPass(2200).FadeIn(0.004).Decay(0.09);
            const double at = start + e * beat / 2;
            // The notes swing from side to side: even ones get weight 1.0 left and 0.7 right, odd
            // ones the reverse, since 1.7 - pan swaps the two values.
            const double pan = (e % 2) ? 0.7 : 1.0;
            left.MixLooped(pluck, 0.11 * pan, at);
            right.MixLooped(pluck, 0.11 * (1.7 - pan), at);
            // Echo a dotted eighth later, on the other side.
            left.MixLooped(pluck, 0.05 * (1.7 - pan), at + 0.75 * beat);
            // The echo comes 0.375 s after its note with the side weights exchanged. The last
            // note, at 15.75 s, echoes at 16.125 s, which the looped mix puts at 0.125 s.
            right.MixLooped(pluck, 0.05 * pan, at + 0.75 * beat);
        }
    }
    // Off-beat hats.
    for (int b = 0; b < 32; ++b) {
        Signal hat = Signal::Noise(0.06, 300 + uint32_t(b)).HighPass(7000).FadeIn(0.001).Decay(0.012);
        left.MixLooped(hat, 0.08, b * beat + beat / 2);
        right.MixLooped(hat, 0.06, b * beat + beat / 2);
    }

    // Both channels get the same gain, taken from the louder one, so the balance between left and
    // right is kept; the test avoids a division by zero on silence.
    const double peak = std::max(left.Peak(), right.Peak());
    if (peak > 0.0) {
        left.Gain(0.6 / peak);
        right.Gain(0.6 / peak);
    }
    return Signal::ToStereoClip(std::string(SoundLibrary::musicName), left, right);
}

}  // namespace

SoundLibrary::SoundLibrary() {
    // Makers and names are paired by position only. A row in the wrong place compiles and files a
    // sound under another's name. One row too many is a compile error; one too few leaves an empty
    // function, which throws when it is called. Add a clip to both tables at the same position.
    const std::function<Signal()> makers[clipNames.size()] = {UiClick,
                                                              UiBack,
                                                              UiSwitch,
                                                              UiExpand,
                                                              UiSwoosh,
                                                              UiInstructionTake,
                                                              UiInstructionPlace,
                                                              UiActionButton,
                                                              UiOpenMenu,
                                                              UiStar,
                                                              UiYes,
                                                              UiNo,
                                                              UiWeaponSelectHover,
                                                              UiWeaponSelectConfirm,
                                                              UiFinish,
                                                              UiFinishLast,
                                                              UiSymbolPush,
                                                              UiSymbolPop,
                                                              UiClockTick,
                                                              FxPawnMovement,
                                                              FxTeleport,
                                                              FxDesintegrate,
                                                              FxExplosion,
                                                              FxLaser,
                                                              FxBeam,
                                                              FxSparks,
                                                              FxBoxHit1,
                                                              FxBoxHit2,
                                                              FxMetalHit1,
                                                              FxMetalHit2,
                                                              FxGlassBreaks,
                                                              FxCheckpoint,
                                                              FxWorkshop,
                                                              FxAntennaRay,
                                                              FxAntennaTurn,
                                                              FxPusher};
    for (size_t i = 0; i < clipNames.size(); ++i) {
        std::string name(clipNames[i]);
        // The clips are held as shared pointers to const, so whoever plays one shares the samples
        // and cannot change them.
        clips.insert_or_assign(name, std::make_shared<const AudioClip>(makers[i]().ToClip(name)));
    }
    // The gs:: prefix is needed: inside the class a plain Music() means the member, which looks up
    // the very clip that is being made here.
    clips.insert_or_assign(std::string(musicName), std::make_shared<const AudioClip>(gs::Music()));
}

std::shared_ptr<const AudioClip> SoundLibrary::Get(std::string_view name) const {
    // An unknown name gives nullptr rather than an exception, so callers must check. The returned
    // pointer shares ownership and keeps the clip alive even after the library is gone.
    const std::shared_ptr<const AudioClip>* clip = clips.get(std::string(name));
    return clip ? *clip : nullptr;
}

void SoundLibrary::SetUpMixer(AudioMixer& mixer) {
    // Static, so the groups can be set up without synthesizing a single clip.
    mixer.AddGroup(musicGroup, musicVolume);
    mixer.AddGroup(soundGroup, soundVolume);
}

}  // namespace gs
