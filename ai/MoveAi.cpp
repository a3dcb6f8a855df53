/*
 * Chooses a computer player's program by simulating candidates on board copies and taking the one
 * with the lowest cost. Start copies the given board, lets PowerDownAi decide whether a round of
 * repair is cheap enough, and otherwise runs CalculatePath, which sends each distinct program
 * through Evaluate and CalculateCosts. These steps share the path costs in dijkstras, which must
 * be filled for the robot's next checkpoint before a program is costed. A stopped search, an
 * exception or an unusable hand ends in FallbackProgram. Scratch is overwritten along the way, so
 * one object can run only one calculation at a time.
 */
#include "ai/MoveAi.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "model/Board.h"
#include "model/GameManager.h"
#include "model/GameSettings.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// The cost of a tile the last path search did not reach (enclosed by walls, or
// beyond the search limit): far dearer than any way across a board.
constexpr float unreachableCost = 1000.0f;

// Gives an unreached tile a dear but finite cost, so that totals can still be added and compared.
float CostOf(const Dijkstras& dijkstras, const Tile* tile) {
    return dijkstras.HasCost(tile) ? dijkstras.GetCostFrom(tile) : unreachableCost;
}

const Tile* TileAt(const Board& board, Vector position) {
    return board.IsTile(position) ? board.Item(position) : nullptr;
}

// The robot's next checkpoint tile on the board, or nullptr once it has reached them all.
const Tile* NextCheckpoint(const Board& board, const Pawn& pawn) {
    // The range is checked first because the index runs past the last checkpoint once all are
    // reached.
    const int next = pawn.NextCptIndex();
    if (next < 0 || next >= static_cast<int>(board.checkPoints().size())) return nullptr;
    return board.GetCheckPointTileWithIndex(next);
}

// How many orderings the search enumerates between two looks at its stop
// request besides the look before each new program: a few microseconds' work.
constexpr unsigned kOrderingsPerStopCheck = 4096;

// The text's length comes from result.ptr, since to_chars does not terminate the buffer.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Storage a calculation reuses from one program to the next and from one
// calculation to the next.
struct MoveAi::Scratch {
    std::optional<Board> snapshot;   // the calculation's own copy of the board given
    std::optional<Board> work;       // one program's simulation
    std::optional<Board> trial;      // the belt risk's escapes
    std::optional<Board> pathBoard;  // keeps the layout of `pathGoal` alive
    std::vector<unsigned char> alive;
    std::vector<Pawn*> killed;
    std::vector<int> kindOfCard;  // hand position -> card kind among the hand's names
    std::vector<int> distinctOf;  // program key -> distinct index, -1 for none yet
    std::vector<int> lastChoice;  // distinct index * n + j -> hand position of register j
    std::vector<int> choice;      // the hand positions of the current combination
    std::vector<int> order;       // the current ordering of the combination
    Program program;              // the program being simulated
};

MoveAi::MoveAi(std::string name, std::string uid)
    : MoveAi(std::move(name), std::move(uid), AiManager::GetSharedConstants()) {}

// Members are initialised in the order of their declaration, so c has to stay declared ahead of
// constantsRecord: the move leaves constants empty, and *constants must be read before that.
MoveAi::MoveAi(std::string name, std::string uid, std::shared_ptr<const AiManager::Constants> constants)
    : name(std::move(name)),
      uid(std::move(uid)),
      c(*constants),
      constantsRecord(std::move(constants)),
      scratch(std::make_unique<Scratch>()) {}

// Defined here because Scratch is a complete type only in this source file, and deleting it needs
// the complete type.
MoveAi::~MoveAi() = default;

// The returned pointer stays valid while ownCards grows, because only the owning pointers move,
// not the cards. It ends with the next Start, which clears the list.
Instruction* MoveAi::OwnCard(std::unique_ptr<Instruction> card) {
    ownCards.push_back(std::move(card));
    return ownCards.back().get();
}

