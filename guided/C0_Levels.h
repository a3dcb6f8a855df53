/*
 * Declares eighteen puzzle levels of one shape: a default constructor and an override of
 * PuzzleSetup, with no data members of their own. A caller can build a level without arguments,
 * hold it as a PuzzleLevel and call PuzzleSetup through virtual dispatch. Whatever a level stores
 * therefore lives in the PuzzleLevel part of the object.
 */
#pragma once

#include "guided/PuzzleLevel.h"

namespace gs {

// The levels of the first puzzle collection, "Introduction": small boards that
// teach one board element each, one round, nine cards at most.

class C0_Level1 : public PuzzleLevel {
public:
    C0_Level1();
    // The override keyword ties this to a virtual in PuzzleLevel: if the signature changes there,
    // the build fails here instead of the level quietly keeping an unrelated method.
    void PuzzleSetup() override;
};

// Derives from PuzzleLevel directly, like its siblings, so no level inherits a board or limits
// from an earlier one.
class C0_Level2 : public PuzzleLevel {
public:
    C0_Level2();
    void PuzzleSetup() override;
};

class C0_Level3 : public PuzzleLevel {
public:
    C0_Level3();
    void PuzzleSetup() override;
};

class C0_Level4 : public PuzzleLevel {
public:
    C0_Level4();
    void PuzzleSetup() override;
};

class C0_Level5 : public PuzzleLevel {
public:
    C0_Level5();
    void PuzzleSetup() override;
};

class C0_Level6 : public PuzzleLevel {
public:
    C0_Level6();
    void PuzzleSetup() override;
};

class C0_Level7 : public PuzzleLevel {
public:
    C0_Level7();
    void PuzzleSetup() override;
};

class C0_Level8 : public PuzzleLevel {
public:
    C0_Level8();
    void PuzzleSetup() override;
};

class C0_Level9 : public PuzzleLevel {
public:
    C0_Level9();
    void PuzzleSetup() override;
};

class C0_Level10 : public PuzzleLevel {
public:
    C0_Level10();
    void PuzzleSetup() override;
};

class C0_Level11 : public PuzzleLevel {
public:
    C0_Level11();
    void PuzzleSetup() override;
};

class C0_Level12 : public PuzzleLevel {
public:
    C0_Level12();
    void PuzzleSetup() override;
};

class C0_Level13 : public PuzzleLevel {
public:
    C0_Level13();
    void PuzzleSetup() override;
};

class C0_Level14 : public PuzzleLevel {
public:
    C0_Level14();
    void PuzzleSetup() override;
};

class C0_Level15 : public PuzzleLevel {
public:
    C0_Level15();
    void PuzzleSetup() override;
};

class C0_Level16 : public PuzzleLevel {
public:
    C0_Level16();
    void PuzzleSetup() override;
};

class C0_Level17 : public PuzzleLevel {
public:
    C0_Level17();
    void PuzzleSetup() override;
};

class C0_Level18 : public PuzzleLevel {
public:
    C0_Level18();
    void PuzzleSetup() override;
};

}  // namespace gs
