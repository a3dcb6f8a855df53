// race: plays classic races headless, one human on auto-play against computer
// players, and checks every race as it goes (see RaceRunner). Prints each
// race's rounds and placings and a summary; exits with 1 when a race hung or
// broke an invariant, with 2 for a bad command line.
//
//   race [--course NAME|all] [--games N] [--seed S] [--players P]
//        [--max-rounds R] [--threads] [--progress] [--log FILE]

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "layouts/Layouts.h"
#include "platform/core/Log.h"
#include "tools/race/RaceRunner.h"

using namespace gs;

namespace {

// The defaults here are repeated in the text of Usage and have to be changed together with it.
struct Options {
    std::string course = "all";
    int games = 1;
    uint64_t seed = 1;
    int players = 4;
    int maxRounds = 300;
    bool threads = false;
    bool progress = false;
    std::string logFile;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: race [--course NAME|all] [--games N] [--seed S] [--players P] [--max-rounds R]\n"
                 "            [--threads] [--progress] [--log FILE]\n"
                 "  --course      a course layout or all of them (default all)\n"
                 "  --games       races per course (default 1); race i of a course uses seed S + i\n"
                 "  --seed        the first seed (default 1)\n"
                 "  --players     robots per race, one of them the human on auto-play (default 4)\n"
                 "  --max-rounds  rounds after which a race counts as hung (default 300)\n"
                 "  --threads     computer players search on worker threads (a seed then does not\n"
                 "                replay a race exactly)\n"
                 "  --progress    a line after every round\n"
                 "  --log FILE    the games' whole log into FILE\n"
                 "courses:");
    for (const std::string& name : CourseLayoutNames()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
}

// A whole number from `text` within [low, high], or false.
template <class T>
bool ParseNumber(const char* text, T low, T high, T& out) {
    char* end = nullptr;
    // strtoull reports overflow only through errno, so an old value has to be cleared first.
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // strtoull takes a minus sign and wraps the number round, so a leading '-' is refused by hand.
    // The test of *end catches trailing text: "12x" stops at the x and is refused.
    if (errno || !end || *end || text[0] == '-' || text[0] == '\0') return false;
    // The bounds are compared as unsigned values, so low and high must not be negative.
    if (value < static_cast<unsigned long long>(low) || value > static_cast<unsigned long long>(high))
        return false;
    out = static_cast<T>(value);
    return true;
}

// Handles the switches without a value first, then takes the next argument as the value of
// whatever is left. False means that main prints the usage and exits with 2, which is also how
// --help ends. Options are written as they are read, so a later one overrides an earlier one.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (arg == "--progress") {
            options.progress = true;
            continue;
        }
        if (arg == "--threads") {
            options.threads = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") return false;
        if (!value) {
            std::fprintf(stderr, "race: %s needs a value\n", arg.c_str());
            return false;
        }
        // Steps over the value, so the loop does not read it as an option.
        ++i;
        if (arg == "--course") {
            options.course = value;
        } else if (arg == "--games") {
            ok = ParseNumber(value, 1, 100000, options.games);
        } else if (arg == "--seed") {
            // Half of the range leaves room for main to add the race index, at most 99999, without
            // wrapping. The type is named because the two bounds would not deduce to one.
            ok = ParseNumber<uint64_t>(value, 0, UINT64_MAX / 2, options.seed);
        } else if (arg == "--players") {
            ok = ParseNumber(value, 1, 8, options.players);
        } else if (arg == "--max-rounds") {
            ok = ParseNumber(value, 1, 100000, options.maxRounds);
        } else if (arg == "--log") {
            options.logFile = value;
        } else {
            std::fprintf(stderr, "race: unknown option %s\n", arg.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "race: bad value for %s: %s\n", arg.c_str(), value);
            return false;
        }
    }
    return true;
}