MoveAi::Program MoveAi::DummyProgram() {
    Program program;
    for (int i = 0; i < GameSettings::Get().maxSlotSize; ++i)
        program.push_back(OwnCard(std::make_unique<Instruction_Dummy>()));
    return program;
}

// Returns exactly maxSlotSize cards, none of them null. With 5 slots, 2 locked cards and a hand of
// 9, the result is the first 3 hand cards followed by the locked ones; with a hand of 1, two
// dummies stand between the hand card and the locked ones. Surplus locked cards are cut off.
MoveAi::Program MoveAi::FallbackProgram(const Program& localCards, const Program& cardsInLockedRegister) {
    const int slots = GameSettings::Get().maxSlotSize;
    if (localCards.empty() && cardsInLockedRegister.empty()) return DummyProgram();
    const int free = std::max(0, slots - static_cast<int>(cardsInLockedRegister.size()));
    Program program;
    for (int i = 0; i < free; ++i)
        program.push_back(i < static_cast<int>(localCards.size()) && localCards[static_cast<size_t>(i)]
                              ? localCards[static_cast<size_t>(i)]
                              : OwnCard(std::make_unique<Instruction_Dummy>()));
    for (Instruction* locked : cardsInLockedRegister) {
        if (static_cast<int>(program.size()) == slots) break;
        program.push_back(locked ? locked : OwnCard(std::make_unique<Instruction_Dummy>()));
    }
    return program;
}

void MoveAi::Start(const Board& board, const std::vector<Instruction*>& cards,
                   const std::vector<Instruction*>& cardsInLockedRegister) {
    // Frees the filler cards of the previous result, so a program taken from GetCardsInRegister
    // before this call may hold pointers that are no longer valid.
    ownCards.clear();
    // The calculation reads this copy only, so the caller's board is not touched after this step.
    // Later calls copy into the existing board instead of building a new one.
    if (scratch->snapshot)
        scratch->snapshot->CopyFrom(board);
    else
        scratch->snapshot.emplace(board.Copy());
    const Board& snapshot = *scratch->snapshot;
    // Both results exist from here on, even if empty; the getters return nullopt before the first
    // Start.
    cardsInRegister.emplace();
    cardsInCache.emplace();
    try {
        if (PowerDownAi(snapshot)) {
            Log::Info(name + ": Doing power down");
            // Powering down fills every register with a repair card, and no search is run.
            for (int i = 0; i < GameSettings::Get().maxSlotSize; ++i)
                cardsInRegister->push_back(OwnCard(std::make_unique<Instruction_Repair>()));
            return;
        }
        if (IsStopRequested()) {
            cardsInRegister = FallbackProgram(cards, cardsInLockedRegister);
            return;
        }
        Log::Info(name + ": Start calculating move. Hand = " + std::to_string(cards.size()));
        cardsInRegister = CalculatePath(snapshot, cards, cardsInLockedRegister);
        // A stopped search does not renew bestScore, so its costs are not logged.
        if (IsStopRequested()) return;
        const Costs& best = bestScore.costs;
        Log::Info(name + ": Calculated costs are total = " + FloatText(best.total) +
                  "\n distance = " + FloatText(best.distance) + "\n life = " + FloatText(best.life) +
                  "\n checkpoint = " + FloatText(best.checkpoint) + "\n shop = " + FloatText(best.shop) +
                  "\n closeEnemies = " + FloatText(best.closeEnemies) + "\n deathBybelt = " +
                  FloatText(best.deathByBelt) + "\n direction = " + FloatText(best.direction));
    } catch (const std::exception& error) {
        Log::Error(name + ": move calculation failed: " + error.what());
        // An exception still leaves a full program to play.
        cardsInRegister = FallbackProgram(cards, cardsInLockedRegister);
    }
}

std::optional<std::vector<Instruction*>> MoveAi::GetCardsInRegister() const {
    return cardsInRegister;
}

std::optional<std::vector<Instruction*>> MoveAi::GetCardsInCache() const {
    return cardsInCache;
}

