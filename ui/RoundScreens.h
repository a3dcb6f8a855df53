#pragma once

namespace gs {

class BadgeScreen;
class ChoiceScreen;
class EndScreen;
class GuideScreen;
class NoticeScreen;
class ProgrammingScreen;
class TutorialScreen;

// The screens of one play scene, role by role, as the play scene's builder
// hands them to its play manager before the game starts. A role left empty is
// the do-nothing screen of headless runs. The screens are not owned: they must
// outlive the play manager's use of them.
struct RoundScreens {
    ProgrammingScreen* programming = nullptr;
    ChoiceScreen* choices = nullptr;
    NoticeScreen* notices = nullptr;
    BadgeScreen* badges = nullptr;
    EndScreen* ends = nullptr;
    // Scripted play's part: guided programming, pop-ups and the puzzle mode's screens.
    GuideScreen* guide = nullptr;
    // The tutorial's part: demonstration buttons, the damaged lock, the locate switch.
    TutorialScreen* tutorial = nullptr;

    // These screens with every empty role filled by the do-nothing screen.
    RoundScreens Completed() const;
};

}  // namespace gs
