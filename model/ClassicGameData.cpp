#include "model/ClassicGameData.h"

#include <algorithm>
#include <typeinfo>

#include "model/Board.h"
#include "model/InstructionDeck.h"
#include "model/Instructions.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace gs {

// Players.

ClassicGameData::PlayerData::PlayerData(std::string name, std::string uid, int pawnResourceIndex,
                                        int pawnSelfieIndex, Player::Type type, uint32_t color)
    : name(std::move(name)),
      uid(std::move(uid)),
      pawnResourceIndex(pawnResourceIndex),
      type(type),
      pawnSelfieIndex(pawnSelfieIndex) {
    SetColor(color);
}

uint32_t ClassicGameData::PlayerData::Color() const {
    uint32_t packed = 0;
    for (size_t i = 0; i < color.size(); ++i) packed |= (static_cast<uint32_t>(color[i]) & 0xffu) << (8 * i);
    return packed;
}

void ClassicGameData::PlayerData::SetColor(uint32_t packed) {
    for (size_t i = 0; i < color.size(); ++i) color[i] = static_cast<int32_t>((packed >> (8 * i)) & 0xffu);
}

std::string ClassicGameData::PlayerData::ToString() const {
    return "[PlayerData]" + name + ", place=" + std::to_string(placement) +
           ", hand=" + std::to_string(cardsInHandIds.size()) +
           ", reg=" + std::to_string(cardsInRegister.size()) +
           ", lock=" + std::to_string(lockedCardIds.size()) +
           ", cache=" + std::to_string(cardsInCacheIds.size());
}

std::vector<Instruction*> ClassicGameData::PlayerData::CardsFromIds(
    InstructionDeck& deck, const std::vector<int64_t>& ids,
    std::vector<std::unique_ptr<Instruction>>& madeCards) {
    std::vector<Instruction*> cards;
    cards.reserve(ids.size());
    for (int64_t id : ids) {
        if (id == Instruction::dummyId) {
            madeCards.push_back(std::make_unique<Instruction_Dummy>());
            cards.push_back(madeCards.back().get());
            continue;
        }
        for (Instruction* card : deck.GetItems_RefFromIds({id})) cards.push_back(card);
    }
    return cards;
}

const serial::ClassSchema<ClassicGameData::PlayerData>& ClassicGameData::PlayerData::Schema() {
    static const auto schema = serial::ClassSchema<PlayerData>("ClassicGameData+PlayerData")
                                   .Add("name", &PlayerData::name)
                                   .Add("uid", &PlayerData::uid)
                                   .Add("pawnResourceIndex", &PlayerData::pawnResourceIndex)
                                   .Add("type", &PlayerData::type)
                                   .Add("color", &PlayerData::color)
                                   .Add("equipment", &PlayerData::equipment)
                                   .Add("lockedCardIds", &PlayerData::lockedCardIds)
                                   .Add("cardsInRegister", &PlayerData::cardsInRegister)
                                   .Add("cardsInCacheIds", &PlayerData::cardsInCacheIds)
                                   .Add("cardsInHandIds", &PlayerData::cardsInHandIds)
                                   .Add("placementHistory", &PlayerData::placementHistory)
                                   .Add("placement", &PlayerData::placement)
                                   .Add("pawnSelfieIndex", &PlayerData::pawnSelfieIndex, serial::Optional)
                                   .AfterRead([](PlayerData& player, const serial::MemberPresence&) {
                                       serial::DropNullItems(player.equipment, "a player's equipment");
                                   });
    return schema;
}

// Scenery.

ClassicGameData::DebrisData::DebrisData(const SceneObject& object)
    : name(object.Name()), isActive(object.ActiveSelf()) {
    const glm::vec3 position = object.Position();
    const glm::quat rotation = object.Rotation();
    pos_x = position.x;
    pos_y = position.y;
    pos_z = position.z;
    rot_x = rotation.x;
    rot_y = rotation.y;
    rot_z = rotation.z;
    rot_w = rotation.w;
}