// Returns nullopt until a calculation has first got as far as creating the score list. The records
// are copies, so a later calculation does not change them.
std::optional<std::vector<MovePlanner::Score>> MoveAi::GetScores() const {
    if (!scoreList) return std::nullopt;
    std::vector<MovePlanner::Score> result;
    result.reserve(scoreList->size());
    for (const Score& score : *scoreList) {
        MovePlanner::Score out;
        out.tile = score.tile;
        out.position = score.costs.position;
        out.total = score.costs.total;
        out.direction = score.costs.direction;
        out.distance = score.costs.distance;
        out.life = score.costs.life;
        out.pushEnemy = score.costs.pushEnemy;
        out.shop = score.costs.shop;
        out.checkpoint = score.costs.checkpoint;
        out.deathByBelt = score.costs.deathByBelt;
        out.closeEnemies = score.costs.closeEnemies;
        result.push_back(std::move(out));
    }
    return result;
}

// Simulates one round in which the robot powers down and plays no cards, then weighs what that
// round costs. The answer is yes when the weighted sum stays within powerDownLimit and the robot
// is alive at the end. The cost parts stay in powerDownCosts.
bool MoveAi::PowerDownAi(const Board& board) {
    const Pawn* robot = board.GetPawn(uid);
    if (!robot) {
        Log::Error(name + ": no robot " + uid + " on the board");
        return false;
    }
    Scratch& s = *scratch;
    if (s.work)
        s.work->CopyFrom(board);
    else
        s.work.emplace(board.Copy());
    Board& copy = *s.work;
    Pawn* pawn = copy.GetPawn(uid);
    if (!pawn) return false;
    // Read before PowerDown, so that any change it makes to the life counts in the difference
    // below.
    const int life0 = pawn->life;
    pawn->PowerDown();

    const Tile* goal = NextCheckpoint(copy, *pawn);
    if (!goal) return false;
    // Fills the same dijkstras that CalculatePath and CalculateCosts read later.
    dijkstras.CalculatePathTo(copy, goal);
    const float d0 = CostOf(dijkstras, TileAt(copy, pawn->position));
    if (!s.trial) s.trial.emplace(board.Copy());

    const int slots = GameSettings::Get().maxSlotSize;
    // The null card means the robot makes no move of its own in any register.
    for (int i = 0; i < slots; ++i) Ai::MovePawn(copy, *pawn, nullptr, i);
    // Must come before the position is read, so that d1 is measured from where a destroyed robot
    // returns.
    copy.ReSpawnKilledPawns();

    const float d1 = CostOf(dijkstras, TileAt(copy, pawn->position));
    const int life1 = pawn->life;
    // Only the change counts: a robot carried from path cost 12 to 15 is charged 3 times the
    // weight, and one carried closer gets a negative share.
    powerDownCosts.distance = (d1 - d0) * c.powerDownDistance;
    powerDownCosts.life = (Ai::CalculateLifeRisk(life1) - Ai::CalculateLifeRisk(life0)) * c.powerDownLife;
    powerDownCosts.belt = c.powerDownBelt * Ai::CalculateDeathByBeltRisk(copy, *pawn, *s.trial);
    // Uses the board and robot as they stood before the simulated round, unlike the belt risk
    // above.
    powerDownCosts.closeEnemies = c.powerDownCloseEnemies * Ai::CalculateCloseEnemiesRisk(board, *robot);
    const float estimate =
        (powerDownCosts.closeEnemies + powerDownCosts.belt) + (powerDownCosts.life + powerDownCosts.distance);
    return pawn->IsAlive() && estimate <= c.powerDownLimit;
}

