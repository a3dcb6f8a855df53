#pragma once

#include "guided/PuzzleLevel.h"

namespace gs {

// The levels of the second puzzle collection, "Complex": larger boards played
// over two rounds with ten cards; the cards not laid in the first round stay
// in the hand for the second.

class C1_Level1 : public PuzzleLevel {
public:
    C1_Level1();
    void PuzzleSetup() override;
};

class C1_Level2 : public PuzzleLevel {
public:
    C1_Level2();
    void PuzzleSetup() override;
};

class C1_Level3 : public PuzzleLevel {
public:
    C1_Level3();
    void PuzzleSetup() override;
};

class C1_Level4 : public PuzzleLevel {
public:
    C1_Level4();
    void PuzzleSetup() override;
};

class C1_Level5 : public PuzzleLevel {
public:
    C1_Level5();
    void PuzzleSetup() override;
};

class C1_Level6 : public PuzzleLevel {
public:
    C1_Level6();
    void PuzzleSetup() override;
};

class C1_Level7 : public PuzzleLevel {
public:
    C1_Level7();
    void PuzzleSetup() override;
};

}  // namespace gs
