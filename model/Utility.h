#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ClassRegistry.h"

// Static helpers shared by the model, the computer players and the screens:
// random numbers, list shuffles and combinatorics, factorial, creation by class
// name, angle wrapping and the mail link. (The per-frame interpolators and timed
// slides live in model/UtilityMotion.h.)
namespace gs::Utility {

// A pseudo-random generator and the draws the game makes from it.
using Generator = std::mt19937_64;

// A uniform integer in [0, n) from `generator` (n > 0).
uint64_t DrawBelow(Generator& generator, uint64_t n);
// A uniform double in [0, 1) from `generator`.
double DrawUnit(Generator& generator);

// The next integer of the shared integer generator in [min, max); min == max gives min.
// Safe to call from any thread.
int Random(int min, int max);
// (max - min) * d + min, d drawn from the shared float generator in [0, 1). Any thread.
float Random(float min, float max);

// Reseeds the shared generators (tests; a run normally starts from a platform seed).
void SeedSharedGenerators(uint64_t intSeed, uint64_t floatSeed);

// A float generator of one owner, seeded by the platform or by the caller.
class RandomFloat {
public:
    RandomFloat();
    explicit RandomFloat(int seed);
    // (max - min) * d + min with d in [0, 1) from this generator.
    float Next(float min, float max);

private:
    Generator random;
};

// Shuffles `list` in place and returns it: for each index i in order, swaps it with
// a uniformly drawn index j of the whole list. Seed -1 draws from the shared integer
// generator; any other seed from a new generator made from that seed.
template <class T>
std::vector<T>& RandomizeList(std::vector<T>& list, int seed = -1) {
    const int count = static_cast<int>(list.size());
    if (count == 0) return list;
    if (seed == -1) {
        for (int i = 0; i < count; ++i) std::swap(list[i], list[Random(0, count)]);
    } else {
        Generator own(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
        for (int i = 0; i < count; ++i) std::swap(list[i], list[DrawBelow(own, count)]);
    }
    return list;
}

// start, start + 1, ..., end - 1.
std::vector<int> Range(int start, int end);

// The elements at `indices`, in that order.
template <class T>
std::vector<T> Subset(const std::vector<T>& list, const std::vector<int>& indices) {
    std::vector<T> result;
    result.reserve(indices.size());
    for (int k : indices) result.push_back(list.at(k));
    return result;
}

// Every r-element selection keeping the list's order, in lexicographic order of
// index sets; none when the list has fewer than r elements; r = 0 gives one empty selection.
template <class T>
std::optional<std::vector<std::vector<T>>> Combinations(const std::vector<T>& list, int r) {
    const int count = static_cast<int>(list.size());
    if (r < 0 || count < r) return std::nullopt;
    std::vector<std::vector<T>> result;
    std::vector<int> indices = Range(0, r);
    result.push_back(Subset(list, indices));
    while (true) {
        int p = r - 1;
        while (p >= 0 && indices[p] == p + count - r) --p;
        if (p < 0) break;
        ++indices[p];
        for (int q = p + 1; q < r; ++q) indices[q] = indices[q - 1] + 1;
        result.push_back(Subset(list, indices));
    }
    return result;
}

// Every ordering of the list, the first element varying slowest; an empty list gives none.
template <class T>
std::vector<std::vector<T>> Permute(const std::vector<T>& list) {
    std::vector<std::vector<T>> result;
    if (list.empty()) return result;
    if (list.size() == 1) {
        result.push_back(list);
        return result;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        std::vector<T> rest = list;
        T taken = std::move(rest[i]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        for (auto& ordering : Permute(rest)) {
            ordering.insert(ordering.begin(), taken);
            result.push_back(std::move(ordering));
        }
    }
    return result;
}

// Every ordered r-element selection: the orderings of each combination, combination by
// combination; r = 0 gives none.
template <class T>
std::vector<std::vector<T>> Permutations(const std::vector<T>& list, int r) {
    std::vector<std::vector<T>> result;
    auto combinations = Combinations(list, r);
    if (!combinations) return result;
    for (const auto& selection : *combinations)
        for (auto& ordering : Permute(selection)) result.push_back(std::move(ordering));
    return result;
}

// n! in 32-bit arithmetic that wraps on overflow (exact up to 12); 1 for n <= 1.
int32_t Factorial(int n);

// The elements of `a` followed by those of `b`.
template <class T>
std::vector<T> Concat(const std::vector<T>& a, const std::vector<T>& b) {
    std::vector<T> result;
    result.reserve(a.size() + b.size());
    result.insert(result.end(), a.begin(), a.end());
    result.insert(result.end(), b.begin(), b.end());
    return result;
}

// The text of one list element, for PrintList: its ToString(), the number, the text
// itself; an absent element (null pointer) gives an empty text.
template <class T>
std::string ElementText(const T& element) {
    if constexpr (std::is_pointer_v<T> || requires {
                      element.get();
                      element == nullptr;
                  }) {
        if (element == nullptr) return {};
        return ElementText(*element);
    } else if constexpr (requires { element.ToString(); }) {
        return element.ToString();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(element));
    } else {
        std::ostringstream out;
        out << element;
        return out.str();
    }
}

// The text of every element, each followed by one blank.
template <class T>
std::string PrintList(const std::vector<T>& list) {
    std::string text;
    for (const auto& element : list) {
        text += ElementText(element);
        text += ' ';
    }
    return text;
}

// A new object of the class called `name`, from the registry of the family `Family`,
// as a T; nullptr when no class of the family has that name or it is not a T.
template <class T, class Family = T>
std::unique_ptr<T> GetInstance(std::string_view name) {
    std::unique_ptr<Family> object = ClassRegistry<Family>::Global().Create(name);
    if constexpr (std::is_same_v<T, Family>) {
        return object;
    } else {
        if (auto* typed = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }
}

// The angle in degrees wrapped to [-180, 180].
float AngleInterval180(float angle);
// The angle in degrees wrapped to [0, 360).
float AngleInterval360(float angle);

// The platform's URL escaping with every "+" replaced by "%20".
std::string MyEscapeURL(std::string_view text);
// "mailto:" + to + "?subject=" + escaped subject + "&body=" + escaped body.
std::string MailLink(std::string_view to, std::string_view subject, std::string_view body);
// Asks the platform to open the mail link; false when it could not.
bool SendEmail(std::string_view to, std::string_view subject, std::string_view body);

}  // namespace gs::Utility
