#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "platform/gui/Label.h"
#include "ui/TextGameMessage.h"
#include "ui/TextGameMessageManager.h"

namespace gs {
namespace {

using test::ScreenFixture;

struct MessageFixture : ScreenFixture {
    TextGameMessageManager& manager = *screen.Get<TextGameMessageManager>("Messages");
    TextGameMessage& strip = *manager.gameMessage;
    TextGameMessage& info = *manager.infoMessage;

    static std::string Text(const TextGameMessage& s) { return s.gameText->GetText(); }
    // In place at y = 20 with its label showing.
    static bool InView(const TextGameMessage& s) {
        return s.GetPosition().y == TextGameMessage::entryPosition_y && s.gameText->GetAlpha() == 1.0f;
    }
    static bool OutOfView(const TextGameMessage& s) { return s.GetPosition().y >= s.GetHeight() + 20.0f; }

    // What the strip shows in view, once per change, with the game time it came.
    struct Seen {
        std::string text;
        double time;
    };
    std::vector<Seen> seen;
    int slideOuts = 0;
    // Runs frames for `seconds`, writing down each text the strip shows in view
    // and counting its slides out of view.
    void Watch(double seconds) {
        bool wasOut = OutOfView(strip);
        for (int frame = 0; frame < int(seconds * 60.0 + 0.5); ++frame) {
            runtime.Step();
            if (InView(strip) && (seen.empty() || seen.back().text != Text(strip) || wasOut))
                seen.push_back({Text(strip), Clock::Current().Time()});
            const bool out = OutOfView(strip);
            if (out && !wasOut) ++slideOuts;
            wasOut = out;
        }
    }
    std::vector<std::string> SeenTexts() const {
        std::vector<std::string> texts;
        for (const Seen& s : seen) texts.push_back(s.text);
        return texts;
    }
};

// The strip waits out of view until the first message; messages then follow
// one another on the shown strip, each for its time, and the strip slides out
// once, after the last.
TEST(GameMessages, QueuedMessagesShowInOrderEachOnceAndTheStripSlidesOutOnce) {
    MessageFixture f;
    f.runtime.Step();
    EXPECT_TRUE(MessageFixture::OutOfView(f.strip));

    TextGameMessageManager::ShowMessage("First");
    TextGameMessageManager::ShowMessage("Second", 1);
    TextGameMessageManager::ShowMessage("Third");
    f.Watch(8.0);

    EXPECT_EQ(f.SeenTexts(), (std::vector<std::string>{"First", "Second", "Third"}));
    ASSERT_EQ(f.seen.size(), 3u);
    EXPECT_NEAR(f.seen[1].time - f.seen[0].time, TextGameMessageManager::CalculateTimeFromText("First"),
                0.05);
    EXPECT_NEAR(f.seen[2].time - f.seen[1].time, 1.0, 0.05);
    EXPECT_EQ(f.slideOuts, 1);
    EXPECT_TRUE(f.manager.Queue().empty());
}

// Many messages at once, and one more after each has started: none is lost,
// none is shown twice, and their order holds.
TEST(GameMessages, ABurstOfMessagesKeepsItsOrder) {
    MessageFixture f;
    std::vector<std::string> sent;
    for (int i = 0; i < 12; ++i) {
        sent.push_back("Message " + std::to_string(i));
        TextGameMessageManager::ShowMessage(sent.back(), 0);
    }
    f.Watch(3.0);
    EXPECT_EQ(f.SeenTexts(), sent);
}

// A message that comes while the strip slides out is shown once that slide
// has ended, for all of its time.
TEST(GameMessages, AMessageArrivingWhileTheStripSlidesOutIsShownInFull) {
    MessageFixture f;
    TextGameMessageManager::ShowMessage("Gone soon", 0);
    for (int frame = 0; frame < 120 && (f.strip.isActive() || !f.strip.IsMoving()); ++frame)
        f.Watch(1.0 / 60.0);
    ASSERT_FALSE(f.strip.isActive());
    ASSERT_TRUE(f.strip.IsMoving()) << "the strip is on its way out";

    TextGameMessageManager::ShowMessage("Late");
    f.Watch(5.0);
    EXPECT_EQ(f.SeenTexts(), (std::vector<std::string>{"Gone soon", "Late"}));
    EXPECT_EQ(f.slideOuts, 2);
    EXPECT_TRUE(MessageFixture::OutOfView(f.strip));
}

// The information strip follows the last request even when requests come
// faster than its slides: shown, hidden and shown again in one frame ends
// shown with the last text.
TEST(GameMessages, TheInfoStripEndsWhereTheLastRequestSentIt) {
    MessageFixture f;
    TextGameMessageManager::ShowInfo(std::nullopt);
    f.RunFor(0.5);
    EXPECT_TRUE(MessageFixture::OutOfView(f.info)) << "hiding before anything was shown keeps it out of view";

    TextGameMessageManager::ShowInfo("one");
    TextGameMessageManager::ShowInfo(std::nullopt);
    TextGameMessageManager::ShowInfo("two");
    f.RunFor(2.0);
    EXPECT_TRUE(MessageFixture::InView(f.info));
    EXPECT_EQ(MessageFixture::Text(f.info), "two");

    TextGameMessageManager::ShowInfo(std::nullopt);
    f.RunFor(1.0);
    EXPECT_EQ(f.info.GetPosition().y, f.info.FinalHeight() + 20.0f);
}

TEST(GameMessages, WithTheOptionOffMessagesAreDroppedButTheInfoStripShows) {
    MessageFixture f;
    GameManager::settings().showGameMessages = false;
    TextGameMessageManager::ShowMessage("Timer expiration. The remaining registers are randomly set.");
    EXPECT_TRUE(f.manager.Queue().empty());
    TextGameMessageManager::ShowInfo("<b>Pit</b>");
    f.Watch(2.0);
    EXPECT_TRUE(f.seen.empty());
    EXPECT_TRUE(MessageFixture::InView(f.info));
}

// The strip is as high as its text plus the padding, never lower than its
// least height; a new text during the height change starts from the height
// reached, and the label stays hidden until the strip has its new height.
TEST(GameMessages, TheStripHeightFollowsItsText) {
    MessageFixture f;
    f.strip.minTextHeight = 200.0f;
    f.strip.Setup("Short");
    f.RunFor(1.0);
    EXPECT_EQ(f.strip.GetHeight(), 200.0f);

    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "word ";
    f.strip.Setup(longText);
    const float labelHeight = f.strip.gameText->text->PreferredHeight();
    EXPECT_EQ(f.strip.FinalHeight(), labelHeight + TextGameMessage::padding);
    f.runtime.Run(3);
    const float reached = f.strip.GetHeight();
    EXPECT_GT(reached, f.strip.minTextHeight);
    EXPECT_EQ(f.strip.gameText->GetAlpha(), 0.0f);

    f.strip.Setup("Two\nlines");
    const float target = f.strip.FinalHeight();
    f.runtime.Step();
    EXPECT_LT(f.strip.GetHeight(), reached) << "it shrinks from the height it had reached";
    EXPECT_EQ(f.strip.gameText->GetAlpha(), 0.0f);
    f.RunFor(1.0);
    EXPECT_EQ(f.strip.GetHeight(), target);
    EXPECT_EQ(f.strip.gameText->GetAlpha(), 1.0f);
}

TEST(GameMessages, DisplayTimeFollowsTheTextLength) {
    EXPECT_FLOAT_EQ(TextGameMessageManager::CalculateTimeFromText(""), 1.0f);
    EXPECT_FLOAT_EQ(TextGameMessageManager::CalculateTimeFromText(std::string(100, 'a')), 6.0f);
    // Twenty two-byte characters are twenty UTF-16 units.
    std::string accents;
    for (int i = 0; i < 20; ++i) accents += "\xC3\xA9";
    EXPECT_FLOAT_EQ(TextGameMessageManager::CalculateTimeFromText(accents), 2.0f);
}

TEST(GameMessages, ASecondManagerRemovesItself) {
    MessageFixture f;
    SceneObject& second = f.runtime.CreateObject("More messages");
    second.AddComponent<TextGameMessageManager>();
    f.runtime.Step();
    EXPECT_EQ(TextGameMessageManager::instance.Get(), &f.manager);
    EXPECT_EQ(f.runtime.FindObject("More messages"), nullptr);
    TextGameMessageManager::ShowMessage("Still here", 0);
    f.Watch(1.0);
    EXPECT_EQ(f.SeenTexts(), (std::vector<std::string>{"Still here"}));
}

}  // namespace
}  // namespace gs