// Plays the program register by register on the given board, which is changed by it, and adds up
// costs of which a lower total is better. Gains and risks met along the way are gathered in the
// loop; the distance, life, direction and belt parts are taken from the final state.
MoveAi::Costs MoveAi::CalculateCosts(Board& board, Pawn& pawn, const Program& program) {
    Scratch& s = *scratch;
    if (!s.trial) s.trial.emplace(board.Copy());
    const int slots = GameSettings::Get().maxSlotSize;
    const bool everyRegister = GameManager::IsCheckpointTouchDoneAfterRegister();
    float push = 0;
    float shop = 0;
    float checkpoint = 0;
    float survival = 1;

    for (int i = 0; i < slots; ++i) {
        const std::vector<Pawn*>& playing = board.playingPawns();
        s.alive.resize(playing.size());
        // Who was alive is noted before the move, so that robots destroyed in this very register
        // can be picked out afterwards by the same index. This relies on the playing list keeping
        // its order during the move.
        for (size_t k = 0; k < playing.size(); ++k) s.alive[k] = playing[k]->IsAlive() ? 1 : 0;

        // A program shorter than the register count plays its missing registers without a card.
        Instruction* card = i < static_cast<int>(program.size()) ? program[static_cast<size_t>(i)] : nullptr;
        Ai::MovePawn(board, pawn, card, i);
        board.RepairPawns();
        const bool last = i == slots - 1;
        // A robot destroyed earlier stays out for the remaining registers. It returns only here,
        // before the final position is read.
        if (last) board.ReSpawnKilledPawns();

        s.killed.clear();
        for (size_t k = 0; k < playing.size() && k < s.alive.size(); ++k)
            if (s.alive[k] && !playing[k]->IsAlive()) s.killed.push_back(playing[k]);

        if (board.IsTile(pawn.position)) {
            const Tile* tile = board.Item(pawn.position);
            // Depending on the game's setting, shops and checkpoints count after every register or
            // only where the robot stands after the last one.
            if (everyRegister || last) {
                if (const ShopTile* workshop = tile ? tile->As<ShopTile>() : nullptr) {
                    if (!pawn.IsShopVisited(workshop->index)) {
                        shop += c.shop;
                        // Marked on the simulated robot, so that stopping at the same shop again
                        // in this program earns nothing more.
                        pawn.SetShopVisited(workshop->index);
                    }
                }
                if (tile && tile == NextCheckpoint(board, pawn)) {
                    pawn.SetCptVisited(0);
                    // The register term favours reaching the checkpoint early: with 5 slots, the
                    // first register adds -5 and the last adds -1.
                    checkpoint += c.checkPoint + static_cast<float>(i - slots);
                }
            }
            // A risk measure beyond [0, 1] would turn the chance of surviving negative.
            survival *= 1.0f - std::clamp(Ai::CalculateCloseEnemiesRisk(board, pawn), 0.0f, 1.0f);
        }

        if (i == 0 && pawn.IsAlive() && !s.killed.empty()) {
            // The only list the simulation makes, and only for a program whose first register destroys a
            // robot.
            const std::vector<Pawn*> order = board.SortPawnsByPriority(board.playingPawns());
            for (Pawn* victim : s.killed) {
                const auto self = std::find(order.begin(), order.end(), &pawn);
                const auto other = std::find(order.begin(), order.end(), victim);
                // Destroying a robot that sorts behind this one counts in full, one that sorts
                // ahead counts half. One victim of each sort together gives 1.5 times pushEnemy.
                push += self < other ? c.pushEnemy : c.pushEnemy * 0.5f;
            }
        }
    }

    Costs costs;
    costs.deathByBelt = Ai::CalculateDeathByBeltRisk(board, pawn, *s.trial);
    // f is the chance that the robot keeps its final position, and the distance becomes an
    // expected value between that tile and its home tile. With survival 0.8 and belt risk 0.25, f
    // is 0.6; path costs of 6 and 21 then give 0.6 * 6 + 0.4 * 21 = 12, before the weight.
    const float f = survival * (1.0f - costs.deathByBelt);
    const Tile* finalTile = TileAt(board, pawn.position);
    const Tile* homeTile = TileAt(board, pawn.homePosition);
    costs.distance =
        c.distance * (f * CostOf(dijkstras, finalTile) + (1.0f - f) * CostOf(dijkstras, homeTile));
    costs.life = c.life * Ai::CalculateLifeRisk(pawn.life);
    costs.direction = 0;
    // Without a first step the direction costs nothing.
    if (const Tile* step = dijkstras.GetFirstStepFrom(finalTile)) {
        const Vector move = step->position - finalTile->position;
        // Facing the next step costs 0, facing away from it 2, and standing sideways to it 1.
        costs.direction = move == pawn.orientation ? 0.0f : (move == -pawn.orientation ? 2.0f : 1.0f);
    }
    // The survival chances of the registers multiply: risks of 0.2 and 0.5 leave 0.8 * 0.5 = 0.4,
    // so this cost is 0.6.
    costs.closeEnemies = 1.0f - survival;
    costs.checkpoint = checkpoint;
    costs.shop = shop;
    costs.pushEnemy = push;
    // Float addition depends on its order. Regrouping these sums can change the last bits of a
    // total, and with them the choice between nearly equal programs.
    costs.total = costs.distance + costs.life;
    costs.total = costs.total + costs.checkpoint;
    costs.total = costs.total + costs.shop;
    costs.total = costs.total + costs.closeEnemies;
    costs.total = costs.total + costs.pushEnemy;
    costs.total = costs.total + costs.deathByBelt;
    costs.total = costs.total + costs.direction;
    // Kept as text, so the record does not depend on the simulated board.
    costs.position = pawn.position.ToString();
    return costs;
}

