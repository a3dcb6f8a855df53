#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gs {

// The running application as the game sees it: its version and identifier
// (from the build), the persistent data folder, the processor count, the
// request to quit, opening a web page or mail link with the desktop's
// handler, and whether the application has the focus, is minimised and may
// run on in the background. The frame loop reports focus and minimise events
// here and reads the quit request once per frame. Main thread only, except
// the constant queries.
class Application {
public:
    // The application's version, the project version of the build ("0.1.0").
    static std::string version();
    // The application's identifier ("gearsprint").
    static std::string identifier();
    // The persistent data folder (DataFolder::Path).
    static std::filesystem::path persistentDataPath();
    // Processors of the machine, at least 1.
    static int ProcessorCount();

    // Asks the frame loop to end after the current frame.
    static void Quit();
    // True once Quit was called (or the window was closed).
    static bool QuitRequested();
    // Forgets a quit request (a new run in the same process, tests).
    static void ResetQuit();

    // Opens a web page (http, https) or a mail link (mailto) with the desktop's
    // handler, the link passed as one argument and never through a shell.
    // Anything else (no scheme, another scheme, a link that would read as an
    // option) is refused with a warning. False when refused or the handler failed.
    static bool OpenURL(std::string_view link);
    // True for a link OpenURL accepts.
    static bool IsOpenableLink(std::string_view link);
    // The desktop's share sheet: the text goes to the clipboard (the subject
    // names it in the log). False without a window system to hold it.
    static bool Share(std::string_view subject, std::string_view text);

    // Whether the game goes on while it has no focus (the autoplay test mode
    // sets it). A minimised window draws nothing either way.
    static bool runInBackground;
    // Focus and minimise state, as the frame loop reports them.
    static bool isFocused();
    static bool isMinimised();
    static void SetFocused(bool focused);
    static void SetMinimised(bool minimised);
    // True when the frame loop should draw nothing and wait for events instead:
    // minimised, or without focus while not allowed to run in the background.
    static bool ShouldIdle();
};

}  // namespace gs