// Picks the ending from the last digit, except that numbers ending in 11 to 13 keep "th": 1 gives
// 1st, 12 gives 12th, 22 gives 22nd.
std::string Ordinal(int place) {
    const char* suffix = "th";
    if (place % 100 < 11 || place % 100 > 13) {
        if (place % 10 == 1) suffix = "st";
        if (place % 10 == 2) suffix = "nd";
        if (place % 10 == 3) suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

// "Ai1 finished 1st, Player 2/3 at 04:07, ..." for the progress line.
std::string Progress(const RaceRunner::Result& result) {
    std::string text;
    // The standings hold placed robots first, so the finishers lead the line. An unplaced robot
    // has place -1 and shows its checkpoints and tile instead.
    for (const RaceRunner::Standing& standing : result.standings) {
        if (!text.empty()) text += ", ";
        text += standing.name + " ";
        if (standing.place > 0) {
            text += "finished " + Ordinal(standing.place);
        } else {
            text += std::to_string(standing.checkpoints) + "/" + std::to_string(result.checkpoints) + " at " +
                    standing.position + (standing.destroyed ? " destroyed" : "");
        }
    }
    return text;
}

// Joins the standings for the result line, with a dash for a robot without a place: "1. Ai1  2.
// Player  -. Ai2".
std::string Placings(const RaceRunner::Result& result) {
    std::string text;
    for (const RaceRunner::Standing& standing : result.standings) {
        if (!text.empty()) text += "  ";
        text +=
            (standing.place > 0 ? std::to_string(standing.place) : std::string("-")) + ". " + standing.name;
    }
    return text;
}

}  // namespace

// Plays options.games races on each chosen course, one after the other, and adds up the totals for
// the summary. Exit code 2 covers whatever stops it before the first race, 1 means at least one
// race with a fault, 0 none. After StartUp has succeeded, each return has to call ShutDown, or the
// temporary folder stays behind.
int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    std::vector<std::string> courses;
    if (options.course == "all") {
        courses = CourseLayoutNames();
    } else {
        bool known = false;
        // The name is checked before StartUp, so this exit has no folder to remove.
        for (const std::string& name : CourseLayoutNames()) known = known || name == options.course;
        if (!known) {
            std::fprintf(stderr, "race: no course called %s\n", options.course.c_str());
            Usage();
            return 2;
        }
        courses.push_back(options.course);
    }
    // The games save and erase their records as a real game does, in a folder of their own.
    if (!RaceRunner::StartUp()) {
        std::fprintf(stderr, "race: cannot make a data folder for the races\n");
        return 2;
    }

    std::ofstream log;
    if (!options.logFile.empty()) {
        log.open(options.logFile);
        if (!log) {
            std::fprintf(stderr, "race: cannot write %s\n", options.logFile.c_str());
            RaceRunner::ShutDown();
            return 2;
        }
    }
    Log::SetEcho(false);
    // Subscribed with or without a log file; the test for an open stream makes it do nothing in
    // the second case. It refers to the local stream, so it is ended below before main returns.
    const int subscription = Log::Subscribe([&log](const Log::Line& line) {
        if (log.is_open()) log << '[' << Log::LevelName(line.level) << "] " << line.text << '\n';
    });

    const auto start = std::chrono::steady_clock::now();
    int played = 0;
    int failed = 0;
    int humanWins = 0;
    int errorLines = 0;
    long totalRounds = 0;
    int fewestRounds = 0;
    int mostRounds = 0;
    for (const std::string& course : courses) {
        for (int game = 0; game < options.games; ++game) {
            RaceRunner::Race race;
            race.course = course;
            // Each course starts again at the first seed: --seed 10 --games 3 plays 10, 11 and 12
            // on each.
            race.seed = options.seed + static_cast<uint64_t>(game);
            race.players = options.players;
            race.maxRounds = options.maxRounds;
            race.workerThreads = options.threads;
            if (log.is_open()) log << "=== " << course << " seed " << race.seed << '\n';
            RaceRunner::RoundReport report;
            // Without --progress the function stays empty, which Play takes as no report.
            if (options.progress)
                report = [&](const RaceRunner::Result& now) {
                    std::printf("  %s seed %llu round %d: %s\n", course.c_str(),
                                static_cast<unsigned long long>(now.seed), now.rounds, Progress(now).c_str());
                    std::fflush(stdout);
                };
            const auto gameStart = std::chrono::steady_clock::now();
            const RaceRunner::Result result = RaceRunner::Play(race, report);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - gameStart).count();

            ++played;
            totalRounds += result.rounds;
            // The count has already been raised, so 1 marks the first race, which sets the
            // minimum; starting from 0 would keep it at 0.
            fewestRounds = played == 1 ? result.rounds : std::min(fewestRounds, result.rounds);
            mostRounds = std::max(mostRounds, result.rounds);
            errorLines += static_cast<int>(result.errors.size());
            // The standings are sorted by place, so a winner can only be at the front. An
            // unfinished race may have no one in first place, hence the test.
            if (!result.standings.empty() && result.standings.front().place == 1 &&
                result.standings.front().human)
                ++humanWins;
            std::printf("%s seed %llu, %d players: %d rounds, %s  (%.1f s)\n", course.c_str(),
                        static_cast<unsigned long long>(result.seed), result.players, result.rounds,
                        Placings(result).c_str(), seconds);
            // A race counts as failed once, however many faults it has. Logged errors alone do not
            // fail it.
            if (!result.faults.empty()) ++failed;
            for (const std::string& fault : result.faults) std::printf("  FAULT: %s\n", fault.c_str());
            // Each distinct error line once, with how often it came.
            std::vector<std::pair<std::string, int>> distinct;
            for (const std::string& line : result.errors) {
                // A linear search keeps the lines in the order in which they first came.
                auto same = std::find_if(distinct.begin(), distinct.end(),
                                         [&](const auto& e) { return e.first == line; });
                if (same == distinct.end())
                    distinct.emplace_back(line, 1);
                else
                    ++same->second;
            }
            for (const auto& [line, count] : distinct)
                std::printf("  logged error (%dx): %s\n", count, line.c_str());
            std::fflush(stdout);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The average is guarded against a division by zero when no race was played.
    std::printf(
        "%d races, %d failed; rounds %d to %d, %.1f on average; the human won %d; %d logged errors; %.1f s\n",
        played, failed, fewestRounds, mostRounds, played ? double(totalRounds) / played : 0.0, humanWins,
        errorLines, seconds);

    Log::Unsubscribe(subscription);
    RaceRunner::ShutDown();
    return failed ? 1 : 0;
}
