#include "tests/rounds/RoundFixture.h"

#include "model/GameManager.h"
#include "model/Pawn.h"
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
    if (GameSettings::Get().startLife <= 0) GameSettings::Get().startLife = 9;
    playManager = &runtime.CreateObject("PlayManager").AddComponent<PlayManager>();
    pawns = &runtime.CreateObject("Pawns");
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
        pawn->graphics->Teleport(*pawn);
    }
}

Instruction* RoundFixture::Card(const std::string& name) {
    cards.push_back(Instruction::FromName(name));
    return cards.back().get();
}

PlayManager::Program RoundFixture::Program(
    const std::vector<std::vector<std::pair<std::string, std::string>>>& registers) {
    PlayManager::Program program;
    for (const auto& entries : registers) {
        program.emplace_back();
        for (const auto& [uid, card] : entries) program.back().emplace_back(uid, Card(card));
    }
    return program;
}

RoutineHandle RoundFixture::StartRound(const PlayManager::Program& program, Board& board, int nInstructions) {
    return playManager->StartRoutine(playManager->WaitForMove(program, board, nInstructions, true, false, true, recordPlayer, true));
}

int RoundFixture::RunUntilDone(const RoutineHandle& routine, int limit) {
    int frames = 0;
    while (routine.IsRunning()) {
        if (frames == limit) return -1;
        runtime.Step();
        ++frames;
    }
    return frames;
}

int RoundFixture::RunRound(const PlayManager::Program& program, Board& board, int nInstructions, int limit) {
    return RunUntilDone(StartRound(program, board, nInstructions), limit);
}

std::string RobotStates(const Board& board) {
    std::string text;
    for (const Pawn* pawn : board.allPawns()) {
        text += pawn->uid + " " + pawn->position.ToString() + " " + pawn->orientation.ToString() + " life " +
                std::to_string(pawn->life) + (pawn->IsAlive() ? " alive" : " out") + " cpt " +
                std::to_string(pawn->NextCptIndex()) + " kills " + std::to_string(pawn->kills) + "\n";
    }
    return text;
}

}  // namespace gs::test
