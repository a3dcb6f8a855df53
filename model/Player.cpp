/*
 * Carries a player's cards through a round: the deck deals a hand by robot life, a program is
 * collected from the planner or the screens, and the clean-up decides which cards stay locked and
 * which return to the deck. The card lists hold plain pointers, so a card belongs either to a deck
 * or to the player's own store, and collected cards without a deck are adopted before use.
 * Clean-up has to run before the next deal, because it reads the old program to find the locked
 * cards. Equipment use, purchases and weapon choice work on the holster and fall back to simple
 * rules when no planner is installed.
 */
#include "model/Player.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>

#include "model/Devices.h"
#include "model/Equipment.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/PlayerServices.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// Read from the settings at each call, so no register count is cached in the player.
int RegisterCount() {
    return GameSettings::Get().maxSlotSize;
}

// Compares addresses, not names: two cards of the same kind are different cards here.
bool Contains(const std::vector<Instruction*>& list, const Instruction* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

// The member pointer selects which planner to make, so the missing-factory case is handled once
// for the three kinds.
template <class Interface>
std::unique_ptr<Interface> Create(std::unique_ptr<Interface> (PlannerFactory::*make)(const std::string&,
                                                                                     const std::string&),
                                  const std::string& name, const std::string& uid) {
    PlannerFactory* factory = PlannerFactory::Installed();
    return factory ? (factory->*make)(name, uid) : nullptr;
}

// A score value as the log shows it: the shortest text that reads back the same.
std::string ValueText(float value) {
    // to_chars writes no terminating zero, so the text length comes from the returned end pointer.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Right-aligned in 10 characters.
std::string Column(const std::string& text) {
    // Pads on the left: "0.5" gets seven spaces. Text of 10 or more characters is kept whole,
    // which widens its column rather than cutting a value.
    return text.size() >= 10 ? text : std::string(10 - text.size(), ' ') + text;
}

}  // namespace

// Members are initialised in the order the class declares them, and the planners are declared
// before name and uid. They therefore read the parameters before std::move empties them; declaring
// name or uid ahead of the planners would hand them moved-from strings.
Player::Player(std::string name, std::string uid, int pawnResourceIndex, int pawnSelfieIndex, uint32_t color,
               std::unique_ptr<InstructionDeck> deck, Type type)
    : type(type),
      moveAi(Create(&PlannerFactory::CreateMovePlanner, name, uid)),
      weaponAi(Create(&PlannerFactory::CreateWeaponPlanner, name, uid)),
      spawnAi(Create(&PlannerFactory::CreateSpawnPlanner, name, uid)),
      name(std::move(name)),
      uid(std::move(uid)),
      pawnResourceIndex(pawnResourceIndex),
      pawnSelfieIndex(pawnSelfieIndex),
      autoPlay(type == Type::AI),
      deck(std::move(deck)),
      color(color) {
    const Settings& settings = GameSettings::Get();
    cards.reserve(static_cast<size_t>(std::max(settings.maxHandSize, 0)));
    cardsInRegister.reserve(static_cast<size_t>(settings.maxSlotSize));
    cardsInLockedRegister.reserve(static_cast<size_t>(settings.maxSlotSize));
    cardsInCache.reserve(static_cast<size_t>(settings.maxSlotSize));
}

void Player::DrawCards(const Pawn& pawn) {
    // Cards of an earlier hand that are not returned here go back at the next clean-up.
    cards.clear();
    if (!deck) {
        Log::Error(name + ": There is no deck to deal from");
        return;
    }
    // Negative life counts as 0, so it can't reduce the cards granted by Extended Memory. With
    // life 3 and one such device the hand is 4 cards.
    const int life = std::max(pawn.life, 0);
    cards = deck->GetItems(life + holster.Count<Device_ExtendedMemory>(), InstructionDeck::BoostMode::NONE);
    // Locked registers that still lack a card. With 5 registers, life 2 and one locked card, 5 - 2
    // - 1 = 2 cards are drawn.
    const int missing = RegisterCount() - life - static_cast<int>(cardsInLockedRegister.size());
    if (missing > 0) {
        std::vector<Instruction*> extra = deck->GetItems(missing, InstructionDeck::BoostMode::NONE);
        // New cards go in front because the list is aligned to the last register: cards already
        // locked keep their registers, and newly locked ones lie below them.
        cardsInLockedRegister.insert(cardsInLockedRegister.begin(), extra.begin(), extra.end());
    }
}

void Player::DrawCards(std::vector<Instruction*> newInstructions) {
    // Null entries are dropped, since the clean-up dereferences the hand's cards without a check.
    std::erase(newInstructions, nullptr);
    cards = std::move(newInstructions);
}

// Works in a fixed order: the locked cards are copied out of the program first, then the hand is
// returned, then the lists are emptied, and only then are the deck and the owned cards swept.
// Emptying the program earlier would lose the locked cards.
void Player::CleanupCards(const Pawn* pawn) {
    const int registers = RegisterCount();
    cardsInLockedRegister.clear();
    // The clamp keeps the lock count between 0 and the register count, also when life exceeds the
    // number of registers.
    const int life = std::clamp(pawn ? pawn->life : GameSettings::Get().startLife, 0, registers);
    const int locked = registers - life;
    if (locked > 0 && !cardsInRegister.empty()) {
        const auto size = static_cast<int>(cardsInRegister.size());
        // Registers count from 1 but indices from 0, so index `life` is the first locked register.
        // With 5 registers and life 3, indices 3 and 4 are locked, which are registers 4 and 5. A
        // program shorter than that yields fewer cards, and the next deal fills the gap.
        for (int index = life; index < std::min(registers, size); ++index)
            cardsInLockedRegister.push_back(cardsInRegister[static_cast<size_t>(index)]);
    }
    if (!cardsInLockedRegister.empty())
        Log::Info(name + ": Cards in locked registers = " + Utility::PrintList(cardsInLockedRegister));

    // The cache keeps its cards out of the deck too: they were dealt and stay in play.
    for (Instruction* card : cards) {
        if (Contains(cardsInLockedRegister, card) || Contains(cardsInCache, card)) continue;
        // Cards without a deck are skipped, and the pile check keeps a card that is already back
        // from being returned twice.
        if (card->deck && !card->deck->IsInPile(*card)) card->ReturnToDeck();
    }
    Log::Info(name + ": clearing cards = " + Utility::PrintList(cards));
    cards.clear();
    cardsInRegister.clear();
    usedEquipment.clear();

    // Released locks, played cache cards and anything else let go of this round.
    if (deck) {
        // Locked and cached cards are the only ones held back from the sweep, so a card kept in
        // some other list would go back to the deck here.
        std::vector<Instruction*> kept = cardsInLockedRegister;
        kept.insert(kept.end(), cardsInCache.begin(), cardsInCache.end());
        deck->ReturnAllExcept(kept);
    }
    // Has to follow the clearing of the hand and the program, because a card still listed in
    // either would count as in use.
    PruneOwned();
}

// Only releases locks, never adds any. Healing frees the lowest locked register first, so cards
// leave from the front: with 5 registers and life raised from 2 to 4, one lock remains, the first
// two of three cards go and register 5 keeps its card.
void Player::ModifyLockedRegister(const Pawn& pawn) {
    // Released cards stay out of the deck for the rest of the round, while the
    // screens may still show them, and go back at the next clean-up.
    const int locked = RegisterCount() - pawn.life;
    if (locked > 0) {
        const auto excess = static_cast<int>(cardsInLockedRegister.size()) - locked;
        if (excess > 0)
            cardsInLockedRegister.erase(cardsInLockedRegister.begin(),
                                        cardsInLockedRegister.begin() + excess);
    } else {
        cardsInLockedRegister.clear();
    }
}

// Collects, adopts, checks, pads and finally publishes the program, in that order. The returned
// reference is the player's own list, so it changes with later calls and is empty after the
// clean-up.
const std::vector<Instruction*>& Player::GetCardsInRegister(int expectation) {
    const int registers = RegisterCount();
    PlayerServices* laidOn = PlayerServices::Installed();
    // A program laid on the screen takes precedence over the planner even on auto-play.
    if (autoPlay && !(laidOn && laidOn->ProgramLaidOnScreen(uid))) {
        std::optional<std::vector<Instruction*>> program;
        if (moveAi) program = moveAi->GetCardsInRegister();
        if (program) {
            cardsInRegister = std::move(*program);
        } else {
            Log::Error(name + ": There is no program from the move planner, the hand is played in order");
            cardsInRegister = HandProgram();
        }
        if (moveAi) {
            // An absent cache answer leaves the present cache as it is, while an empty list
            // replaces it.
            if (auto cache = moveAi->GetCardsInCache()) cardsInCache = std::move(*cache);
            if (auto scores = moveAi->GetScores(); scores && !scores->empty()) LogScores(*scores);
        }
    } else if (static_cast<int>(cardsInRegister.size()) != registers) {
        if (PlayerServices* services = PlayerServices::Installed()) {
            cardsInRegister = services->GetCardsInRegister();
            cardsInCache = services->GetCardsInCache();
        }
        Log::Info(name + ": register = " + std::to_string(cardsInRegister.size()) +
                  ", cache = " + std::to_string(cardsInCache.size()));
    }
    // Adopting comes before counting, so null entries don't count as cards and the later steps can
    // dereference each entry.
    Adopt(cardsInRegister);
    Adopt(cardsInCache);

    const auto count = static_cast<int>(cardsInRegister.size());
    // A short program is logged even when it matches the expectation. The count is taken before
    // padding, which would hide the shortage.
    if ((expectation >= 0 && count != expectation) || count < registers)
        Log::Error(name + ": There is not enough cards in register");
    PadProgram();

    PlayerServices* services = PlayerServices::Installed();
    if (GameSettings::Get().cloudBased && services) {
        // The names are taken after padding, so the written program includes the Dummy cards that
        // fill empty registers.
        std::vector<std::string> names;
        names.reserve(cardsInRegister.size());
        for (const Instruction* card : cardsInRegister) names.push_back(card->name);
        services->WriteInstructionsData(uid, services->Round(), names);
    }
    return cardsInRegister;
}

// Uses the hand and the locked cards as they stand, so the deal has to come first.
void Player::StartAiCalculation(const Board& board) {
    if (moveAi) moveAi->Start(board, cards, cardsInLockedRegister);
}

const Weapon* Player::SelectWeaponAi(const Pawn& shooter, const WeaponPlanner::Targets& targets,
                                     const Board& board) {
    // The planner's answer is final, including nullptr; the fallback below serves only players
    // without a planner.
    if (weaponAi) return weaponAi->SelectWeapon(shooter, targets, board);
    // Without a planner: the first weapon that reaches a target.
    for (const auto& [target, weapons] : targets)
        if (!weapons.empty()) return weapons.front();
    return nullptr;
}

// Looks for the very item first and then for the first one of the same name, so one call removes
// at most one item. The name is noted as used even when nothing was found.
void Player::UseEquipment(const Equipment& equipment) {
    // The holster may own the item: its name is read before it goes.
    std::string itemName = equipment.name;
    // The item may also be the robot's copy of the player's item: same name.
    bool removed = holster.Remove(&equipment);
    // The loop condition stops at the first removal, before the index could go on over a shortened
    // holster.
    for (int index = 0; !removed && index < holster.Count(); ++index)
        if (holster[index].name == itemName) removed = holster.Remove(&holster[index]);
    if (!removed) Log::Warning(name + ": " + itemName + " is not in the holster");
    usedEquipment.push_back(std::move(itemName));
}

void Player::Shopping(std::shared_ptr<Equipment> newItem) {
    Log::Info("{name} bought {itemName}");
    PlayerServices* services = PlayerServices::Installed();
    if (GameSettings::Get().cloudBased && services) {
        // Stays empty for a refusal, so the refusal is written as well. The class name is read
        // before the item is moved into the holster.
        std::optional<std::string> className;
        if (newItem) className = Equipment::ClassNameOf(*newItem);
        services->WriteShoppingData(uid, services->Round(), services->Phase(), className);
    }
    if (newItem) holster.Add(std::move(newItem));
}

void Player::ShoppingAi(const std::vector<std::shared_ptr<Equipment>>& equipment) {
    std::shared_ptr<Equipment> choice;
    for (const auto& item : equipment)
        if (dynamic_cast<const Weapon*>(item.get())) {
            choice = item;
            break;
        }
    // Reached without a weapon among the offers. An empty offer leaves the choice null, which is
    // passed on as a refusal.
    if (!choice && !equipment.empty()) choice = equipment.front();
    Shopping(std::move(choice));
}

// With 5 registers, 2 locked cards and a hand of A and B, 3 registers are free and the result is
// A, B, Dummy and the two locked cards. Surplus hand cards are left out and remain in the hand.
std::vector<Instruction*> Player::HandProgram() {
    const int registers = RegisterCount();
    const int free = std::max(registers - static_cast<int>(cardsInLockedRegister.size()), 0);
    std::vector<Instruction*> program;
    for (Instruction* card : cards) {
        if (static_cast<int>(program.size()) == free) break;
        if (card) program.push_back(card);
    }
    while (static_cast<int>(program.size()) < free) program.push_back(MakeOwned("Dummy"));
    program.insert(program.end(), cardsInLockedRegister.begin(), cardsInLockedRegister.end());
    return program;
}

// Fills up but never shortens: a program with too many cards passes unchanged.
void Player::PadProgram() {
    const auto missing = RegisterCount() - static_cast<int>(cardsInRegister.size());
    if (missing <= 0) return;
    // Keep the locked cards in the last registers when the program ends with them.
    auto at = cardsInRegister.end();
    const size_t locked = cardsInLockedRegister.size();
    // The size test comes first because stepping back further than the program is long would leave
    // the list. With 5 registers and a program of A, L1, L2 whose last two are the locked cards,
    // the result is A, Dummy, Dummy, L1, L2.
    if (locked > 0 && locked <= cardsInRegister.size() &&
        std::equal(cardsInLockedRegister.begin(), cardsInLockedRegister.end(),
                   cardsInRegister.end() - static_cast<std::ptrdiff_t>(locked)))
        at -= static_cast<std::ptrdiff_t>(locked);
    // The Dummy cards are gathered in a separate list, as the insert position would become invalid
    // if the program grew during the loop.
    std::vector<Instruction*> dummies;
    for (int index = 0; index < missing; ++index) dummies.push_back(MakeOwned("Dummy"));
    cardsInRegister.insert(at, dummies.begin(), dummies.end());
}

// Replaces entries in place, so positions hold apart from dropped nulls. Cards already owned keep
// their address, which lets the padding step recognise locked Dummy cards at the end of a program.
void Player::Adopt(std::vector<Instruction*>& list) {
    std::erase(list, nullptr);
    for (Instruction*& card : list) {
        if (card->deck) continue;
        const bool owned =
            std::any_of(ownedCards.begin(), ownedCards.end(),
                        [card](const std::unique_ptr<Instruction>& own) { return own.get() == card; });
        if (!owned) card = MakeOwned(card->name);
    }
}

// The returned pointer stays valid while the store grows, because the vector moves the unique_ptr
// and not the card. It lasts until a prune finds the card in none of the player's lists.
Instruction* Player::MakeOwned(const std::string& cardName) {
    std::unique_ptr<Instruction> card = Instruction::FromName(cardName);
    if (!card) card = std::make_unique<Instruction_Dummy>();
    ownedCards.push_back(std::move(card));
    return ownedCards.back().get();
}

// Destroys the cards it drops, so a pointer kept outside the four lists dangles afterwards. A new
// list holding owned cards has to be added to this test.
void Player::PruneOwned() {
    std::erase_if(ownedCards, [this](const std::unique_ptr<Instruction>& card) {
        return !Contains(cardsInLockedRegister, card.get()) && !Contains(cardsInCache, card.get()) &&
               !Contains(cardsInRegister, card.get()) && !Contains(cards, card.get());
    });
}

// Builds a text table, one row per cost part. The groups point into the given scores, which
// therefore have to stay unchanged until the table is done.
void Player::LogScores(const std::vector<MovePlanner::Score>& scores) const {
    // One group per end tile, in the order first reached; each shows its first candidate.
    struct Group {
        const MovePlanner::Score* first;
        float lowest;
    };
    std::vector<Group> groups;
    for (const MovePlanner::Score& score : scores) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&score](const Group& each) { return each.first->tile == score.tile; });
        if (group == groups.end())
            groups.push_back({&score, score.total});
        else
            group->lowest = std::min(group->lowest, score.total);
    }
    // Columns run from the cheapest tile up, and the stable sort leaves ties in the order reached.
    // If a tile has totals 7 and then 3, it sorts by 3 while its column shows the first
    // candidate's 7.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.lowest < b.lowest; });

    auto row = [&groups](const char* label, auto value) {
        std::string text = label;
        for (const Group& group : groups) text += Column(value(*group.first));
        return text;
    };
    // Turns a member pointer into a reader for one cost part, so the rows below differ only in
    // label and field.
    auto number = [](float MovePlanner::Score::*field) {
        return [field](const MovePlanner::Score& score) { return ValueText(score.*field); };
    };
    std::string table =
        row("Position:        ", [](const MovePlanner::Score& score) { return score.position; });
    table += row("\nTotal cost:    ", number(&MovePlanner::Score::total));
    table += row("\n-direction:    ", number(&MovePlanner::Score::direction));
    table += row("\n-distance:     ", number(&MovePlanner::Score::distance));
    table += row("\n-life:         ", number(&MovePlanner::Score::life));
    table += row("\n-pushEnemy:    ", number(&MovePlanner::Score::pushEnemy));
    table += row("\n-shop:         ", number(&MovePlanner::Score::shop));
    table += row("\n-checkpoint:   ", number(&MovePlanner::Score::checkpoint));
    table += row("\n-deathByBelt:  ", number(&MovePlanner::Score::deathByBelt));
    table += row("\n-closeEnemies: ", number(&MovePlanner::Score::closeEnemies));
    Log::Info(name + ": Ai score for latest calc\n" + table);
}

}  // namespace gs
