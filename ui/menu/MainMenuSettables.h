#pragma once

#include <cstdint>
#include <string>

#include "model/BinaryFile.h"

namespace gs {

// The player's options of the main menu, kept in "data02": the single human
// player's name and the stored position of every option slider (positions
// are indices into a slider's steps, not the values they stand for), and
// whether the puzzle panel has been opened once. Four positions are kept in
// the file although no option reads them any more. A missing, damaged or
// older file gives these defaults.
class MainMenuSettables : public BinaryFile<MainMenuSettables> {
public:
    static constexpr const char* kFileName = "data02";
    static constexpr int32_t kFileVersion = 5;
    // The name that stands for "no name stored".
    static constexpr const char* kDefaultPlayerName = "Player";

    // A fresh record with the defaults, bound to its file.
    MainMenuSettables();
    // A blank record for reading.
    explicit MainMenuSettables(serial::Blank blank) : BinaryFile(blank) {}

    std::string mainPlayerName = kDefaultPlayerName;
    int32_t musicVolumeOptionValue = 5;
    int32_t soundVolumeOptionValue = 10;
    int32_t difficultySliderValue = 1;
    int32_t numOfOpponentsSliderValue = 1;
    int32_t playerTimeValue = 1;
    int32_t aiLevelValue = 0;
    int32_t performanceSliderValue = 0;
    int32_t animationSliderValue = 0;
    int32_t hudColorSchemeSliderValue = 1;
    int32_t frameRateSliderValue = 0;
    int32_t doubleTapSliderValue = 1;
    int32_t graphicsQualitySliderValue = 1;
    int32_t showGameMessagesSliderValue = 0;
    int32_t frameRateWarning = 1;
    int32_t humanPlayersOptionValue = 0;
    int32_t playersOptionValue = 3;
    bool puzzleButtonPressed = false;

    // The record of the file, or the defaults (with a log line when a file was
    // there but could not be used).
    static MainMenuSettables LoadOrDefaults();

    // The stored members, in file order.
    static const serial::ClassSchema<MainMenuSettables>& Schema();
};

}  // namespace gs