// Starts each program from a fresh copy of the board, since CalculateCosts leaves the simulated
// one changed. The record is filled in place; the caller adds the instruction text.
void MoveAi::Evaluate(const Board& board, const Program& program, int index, Score& score) {
    Scratch& s = *scratch;
    if (s.work)
        s.work->CopyFrom(board);
    else
        s.work.emplace(board.Copy());
    Pawn* pawn = s.work->GetPawn(uid);
    score.permutationIndex = index;
    if (!pawn) {
        score.costs = Costs{};
        score.tile = nullptr;
        return;
    }
    score.costs = CalculateCosts(*s.work, *pawn, program);
    // The tile is looked up in the given board, not in the working copy that the next program
    // overwrites.
    score.tile = TileAt(board, pawn->position);
    ++simulated;
}

// Tries every choice and order of hand cards for the free registers but simulates equal programs
// only once. The locked cards stay fixed behind them. Returns the cheapest program, or a fallback
// when the search cannot run or is stopped.
MoveAi::Program MoveAi::CalculatePath(const Board& board, const Program& localCards,
                                      const Program& cardsInLockedRegister) {
    Scratch& s = *scratch;
    simulated = 0;
    const int slots = GameSettings::Get().maxSlotSize;
    const Pawn* robot = board.GetPawn(uid);
    if (!robot) {
        Log::Error(name + ": no robot " + uid + " on the board; playing the first cards");
        if (scoreList) scoreList->clear();
        return FallbackProgram(localCards, cardsInLockedRegister);
    }
    const Tile* goal = NextCheckpoint(board, *robot);
    if (!goal) {
        Log::Error(name + ": the robot has no checkpoint left; playing the first cards");
        if (scoreList) scoreList->clear();
        return FallbackProgram(localCards, cardsInLockedRegister);
    }
    // A new path search is needed only when the goal tile changes. pathBoard has to be renewed
    // together with pathGoal, because it keeps that tile's layout alive.
    if (goal != pathGoal || !s.pathBoard) {
        dijkstras.CalculatePathTo(board, goal);
        pathGoal = goal;
        if (s.pathBoard)
            s.pathBoard->CopyFrom(board);
        else
            s.pathBoard.emplace(board.Copy());
    }

    if (!scoreList) scoreList.emplace();
    std::vector<Score>& list = *scoreList;
    // The records of the last calculation are overwritten in place, so their texts keep their storage.
    size_t used = 0;
    // The returned reference holds only until the next call, which may make the list grow and move
    // its records.
    auto nextScore = [&]() -> Score& {
        if (used == list.size()) list.emplace_back();
        return list[used++];
    };

    if (localCards.empty()) {
        Program program = DummyProgram();
        Score& score = nextScore();
        // The dummy program is simulated too, so that the score list and bestScore describe what
        // is returned.
        Evaluate(board, program, 0, score);
        score.costs.instructions = Ai::RegisterToString(program);
        list.resize(used);
        bestScore = list.front();
        return program;
    }

    // Has to come before the cards are grouped, which reads each card's name.
    if (std::find(localCards.begin(), localCards.end(), nullptr) != localCards.end()) {
        Log::Error(name + ": the hand holds an empty card; playing the first cards");
        list.clear();
        return FallbackProgram(localCards, cardsInLockedRegister);
    }
    // The robot's life limits its free registers: with life 3 and 5 slots, n is 3, and the other
    // two registers are expected to be locked.
    const int n = std::min(robot->life, slots);
    const int handSize = static_cast<int>(localCards.size());
    // The orderings grow with the hand's size to the power of the registers:
    // a hand the rules cannot deal is not searched.
    if (handSize > GameSettings::Get().LargestHand()) {
        Log::Error(name + ": a hand of " + std::to_string(handSize) +
                   " cards is larger than the rules deal (" +
                   std::to_string(GameSettings::Get().LargestHand()) + "); playing the first cards");
        list.clear();
        return FallbackProgram(localCards, cardsInLockedRegister);
    }
    // The enumeration needs at least one register and n different hand positions.
    if (n <= 0 || handSize < n) {
        Log::Error(name + ": a hand of " + std::to_string(handSize) + " cards cannot fill " +
                   std::to_string(n) + " registers; playing the first cards");
        return FallbackProgram(localCards, cardsInLockedRegister);
    }
    // Only a warning: the finished program is padded or cut to the slot count at the end.
    if (n + static_cast<int>(cardsInLockedRegister.size()) != slots)
        Log::Warning(name + ": " + std::to_string(n) + " free and " +
                     std::to_string(cardsInLockedRegister.size()) +
                     " locked registers do not make a program");

    // Card kinds by name, so a program's key is a number in base `kinds`.
    s.kindOfCard.assign(localCards.size(), -1);
    int kinds = 0;
    for (int i = 0; i < handSize; ++i) {
        if (s.kindOfCard[static_cast<size_t>(i)] >= 0) continue;
        s.kindOfCard[static_cast<size_t>(i)] = kinds;
        for (int j = i + 1; j < handSize; ++j)
            if (s.kindOfCard[static_cast<size_t>(j)] < 0 &&
                localCards[static_cast<size_t>(j)]->name == localCards[static_cast<size_t>(i)]->name)
                s.kindOfCard[static_cast<size_t>(j)] = kinds;
        ++kinds;
    }
    size_t keySpace = 1;
    // One table entry for each conceivable program: 4 kinds in 5 registers make 4^5 = 1024.
    // Programs that need more copies of a card than the hand holds keep their -1.
    for (int j = 0; j < n; ++j) keySpace *= static_cast<size_t>(kinds);
    s.distinctOf.assign(keySpace, -1);
    s.lastChoice.clear();

    s.program.assign(static_cast<size_t>(n), nullptr);
    // The locked tail is placed once; the search rewrites only the first n cards.
    s.program.insert(s.program.end(), cardsInLockedRegister.begin(), cardsInLockedRegister.end());
    s.choice.resize(static_cast<size_t>(n));
    s.order.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) s.choice[static_cast<size_t>(j)] = j;

    int distinct = 0;
    bool stopped = false;
    // Orderings since the last look at the stop request: a hand of repeated
    // cards gives long runs of orderings that make no new program.
    unsigned sinceStopCheck = 0;
    // Combinations of hand positions in lexicographic order, each in permutation order.
    while (!stopped) {
        // The choice is in ascending order, which next_permutation needs as its start to reach all
        // orderings.
        for (int j = 0; j < n; ++j) s.order[static_cast<size_t>(j)] = s.choice[static_cast<size_t>(j)];
        do {
            if (++sinceStopCheck == kOrderingsPerStopCheck) {
                sinceStopCheck = 0;
                if (IsStopRequested()) {
                    stopped = true;
                    break;
                }
            }
            // Reads the card kinds as digits: with 3 kinds, the kinds 2, 0, 1 give 2 * 9 + 0 * 3 +
            // 1 = 19. Orderings that differ only in which copy of a card they use get the same
            // key.
            size_t key = 0;
            for (int j = 0; j < n; ++j)
                key = key * static_cast<size_t>(kinds) +
                      static_cast<size_t>(s.kindOfCard[static_cast<size_t>(s.order[static_cast<size_t>(j)])]);
            // A reference, so that numbering a new program below also writes it into the table.
            int& index = s.distinctOf[key];
            if (index < 0) {
                // Asked before each simulation, which is the costly part of the search.
                if (IsStopRequested()) {
                    stopped = true;
                    break;
                }
                // This number is also the program's place in the score list and its row in
                // lastChoice, so all three must grow together.
                index = distinct++;
                for (int j = 0; j < n; ++j)
                    s.program[static_cast<size_t>(j)] =
                        localCards[static_cast<size_t>(s.order[static_cast<size_t>(j)])];
                Evaluate(board, s.program, index, nextScore());
                s.lastChoice.insert(s.lastChoice.end(), s.order.begin(), s.order.end());
            } else {
                // A repeated program is not simulated again; only its hand positions are replaced.
                // For the hand A, A, B and two registers, the program A, B is first found at
                // positions 0, 2 and ends with 1, 2, so the last copy found is the one played.
                std::copy(s.order.begin(), s.order.end(),
                          s.lastChoice.begin() + static_cast<std::ptrdiff_t>(index) * n);
            }
        } while (std::next_permutation(s.order.begin(), s.order.end()));

        // Finds the last position that can still move up. For 3 out of 5 cards, 0, 3, 4 is
        // followed by 1, 2, 3: the 3 and the 4 are at their limits, so the 0 goes up and the rest
        // follow it closely.
        int p = n - 1;
        while (p >= 0 && s.choice[static_cast<size_t>(p)] == p + handSize - n) --p;
        if (p < 0) break;
        ++s.choice[static_cast<size_t>(p)];
        for (int q = p + 1; q < n; ++q)
            s.choice[static_cast<size_t>(q)] = s.choice[static_cast<size_t>(q - 1)] + 1;
    }
    // Drops records left over from a longer earlier calculation.
    list.resize(used);
    // A stopped search does not use its partial results.
    if (stopped || list.empty()) return FallbackProgram(localCards, cardsInLockedRegister);

    size_t best = 0;
    // The strict comparison lets the earliest program win a tie: totals 7, 5, 5 choose the second.
    for (size_t k = 1; k < list.size(); ++k)
        if (list[k].costs.total < list[best].costs.total) best = k;

    Program chosen;
    for (int j = 0; j < n; ++j)
        chosen.push_back(localCards[static_cast<size_t>(
            s.lastChoice[best * static_cast<size_t>(n) + static_cast<size_t>(j)])]);
    chosen.insert(chosen.end(), cardsInLockedRegister.begin(), cardsInLockedRegister.end());
    // The texts are put together only after the search, because lastChoice can change until its
    // end.
    for (Score& score : list) {
        score.costs.instructions.clear();
        for (int j = 0; j < n; ++j)
            score.costs.instructions +=
                localCards[static_cast<size_t>(
                               s.lastChoice[static_cast<size_t>(score.permutationIndex * n + j)])]
                    ->name;
        for (const Instruction* locked : cardsInLockedRegister)
            if (locked) score.costs.instructions += locked->name;
    }
    // Copied after the loop above, so that bestScore carries its instruction text.
    bestScore = list[best];
    while (static_cast<int>(chosen.size()) < slots)
        chosen.push_back(OwnCard(std::make_unique<Instruction_Dummy>()));
    // The cut takes cards from the locked end, so the chosen hand cards stay.
    if (static_cast<int>(chosen.size()) > slots) chosen.resize(static_cast<size_t>(slots));
    return chosen;
}

}  // namespace gs
