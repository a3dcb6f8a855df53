/*
 * Drives rounds of play frame by frame without a real display and records what they do. The
 * fixture builds a scene with a play manager, turns card names into programs, starts the round's
 * coroutine and steps the runtime until that coroutine ends. The display classes take the place of
 * the manager's screens: calls from the round are noted in lists, and polls from the round are
 * answered from choices the test set beforehand. Game settings and the common game record are
 * shared by the whole program, so the scoped objects put the earlier values back when they end.
 */
#include "tests/rounds/RoundFixture.h"

#include <cstdio>

#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "view/AnimationSpeed.h"
#include "view/KillPawn.h"
#include "view/MovePawn.h"
#include "view/PawnGraphics.h"
#include "view/RespawnPawn.h"

namespace gs::test {

RoundFixture::RoundFixture()
    : savedStartLife(GameSettings::Get().startLife), savedSpeed(GameSettings::Get().animationSpeed) {
    // A positive start life set earlier is kept: 5 stays 5, while 0 becomes 9.
    if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
    playManager = &runtime.CreateObject("PlayManager").AddComponent<PlayManager>();
    pawns = &runtime.CreateObject("Pawns");
    // One frame has already run when a test gets the fixture, so tests measure time from a reading
    // they take themselves.
    runtime.Step();
}

RoundFixture::~RoundFixture() {
    GameSettings::Get().startLife = savedStartLife;
    GameSettings::Get().animationSpeed = savedSpeed;
    AnimationSpeed::Set(Settings::AnimationSpeed::NORMAL);
}

void RoundFixture::AddModels(Board& board) {
    for (Pawn* pawn : board.allPawns()) {
        SceneObject& model = pawns->AddChild(pawn->uid);
        model.AddComponent<MovePawn>();
        model.AddComponent<KillPawn>();
        model.AddComponent<RespawnPawn>();
        model.AddChild("Body").AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Standard()));
        pawn->graphics = &model.AddComponent<PawnGraphics>();
        // Puts the model on the robot's current pose at once, so the first move starts from there.
        pawn->graphics->Teleport(*pawn);
    }
}

Instruction* RoundFixture::Card(const std::string& name) {
    // The vector owns the cards through pointers, so an address handed out earlier stays valid
    // when the vector grows.
    cards.push_back(Instruction::FromName(name));
    return cards.back().get();
}

PlayManager::Program RoundFixture::Program(
    const std::vector<std::vector<std::pair<std::string, std::string>>>& registers) {
    PlayManager::Program program;
    for (const auto& entries : registers) {
        program.emplace_back();
        // Naming a card twice makes two cards. An entry without pairs still adds a register, which
        // stays empty.
        for (const auto& [uid, card] : entries) program.back().emplace_back(uid, Card(card));
    }
    return program;
}

RoutineHandle RoundFixture::StartRound(const PlayManager::Program& program, Board& board, int nInstructions) {
    return playManager->StartRoutine(
        playManager->WaitForMove(program, board, nInstructions, true, false, true, recordPlayer, true));
}

int RoundFixture::RunUntilDone(const RoutineHandle& routine, int limit) {
    int frames = 0;
    while (routine.IsRunning()) {
        // Checked before the step: with a limit of 3, a routine that ends on the third frame
        // returns 3, and one still running then returns -1.
        if (frames == limit) return -1;
        runtime.Step();
        ++frames;
    }
    return frames;
}

int RoundFixture::RunRound(const PlayManager::Program& program, Board& board, int nInstructions, int limit) {
    return RunUntilDone(StartRound(program, board, nInstructions), limit);
}

ScopedPlayerTimer::ScopedPlayerTimer(bool usePlayerTimer, int playerActionTime)
    : saved(GameManager::commonGameData()) {
    data.usePlayerTimer = usePlayerTimer;
    data.playerActionTime = playerActionTime;
    // The manager gets the address of a member, so this object must stay in place while it is in
    // use.
    GameManager::SetCommonGameData(&data);
}

ScopedPlayerTimer::~ScopedPlayerTimer() {
    GameManager::SetCommonGameData(saved);
}

ChoiceDisplay::ChoiceDisplay(PlayManager& manager) : manager(&manager) {
    manager.SetScreens(Screens());
}

ChoiceDisplay::~ChoiceDisplay() {
    // Takes the display off the manager before its members go; skipped when the handle no longer
    // leads to a manager.
    if (manager) manager->SetScreens({});
}

