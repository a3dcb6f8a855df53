/*
 * Runs the analytics sink against a real file and checks each event at up to three outputs: a JSON
 * line in the event file, an INFO line in the log, and the event handed to listeners, collected by
 * AnalyticsRecorder. The fixture points the process-wide settings (data folder, file name, on/off
 * switch) at a fresh temporary folder and puts them back afterwards. Later tests break the file,
 * switch the sink off, send from inside a listener, and write from several processes and threads
 * at once.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsJson.h"
#include "platform/analytics/AnalyticsRecorder.h"
#include "platform/core/UtcTicks.h"
#include "platform/device/DataFolder.h"
#include "tests/analytics/JsonChecker.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using test::Json;

// Each test writes into its own empty data folder with the sink switched on.
class AnalyticsSink : public ::testing::Test {
protected:
    // The data folder has to be set before a test sends its first event, or the lines would land
    // outside the temporary folder.
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the path must be a writable string;
        // afterwards the pattern holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "gs-analytics-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        DataFolder::SetPath(folder);
        Analytics::SetFileName(std::string(Analytics::defaultFileName));
        previouslyEnabled = Analytics::SetEnabled(true);
    }

    // These settings are static and outlive the fixture, so they are restored before the folder is
    // deleted. Removal errors go into an error code, since cleaning up should not fail a test that
    // has passed.
    void TearDown() override {
        Analytics::SetEnabled(previouslyEnabled);
        Analytics::SetFileName(std::string(Analytics::defaultFileName));
        DataFolder::ResetPath();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path EventFile() const { return folder / "analytics.jsonl"; }

    // The lines of the event file; every line must end with a line break.
    std::vector<std::string> FileLines() const {
        // A missing file can't be opened and gives an empty text, so no file and an empty file
        // both return zero lines. Tests that care about the difference ask whether the file
        // exists.
        std::ifstream in(EventFile(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        std::string text = content.str();
        if (!text.empty()) {
            EXPECT_EQ(text.back(), '\n');
        }
        std::vector<std::string> lines;
        std::istringstream split(text);
        // getline yields no extra empty entry after the final line break, so the size equals the
        // number of events written.
        for (std::string line; std::getline(split, line);) lines.push_back(line);
        return lines;
    }

    // Only INFO lines are kept, so a warning doesn't shift the positions that tests compare.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines)
            if (line.level == Log::Level::INFO) lines.push_back(line.text);
        return lines;
    }

    // As a member it starts capturing before SetUp runs, and it collects for the whole test.
    test::LogCapture log;
    std::filesystem::path folder;
    // GoogleTest runs TearDown even when the assertion in SetUp fails; then this initial value is
    // the one passed to SetEnabled.
    bool previouslyEnabled = true;
};

TEST_F(AnalyticsSink, CustomEventWithEveryParameterKindIsOneJsonLine) {
    AnalyticsRecorder recorder;
    // The two times bracket the event. They are cut to milliseconds by the same function as the
    // event's own time, so the bounds are inclusive and still hold when all three fall into one
    // millisecond.
    std::string before = AnalyticsJson::Time(UtcTicks::Now());
    AnalyticsParameters parameters{
        {"shopIndex", 2}, {"levelName", "Dock \"7\"\n"}, {"meanFrameRate", 59.5f}, {"value", true}};
    Analytics::CustomEvent("shopEvent", parameters);
    std::string after = AnalyticsJson::Time(UtcTicks::Now());

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 1u);
    auto json = Json::Parse(lines[0]);
    ASSERT_TRUE(json) << lines[0];
    EXPECT_EQ(json->Keys(), (std::vector<std::string>{"time", "kind", "name", "parameters"}));
    // The time text has fixed width with the largest unit first, so comparing strings compares the
    // times.
    EXPECT_GE((*json)["time"].String(), before);
    EXPECT_LE((*json)["time"].String(), after);
    EXPECT_EQ((*json)["kind"].String(), "custom");
    EXPECT_EQ((*json)["name"].String(), "shopEvent");
    const Json& sent = (*json)["parameters"];
    EXPECT_EQ(sent.Keys(), (std::vector<std::string>{"shopIndex", "levelName", "meanFrameRate", "value"}));
    // NumberText is the number as written in the file, so "2" would not match "2.0".
    EXPECT_EQ(sent["shopIndex"].NumberText(), "2");
    EXPECT_EQ(sent["levelName"].String(), "Dock \"7\"\n");
    EXPECT_EQ(sent["meanFrameRate"].NumberText(), "59.5");
    EXPECT_TRUE(sent["value"].Bool());

    // The log line shows the same parameter object as the file but no time, and for a custom event
    // it leaves out the kind. The line break in the level name is escaped, which keeps the entry
    // on one line.
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"Analytics: shopEvent {\"shopIndex\":2,\"levelName\":\"Dock "
                                        "\\\"7\\\"\\u000a\",\"meanFrameRate\":59.5,\"value\":true}"}));

    auto events = recorder.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, AnalyticsEvent::Kind::CUSTOM);
    EXPECT_EQ(events[0].name, "shopEvent");
    EXPECT_EQ(events[0].parameters, parameters);
    // Rebuilding the line from the recorded event gives the same bytes, so the listener received
    // the very time that was written to the file.
    EXPECT_EQ(AnalyticsJson::Line(events[0]), lines[0]);
}

// Sends one event through each sender and matches the three outputs by position. The file already
// holds a line, which must survive: the sink has to append, not truncate.
TEST_F(AnalyticsSink, StandardEventsAreAppendedWithTheirKindAndName) {
    {
        // The inner block closes the stream, which flushes the line to disk before the first event
        // is appended.
        std::ofstream earlier(EventFile());
        earlier << "{\"earlier\":true}\n";
    }
    AnalyticsRecorder recorder;
    Analytics::LevelStart("Course1", {{"animationSpeed", "FAST"}, {"nPlayers", 4}});
    Analytics::LevelComplete("Puzzle 3", {{"levelIndex", 3}});
    Analytics::LevelFail("Puzzle 3", {{"levelIndex", 3}});
    Analytics::ScreenVisit("OptionsPanel");
    Analytics::TutorialStart("Tutorial", {{"chapter", "Belts"}});
    Analytics::CustomEvent("GameResumed");

    const struct {
        const char* kind;
        const char* name;
        const char* parameters;
        const char* logLine;
    } expected[] = {
        {"levelStart", "Course1", "{\"animationSpeed\":\"FAST\",\"nPlayers\":4}",
         "Analytics: levelStart Course1 {\"animationSpeed\":\"FAST\",\"nPlayers\":4}"},
        {"levelComplete", "Puzzle 3", "{\"levelIndex\":3}",
         "Analytics: levelComplete Puzzle 3 {\"levelIndex\":3}"},
        {"levelFail", "Puzzle 3", "{\"levelIndex\":3}", "Analytics: levelFail Puzzle 3 {\"levelIndex\":3}"},
        {"screenVisit", "OptionsPanel", "{}", "Analytics: screenVisit OptionsPanel"},
        {"tutorialStart", "Tutorial", "{\"chapter\":\"Belts\"}",
         "Analytics: tutorialStart Tutorial {\"chapter\":\"Belts\"}"},
        {"custom", "GameResumed", "{}", "Analytics: GameResumed"},
    };
    auto lines = FileLines();
    // One more than the events, for the line that was there first; hence the i + 1 below.
    ASSERT_EQ(lines.size(), 1 + std::size(expected));
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
    auto info = InfoLines();
    ASSERT_EQ(info.size(), std::size(expected));
    auto events = recorder.Events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].logLine);
        auto json = Json::Parse(lines[i + 1]);
        ASSERT_TRUE(json) << lines[i + 1];
        EXPECT_EQ((*json)["kind"].String(), expected[i].kind);
        EXPECT_EQ((*json)["name"].String(), expected[i].name);
        EXPECT_EQ(AnalyticsJson::Object(events[i].parameters), expected[i].parameters);
        // The extra brace closes the event object, so this also checks that the parameters come
        // last in the line.
        EXPECT_NE(lines[i + 1].find(std::string("\"parameters\":") + expected[i].parameters + "}"),
                  std::string::npos);
        EXPECT_EQ(info[i], expected[i].logLine);
        EXPECT_STREQ(AnalyticsEvent::KindName(events[i].kind), expected[i].kind);
    }
}

// Breaks the file in four ways. Each time two events are sent, yet only one warning may appear,
// while the log and the listeners still receive the events.
TEST_F(AnalyticsSink, FailedWriteIsWarnedOnceAndTheGameGoesOn) {
    // The lambdas only describe the damage; each runs inside the loop, after that case's working
    // write. /proc refuses new files even to root, which a read-only permission bit would not do.
    const struct {
        const char* label;
        std::function<void()> breakIt;
    } cases[] = {
        {"data folder missing", [&] { DataFolder::SetPath(folder / "missing"); }},
        {"event file is a folder", [&] { std::filesystem::create_directory(EventFile()); }},
        {"file name leaves the folder", [&] { Analytics::SetFileName("../escaped.jsonl"); }},
        {"folder takes no new files", [&] { DataFolder::SetPath("/proc"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A working write first: after it, a new failure is warned about again.
        Analytics::CustomEvent("Before");
        ASSERT_EQ(FileLines().size(), 1u);
        // Frees the path, because one case creates a folder under the same name.
        std::filesystem::remove(EventFile());

        c.breakIt();
        // A fresh capture for each case, opened after the working write, so the count covers only
        // this failure.
        test::LogCapture failures;
        AnalyticsRecorder recorder;
        EXPECT_NO_THROW(Analytics::CustomEvent("HelpPressed"));
        EXPECT_NO_THROW(Analytics::LevelStart("Course1", {{"nPlayers", 2}}));
        EXPECT_EQ(failures.Count(Log::Level::WARNING), 1);
        EXPECT_TRUE(failures.Contains("Analytics: cannot append events to "));
        EXPECT_TRUE(failures.Contains("Analytics: HelpPressed"));
        EXPECT_EQ(recorder.Events().size(), 2u);

        std::error_code ignored;
        // EventFile is built from the fixture's folder, not from the changed setting, so this
        // removes the folder that one case created there. Left in place, it would block the next
        // case's working write.
        std::filesystem::remove(EventFile(), ignored);
        DataFolder::SetPath(folder);
        Analytics::SetFileName(std::string(Analytics::defaultFileName));
    }
    // The file name "../escaped.jsonl" would have ended up beside the temporary folder; nothing
    // may have been created there.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escaped.jsonl"));
}

TEST_F(AnalyticsSink, SwitchedOffItLogsAndWritesNothingButListenersHear) {
    AnalyticsRecorder recorder;
    // SetEnabled returns the previous state, which is also what the fixture relies on to restore
    // it.
    EXPECT_TRUE(Analytics::SetEnabled(false));
    EXPECT_FALSE(Analytics::IsEnabled());
    Analytics::CustomEvent("ReplayPressed");
    Analytics::ScreenVisit("RateMe");
    EXPECT_FALSE(std::filesystem::exists(EventFile()));
    EXPECT_TRUE(InfoLines().empty());
    EXPECT_EQ(recorder.Events().size(), 2u);

    EXPECT_FALSE(Analytics::SetEnabled(true));
    Analytics::CustomEvent("PriorityPressed");
    // A single line shows that events sent while the sink was off are dropped, not held back and
    // written later.
    EXPECT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Analytics: PriorityPressed"}));
}

TEST_F(AnalyticsSink, ListenerMaySendAnEventAndUnsubscribeFromItsOwnCall) {
    AnalyticsRecorder recorder;
    int calls = 0;
    // Declared before the subscription because the lambda captures it by reference. The lambda
    // first runs on a later event, when the id has been assigned.
    int id = 0;
    id = Analytics::Subscribe([&](const AnalyticsEvent&) {
        ++calls;
        // Unsubscribing comes before sending: otherwise "Echo" would call this listener again, and
        // each call would send another event without end.
        Analytics::Unsubscribe(id);
        Analytics::CustomEvent("Echo");
    });
    Analytics::CustomEvent("First");
    Analytics::CustomEvent("Second");
    EXPECT_EQ(calls, 1);
    std::vector<std::string> names;
    for (const auto& event : recorder.Events()) names.push_back(event.name);
    // "Echo" is sent while "First" is still being delivered, yet the recorder sees them in that
    // order. All three reach the file as well.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Echo", "Second"}));
    EXPECT_EQ(FileLines().size(), 3u);
}

// Lines of several processes appending to the same file stay whole.
class AnalyticsProcesses : public AnalyticsSink {};

TEST_F(AnalyticsProcesses, ConcurrentWritersNeverMixTheirLines) {
    constexpr int writers = 4, eventsEach = 100;
    // Makes each line longer than 3000 bytes, so that writes of different processes would have
    // plenty of room to interleave.
    const std::string filler(3000, 'x');
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        // Each child inherits the data folder and file name from SetUp, so all of them append to
        // the same file. A child must leave through _exit: returning would let it carry on with
        // the test and run TearDown, deleting the folder under the others.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int n = 0; n < eventsEach; ++n)
                Analytics::CustomEvent("Load", {{"writer", w}, {"n", n}, {"filler", filler}});
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child exits with 0 even if a write failed, so this only catches crashes; lost lines
        // show up in the count below.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(writers * eventsEach));
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& line : lines) {
        auto json = Json::Parse(line);
        ASSERT_TRUE(json) << line.substr(0, 200);
        const Json& p = (*json)["parameters"];
        EXPECT_EQ(p["filler"].String(), filler);
        seen.emplace(p["writer"].NumberText(), p["n"].NumberText());
    }
    // With 400 lines and 400 different writer and number pairs, no event was written twice in
    // place of a lost one.
    EXPECT_EQ(seen.size(), lines.size());
}

// Events from several threads while listeners come and go.
class AnalyticsThreads : public AnalyticsSink {};

TEST_F(AnalyticsThreads, EventsFromSeveralThreadsAllLandWhole) {
    constexpr int threads = 4, eventsEach = 50;
    AnalyticsRecorder recorder;
    std::vector<std::thread> senders;
    // The thread number is captured by value, since the loop variable changes while the threads
    // run.
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([t] {
            for (int n = 0; n < eventsEach; ++n) Analytics::CustomEvent("Tick", {{"thread", t}, {"n", n}});
        });
    // Subscribes and unsubscribes a recorder on each pass while the senders are busy. The file
    // name is set to the same value again, so the setting is written concurrently but the target
    // file stays the same.
    for (int i = 0; i < 50; ++i) {
        AnalyticsRecorder passing;
        Analytics::SetFileName(std::string(Analytics::defaultFileName));
        (void)passing.Events();
    }
    for (auto& sender : senders) sender.join();
    // Called after the joins, when no sender can log any more, and before the warnings are
    // counted.
    Log::DeliverPending();

    EXPECT_EQ(recorder.Events().size(), static_cast<size_t>(threads * eventsEach));
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(threads * eventsEach));
    for (const auto& line : lines) EXPECT_TRUE(Json::Parse(line)) << line;
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0);
}

}  // namespace
}  // namespace gs
