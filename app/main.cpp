// gearsprint: the game on a desktop, or headless (see LaunchOptions::Usage).
// Exits with 0, with 1 when the game could not run, and with 2 for a bad
// command line.

#include <cstdio>
#include <string>
#include <vector>

#include "app/DesktopLoop.h"
#include "app/LaunchOptions.h"
#include "platform/cloud/CloudServices.h"

int main(int argc, char** argv) {
    std::string error;
    const std::optional<gs::LaunchOptions> options =
        gs::LaunchOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "gearsprint: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(gs::LaunchOptions::Usage().c_str(), stdout);
        return 0;
    }
    // The online services: the server's, or those of this process.
    std::optional<gs::CloudServices> services = gs::CloudServices::Make(options->server, error);
    if (!services) {
        std::fprintf(stderr, "gearsprint: --server: %s\n", error.c_str());
        return 2;
    }
    return gs::DesktopLoop::Run(*options, *services);
}