bool ChoiceDisplay::Due(double since) const {
    // The bound is inclusive: opened at 2.0 with a delay of 0.5, the answer comes from 2.5 on.
    // Clearing canChoose holds back later answers too.
    return canChoose && Clock::Current().RealTime() - since >= chooseAfter;
}

void ChoiceDisplay::OpenClock(const std::string& symbol) {
    clockSymbols.push_back(symbol);
}

Routine ChoiceDisplay::WaitForPlayerNotifier(const RoundEvent& event) {
    notices.push_back(RoundTexts::Of(event));
    co_return;
}

void ChoiceDisplay::SetMainPlayerName(const Player* player) {
    names.push_back(player ? player->name : "");
}

Routine ChoiceDisplay::DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time, uint32_t) {
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.1f", time);
    infoSymbols.push_back(pawn.uid + " " + symbol + " " + seconds);
    co_await WaitSeconds(time);
}

void ChoiceDisplay::ShowTargets(const Pawn& shooter, const WeaponPlanner::Targets& targets, uint32_t) {
    targetsShown.push_back(shooter.uid);
    // Showing the same shooter again replaces its targets and restarts its delay.
    shownTargets[shooter.uid] = {Clock::Current().RealTime(), targets};
}

const Weapon* ChoiceDisplay::SelectedWeapon(const Pawn& shooter) const {
    const auto shown = shownTargets.find(shooter.uid);
    const auto wanted = weapons.find(shooter.uid);
    if (shown == shownTargets.end() || wanted == weapons.end() || !Due(shown->second.first)) return nullptr;
    // The wanted weapon is looked up among the shown targets, so one that reaches nobody gives
    // null even when the delay is over.
    for (const auto& [target, list] : shown->second.second)
        for (const Weapon* weapon : list)
            if (weapon->name == wanted->second) return weapon;
    return nullptr;
}

void ChoiceDisplay::ClearTargets(const Pawn& shooter) {
    // A shooter without open targets is not noted, so a second clear leaves no trace.
    if (shownTargets.erase(shooter.uid)) targetsCleared.push_back(shooter.uid);
}

void ChoiceDisplay::StartSpawnSelection(const std::vector<Vector>& candidates) {
    spawnOffers.push_back(candidates);
    spawnOpen = true;
    spawnSince = Clock::Current().RealTime();
}

std::optional<SpawnPlanner::SpawnPose> ChoiceDisplay::SelectedSpawn() const {
    if (!spawnOpen || !Due(spawnSince)) return std::nullopt;
    return spawn;
}

void ChoiceDisplay::StartShopping(const std::vector<std::shared_ptr<Equipment>>& items, Player& player, int) {
    shopOffers.push_back(items.size());
    offer = items;
    buyer = &player;
    shopOpen = true;
    shopSince = Clock::Current().RealTime();
}

bool ChoiceDisplay::ShoppingInProgress() const {
    // Closing the window in the same poll makes the purchase happen once. An index outside the
    // offer closes it without buying.
    if (shopOpen && purchase && Due(shopSince)) {
        // The window's confirmation buys the item and closes the window.
        if (*purchase >= 0 && *purchase < static_cast<int>(offer.size()))
            buyer->Shopping(offer[static_cast<size_t>(*purchase)]);
        shopOpen = false;
    }
    return shopOpen;
}

void ChoiceDisplay::ExitShopping() {
    shopOpen = false;
    // Counts calls to this method; a window closed by a purchase is not included.
    ++shopsClosed;
}

void SlotDisplay::PowerDown() {
    std::vector<Instruction*> program;
    for (int i = 0; i < GameManager::settings().maxSlotSize; ++i) {
        // Cards of earlier calls are kept, so programs that still point to them stay valid.
        repairs.push_back(std::make_unique<Instruction_Repair>());
        program.push_back(repairs.back().get());
    }
    DisplayInstructions(program);
}

std::string RobotStates(const Board& board) {
    std::string text;
    for (const Pawn* pawn : board.allPawns()) {
        // Deaths and damage given are not part of the text, so two boards that differ in those
        // alone compare as equal.
        text += pawn->uid + " " + pawn->position.ToString() + " " + pawn->orientation.ToString() + " life " +
                std::to_string(pawn->life) + (pawn->IsAlive() ? " alive" : " out") + " cpt " +
                std::to_string(pawn->NextCptIndex()) + " kills " + std::to_string(pawn->kills) + "\n";
    }
    return text;
}

}  // namespace gs::test