const serial::ClassSchema<ClassicGameData::DebrisData>& ClassicGameData::DebrisData::Schema() {
    static const auto schema = serial::ClassSchema<DebrisData>("ClassicGameData+DebrisData")
                                   .Add("name", &DebrisData::name)
                                   .Add("isActive", &DebrisData::isActive)
                                   .Add("pos_x", &DebrisData::pos_x)
                                   .Add("pos_y", &DebrisData::pos_y)
                                   .Add("pos_z", &DebrisData::pos_z)
                                   .Add("rot_x", &DebrisData::rot_x)
                                   .Add("rot_y", &DebrisData::rot_y)
                                   .Add("rot_z", &DebrisData::rot_z)
                                   .Add("rot_w", &DebrisData::rot_w);
    return schema;
}

// Board.

const serial::ClassSchema<ClassicGameData::BoardData>& ClassicGameData::BoardData::Schema() {
    static const auto schema = serial::ClassSchema<BoardData>("ClassicGameData+BoardData")
                                   .Add("antennaPosition", &BoardData::antennaPosition)
                                   .Add("startPositions", &BoardData::startPositions)
                                   .Add("checkpointPositions", &BoardData::checkpointPositions)
                                   .Add("boosters", &BoardData::boosters);
    return schema;
}

// The record.

ClassicGameData::ClassicGameData() : BinaryFile(kFileName, kFileVersion) {}

void ClassicGameData::CaptureConsumables(const Board& board) {
    std::vector<int> codes;
    std::vector<Vector> positions;
    for (int x = 0; x < board.GetTileSizeX(); ++x) {
        for (int z = 0; z < board.GetTileSizeZ(); ++z) {
            const Vector position(x, z);
            const Consumable* item = board.GetConsumable(position);
            if (!item) continue;
            const std::type_info* kinds[] = {&typeid(Consumable_Mine), &typeid(Consumable_Cogs),
                                             &typeid(Consumable_Toolkit)};
            int code = -1;
            for (size_t k = 0; k < std::size(kinds); ++k)
                if (*kinds[k] == typeid(*item)) code = static_cast<int>(k);
            if (code < 0) {
                Log::Warning("ClassicGameData: the consumable " + item->name + " on " + position.ToString() +
                             " cannot be saved");
                continue;
            }
            codes.push_back(code);
            positions.push_back(position);
        }
    }
    boardConsumables = std::move(codes);
    boardConsumablePositions = std::move(positions);
}

int ClassicGameData::RestoreConsumables(Board& board) const {
    if (!boardConsumables || !boardConsumablePositions) return 0;
    if (boardConsumables->size() != boardConsumablePositions->size())
        Log::Warning("ClassicGameData: " + std::to_string(boardConsumables->size()) +
                     " saved consumables but " + std::to_string(boardConsumablePositions->size()) +
                     " positions; the unmatched ones are dropped");
    const size_t count = std::min(boardConsumables->size(), boardConsumablePositions->size());
    int laid = 0;
    for (size_t i = 0; i < count; ++i) {
        const int code = (*boardConsumables)[i];
        const Vector position = (*boardConsumablePositions)[i];
        if (code < 0 || code >= static_cast<int>(kConsumableKinds.size())) {
            Log::Warning("ClassicGameData: unknown consumable code " + std::to_string(code) + " on " +
                         position.ToString());
            continue;
        }
        std::shared_ptr<const Consumable> item =
            Consumable::FromName(kConsumableKinds[static_cast<size_t>(code)]);
        if (item && board.SetConsumable(position, std::move(item))) ++laid;
    }
    return laid;
}

const serial::ClassSchema<ClassicGameData>& ClassicGameData::Schema() {
    static const auto schema =
        WithFileMembers(serial::ClassSchema<ClassicGameData>("ClassicGameData")
                            .Add("commonGameData", &ClassicGameData::commonGameData)
                            .Add("difficulty", &ClassicGameData::difficulty)
                            .Add("aiLevel", &ClassicGameData::aiLevel)
                            .Add("playerDataDict", &ClassicGameData::playerDataDict)
                            .Add("pawns", &ClassicGameData::pawns)
                            .Add("boardConsumables", &ClassicGameData::boardConsumables)
                            .Add("boardConsumablePositions", &ClassicGameData::boardConsumablePositions)
                            .Add("round", &ClassicGameData::round)
                            .Add("phase", &ClassicGameData::phase)
                            .Add("playerTimerIsRunning", &ClassicGameData::playerTimerIsRunning)
                            .Add("playerIndex", &ClassicGameData::playerIndex)
                            .Add("debrisData", &ClassicGameData::debrisData)
                            .Add("boardData", &ClassicGameData::boardData));
    return schema;
}

}  // namespace gs
