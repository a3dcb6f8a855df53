/*
 * Checks the list, combination, angle, mail-link, random and class-lookup helpers, and the
 * settings defaults, against values worked out by hand. Seeded results are compared with each
 * other instead of with a stored sequence, so what counts is that equal seeds agree, not which
 * order they give. Most tests build their own input and share nothing. Two touch shared state: the
 * mail test installs an opener and must take it out again, and the thread test draws from the same
 * generators on four threads at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "model/Settings.h"
#include "model/Utility.h"
#include "platform/core/Url.h"

namespace gs {
namespace {

using Lists = std::vector<std::vector<char>>;
const std::vector<char> abc{'a', 'b', 'c'};

TEST(Utility, SeededShufflesRepeatAndKeepEveryElement) {
    std::vector<int> first = Utility::Range(0, 20);
    std::vector<int> second = Utility::Range(0, 20);
    // The shuffle works in place, so its return value can be ignored here; the one-element check
    // further down reads the same list through the return value.
    Utility::RandomizeList(first, 7);
    Utility::RandomizeList(second, 7);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Utility::Range(0, 20)) << "twenty elements should move under seed 7";
    // Sorting undoes the shuffle, so equality with the plain range shows that no element was lost
    // or doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, Utility::Range(0, 20));

    std::vector<int> other = Utility::Range(0, 20);
    Utility::RandomizeList(other, 8);
    // Only `first` was sorted, so `second` still holds the order of seed 7 to compare with seed 8.
    EXPECT_NE(other, second);

    std::vector<int> one{5}, none;
    EXPECT_EQ(Utility::RandomizeList(one), std::vector<int>{5});
    EXPECT_TRUE(Utility::RandomizeList(none, 3).empty());
}

TEST(Utility, CombinationsInLexicographicOrderOfIndices) {
    EXPECT_EQ(*Utility::Combinations(abc, 2), (Lists{{'a', 'b'}, {'a', 'c'}, {'b', 'c'}}));
    EXPECT_EQ(*Utility::Combinations(abc, 3), (Lists{abc}));
    // Choosing nothing has exactly one outcome, the empty list, while choosing four of three has
    // none and gives no value at all.
    EXPECT_EQ(*Utility::Combinations(abc, 0), (Lists{{}}));
    EXPECT_FALSE(Utility::Combinations(abc, 4).has_value());
}

TEST(Utility, PermuteVariesTheFirstElementSlowest) {
    EXPECT_EQ(Utility::Permute(abc), (Lists{{'a', 'b', 'c'},
                                            {'a', 'c', 'b'},
                                            {'b', 'a', 'c'},
                                            {'b', 'c', 'a'},
                                            {'c', 'a', 'b'},
                                            {'c', 'b', 'a'}}));
    EXPECT_EQ(Utility::Permute(std::vector<char>{'x'}), (Lists{{'x'}}));
    // An empty input gives no permutation, unlike Combinations with a count of zero, which gives
    // one empty list.
    EXPECT_TRUE(Utility::Permute(std::vector<char>{}).empty());
    EXPECT_EQ(Utility::Permute(Utility::Range(0, 5)).size(), 120u);
}

TEST(Utility, PermutationsOrderEachCombinationInTurn) {
    // Both orders of one pair come before the next pair: ab and ba, then ac and ca.
    EXPECT_EQ(Utility::Permutations(abc, 2),
              (Lists{{'a', 'b'}, {'b', 'a'}, {'a', 'c'}, {'c', 'a'}, {'b', 'c'}, {'c', 'b'}}));
    EXPECT_TRUE(Utility::Permutations(abc, 0).empty());
}

TEST(Utility, FactorialEdgesAndWrapping) {
    // Large results wrap at 32 bits: 13! is 6227020800, and taking away 4294967296 leaves
    // 1932053504, which still fits an int32_t. 12! is the last factorial that fits unwrapped.
    struct Case {
        int n;
        int32_t value;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 6}, {5, 120}, {12, 479001600}, {13, 1932053504}};
    for (const auto& c : cases) EXPECT_EQ(Utility::Factorial(c.n), c.value) << c.n;
}

TEST(Utility, AngleWrapping) {
    // Whole turns are added or removed: 190 - 360 = -170 for the half-turn form, and -90 + 360 =
    // 270 for the full-turn form. 540 comes down to 180 and keeps its positive sign, while 360
    // becomes 0.
    struct Case {
        float angle, to180, to360;
    } cases[] = {
        {190, -170, 190}, {-190, 170, 170}, {540, 180, 180}, {180, 180, 180},
        {-90, -90, 270},  {360, 0, 0},      {0, 0, 0},       {-720, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Utility::AngleInterval180(c.angle), c.to180) << c.angle;
        EXPECT_FLOAT_EQ(Utility::AngleInterval360(c.angle), c.to360) << c.angle;
    }
}

TEST(Utility, ListHelpers) {
    // Indices are taken in the order given and may repeat, so 2, 0, 2 yields c, a, c.
    EXPECT_EQ(Utility::Subset(abc, {2, 0, 2}), (std::vector<char>{'c', 'a', 'c'}));
    EXPECT_EQ(Utility::Concat(abc, std::vector<char>{'d'}), (std::vector<char>{'a', 'b', 'c', 'd'}));
    EXPECT_TRUE(Utility::Range(3, 3).empty());
    // Each element is followed by a blank, the last one too. An absent pointer prints no text but
    // keeps its blank, so two of them give two blanks.
    EXPECT_EQ(Utility::PrintList(std::vector<std::string>{"a", "b"}), "a b ");
    EXPECT_EQ(Utility::PrintList(std::vector<int>{}), "");
    std::vector<const std::string*> withAbsent{nullptr, nullptr};
    EXPECT_EQ(Utility::PrintList(withAbsent), "  ");
}

TEST(Utility, MailLinkEscapesBlanksAndPlusSigns) {
    // A bare plus sign can be read as a blank when a link is decoded, so it has to become %2B.
    EXPECT_EQ(Utility::MyEscapeURL("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(Utility::MailLink("help@example.org", "GearsprintErrorReport + 1.0", "line 1\nline 2"),
              "mailto:help@example.org?subject=GearsprintErrorReport%20%2B%201.0&body=line%201%0Aline%202");
    std::string opened;
    // The opener receives a view, so the text is copied into `opened` for the check after the
    // call. Its return value of true is what SendEmail reports.
    Url::SetOpener([&](std::string_view link) {
        opened = link;
        return true;
    });
    EXPECT_TRUE(Utility::SendEmail("a@b.c", "s", "b"));
    EXPECT_EQ(opened, "mailto:a@b.c?subject=s&body=b");
    // The opener refers to the local `opened`, so it must be removed before that string goes out
    // of scope.
    Url::SetOpener(nullptr);
}

TEST(Utility, RandomRanges) {
    // Equal bounds return the bound itself, although the whole-number form otherwise leaves out
    // the upper one. The decimal form may reach it.
    EXPECT_EQ(Utility::Random(4, 4), 4);
    for (int i = 0; i < 1000; ++i) {
        int v = Utility::Random(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        float f = Utility::Random(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    Utility::RandomFloat a(11), b(11);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(0, 10), b.Next(0, 10));
}

TEST(UtilityThreads, SharedGeneratorsTakeConcurrentDraws) {
    std::vector<std::thread> threads;
    // Each thread adds to its own slot and the vector is not resized, so the sums need no lock.
    std::vector<long> sums(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &sums] {
            std::vector<int> list = Utility::Range(0, 50);
            for (int i = 0; i < 2000; ++i) {
                sums[t] += Utility::Random(0, 100);
                // The cast cuts a draw below 1 to 0, so this line exercises the decimal generator
                // and hardly changes the sum.
                sums[t] += static_cast<long>(Utility::Random(0.0f, 1.0f));
                if (i % 100 == 0) Utility::RandomizeList(list);
            }
            std::sort(list.begin(), list.end());
            EXPECT_EQ(list, Utility::Range(0, 50));
        });
    }
    for (auto& thread : threads) thread.join();
    // A sum of 0 would need 2000 draws of 0 in a row on one thread.
    for (long sum : sums) EXPECT_GT(sum, 0);
}

struct Animal {
    virtual ~Animal() = default;
    static void RegisterKinds(ClassRegistry<Animal>& registry);
};
struct Animal_Cat : Animal {};
struct Animal_Dog : Animal {};
// Stands below the two kinds because it names them. A name that is not added here, such as
// Animal_Cow, yields null.
void Animal::RegisterKinds(ClassRegistry<Animal>& registry) {
    registry.Add<Animal_Cat>("Animal_Cat");
    registry.Add<Animal_Dog>("Animal_Dog");
}

TEST(Utility, GetInstanceByClassName) {
    EXPECT_NE(Utility::GetInstance<Animal>("Animal_Cat"), nullptr);
    EXPECT_EQ(Utility::GetInstance<Animal>("Animal_Cow"), nullptr);
    // The second type says whose registry is searched and the first which type the caller wants,
    // so a registered name of another kind still gives null.
    EXPECT_NE((Utility::GetInstance<Animal_Dog, Animal>("Animal_Dog")), nullptr);
    EXPECT_EQ((Utility::GetInstance<Animal_Dog, Animal>("Animal_Cat")), nullptr) << "a cat is not a dog";
}

TEST(Settings, DefaultsAndAnimationTimes) {
    Settings settings;
    EXPECT_EQ(settings.maxSlotSize, 5);
    EXPECT_EQ(settings.maxBeltSpeed, 2);
    EXPECT_EQ(settings.maxEquipmentInInventory, 8);
    EXPECT_EQ(settings.animationSpeed, Settings::AnimationSpeed::NORMAL);
    auto normal = Settings::GetAnimationTimes(Settings::AnimationSpeed::NORMAL);
    auto fast = Settings::GetAnimationTimes(Settings::AnimationSpeed::FAST);
    auto off = Settings::GetAnimationTimes(Settings::AnimationSpeed::OFF);
    // Comparing the three times as one list checks them together. FAST halves each NORMAL time,
    // and OFF sets them to zero.
    EXPECT_EQ((std::vector<float>{normal.move, normal.rotation, normal.minimum}),
              (std::vector<float>{1, 0.5f, 0.5f}));
    EXPECT_EQ((std::vector<float>{fast.move, fast.rotation, fast.minimum}),
              (std::vector<float>{0.5f, 0.25f, 0.25f}));
    EXPECT_EQ((std::vector<float>{off.move, off.rotation, off.minimum}), (std::vector<float>{0, 0, 0}));
}

}  // namespace
}  // namespace gs
