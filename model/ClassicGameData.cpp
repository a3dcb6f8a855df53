/*
 * Holds a race as a record for a file and judges whether its values fit a given layout and
 * settings. The Schema functions tie field names to members. CaptureConsumables and
 * RestoreConsumables carry the items lying on the board as two parallel lists, and CardsFromIds
 * turns saved ids back into cards. OutOfBounds walks the record with one Bounds object that keeps
 * the first fault, and returns its text, empty when the record passes. RestoreConsumables does not
 * ask OutOfBounds first; it skips the entries it cannot use by itself.
 */
#include "model/ClassicGameData.h"

#include <algorithm>
#include <set>
#include <typeinfo>

#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/InstructionDeck.h"
#include "model/Instructions.h"
#include "model/Settings.h"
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

// Entry i goes to bits 8i to 8i + 7, so 220, 220, 220, 255 packs to 0xffdcdcdc. The mask keeps an
// entry that does not fit a byte from spilling into the next channel: 256 counts as 0.
uint32_t ClassicGameData::PlayerData::Color() const {
    uint32_t packed = 0;
    for (size_t i = 0; i < color.size(); ++i) packed |= (static_cast<uint32_t>(color[i]) & 0xffu) << (8 * i);
    return packed;
}

// The inverse of Color: the lowest byte becomes entry 0, and each entry ends up between 0 and 255.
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

// The result follows the order of the ids, but an id for which the deck gives no card leaves no
// gap, so the result can be shorter than the ids. The cards made here belong to madeCards, which
// must live as long as the returned pointers are used; its growth does not move them.
std::vector<Instruction*> ClassicGameData::PlayerData::CardsFromIds(
    InstructionDeck& deck, const std::vector<int64_t>& ids,
    std::vector<std::unique_ptr<Instruction>>& madeCards) {
    std::vector<Instruction*> cards;
    cards.reserve(ids.size());
    for (int64_t id : ids) {
        // The empty move is made here and not asked of the deck. Each occurrence gets an object of
        // its own, so two empty moves in the registers are two different pointers.
        if (id == Instruction::dummyId) {
            madeCards.push_back(std::make_unique<Instruction_Dummy>());
            cards.push_back(madeCards.back().get());
            continue;
        }
        // Asked for one id at a time, so the order of the ids is kept whatever order the deck
        // would use for a whole list.
        for (Instruction* card : deck.GetItems_RefFromIds({id})) cards.push_back(card);
    }
    return cards;
}

const serial::ClassSchema<ClassicGameData::PlayerData>& ClassicGameData::PlayerData::Schema() {
    // Built on the first call and shared by all later ones. The field names are strings of their
    // own, so renaming a C++ member does not change them.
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
                                       // Runs once the player has been read, so that code using
                                       // the equipment afterwards need not expect null items from
                                       // the record.
                                       serial::DropNullItems(player.equipment, "a player's equipment");
                                   });
    return schema;
}

// Scenery.

ClassicGameData::DebrisData::DebrisData(const SceneObject& object)
    : name(object.Name()), isActive(object.ActiveSelf()) {
    // Position and rotation are split into plain numbers that the schema can list one by one. The
    // quaternion is read by component name, so its storage order does not matter. The object is
    // not kept, and later moves do not show in the record.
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

// Both lists are built aside and stored together at the end, replacing those of an earlier
// capture. A board without consumables leaves two lists that are present but empty, which is not
// the same as having none.
void ClassicGameData::CaptureConsumables(const Board& board) {
    std::vector<int> codes;
    std::vector<Vector> positions;
    for (int x = 0; x < board.GetTileSizeX(); ++x) {
        for (int z = 0; z < board.GetTileSizeZ(); ++z) {
            const Vector position(x, z);
            const Consumable* item = board.GetConsumable(position);
            if (!item) continue;
            // The code saved for an item is its index here: mine 0, cogs 1, toolkit 2.
            // RestoreConsumables uses the code as an index into kConsumableKinds, so both must
            // keep the same order, and a changed order would turn saved items into others.
            const std::type_info* kinds[] = {&typeid(Consumable_Mine), &typeid(Consumable_Cogs),
                                             &typeid(Consumable_Toolkit)};
            int code = -1;
            // typeid compares the exact class of the object, so a class derived from one of the
            // three matches none and keeps the code -1.
            for (size_t k = 0; k < std::size(kinds); ++k)
                if (*kinds[k] == typeid(*item)) code = static_cast<int>(k);
            // Skipped before either list grows, so that entry i of one list still belongs to entry
            // i of the other.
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

// Returns how many items were laid, 0 when either list is absent. Items already on the board are
// not cleared first.
int ClassicGameData::RestoreConsumables(Board& board) const {
    if (!boardConsumables || !boardConsumablePositions) return 0;
    if (boardConsumables->size() != boardConsumablePositions->size())
        Log::Warning("ClassicGameData: " + std::to_string(boardConsumables->size()) +
                     " saved consumables but " + std::to_string(boardConsumablePositions->size()) +
                     " positions; the unmatched ones are dropped");
    // Entries are paired by index: with three codes and two positions, the first two are laid and
    // the third code is dropped.
    const size_t count = std::min(boardConsumables->size(), boardConsumablePositions->size());
    int laid = 0;
    for (size_t i = 0; i < count; ++i) {
        const int code = (*boardConsumables)[i];
        const Vector position = (*boardConsumablePositions)[i];
        // The code comes from the record and must be tested before it is used as an index. An
        // unknown code costs only its own entry.
        if (code < 0 || code >= static_cast<int>(kConsumableKinds.size())) {
            Log::Warning("ClassicGameData: unknown consumable code " + std::to_string(code) + " on " +
                         position.ToString());
            continue;
        }
        std::shared_ptr<const Consumable> item =
            Consumable::FromName(kConsumableKinds[static_cast<size_t>(code)]);
        // Counted only when the kind could be made and the board took it, so the result can be
        // lower than the number of pairs.
        if (item && board.SetConsumable(position, std::move(item))) ++laid;
    }
    return laid;
}

// Bounds.

namespace {

// Judges the values of a record one by one and keeps the first that is out of
// bounds, named by its field. Each check returns whether the value passed.
class Bounds {
public:
    // Keeps references, so the layout and the settings must outlive the object.
    Bounds(const BoardConfig& layout, const Settings& settings) : layout(layout), settings(settings) {}

    // Both ends belong to the range. The values are 64 bits wide so that card ids and plain
    // counters share one check without being cut. A round of 0 against a low end of 1 gives "round
    // 0 is outside 1 to" and the high end.
    bool Range(const std::string& field, int64_t value, int64_t low, int64_t high) {
        if (value >= low && value <= high) return true;
        return Fault(field + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                     std::to_string(high));
    }
    bool Count(const std::string& field, size_t count, size_t most) {
        if (count <= most) return true;
        return Fault(field + " holds " + std::to_string(count) + ", more than " + std::to_string(most));
    }
    // A text of at most `maxBytes` bytes and `maxCharacters` characters, without control characters.
    bool Text(const std::string& field, const std::string& text, size_t maxBytes, size_t maxCharacters) {
        // The size is tested first, so the loop below runs over at most maxBytes bytes however
        // long the text is.
        if (text.size() > maxBytes)
            return Fault(field + " is " + std::to_string(text.size()) + " bytes long");
        size_t characters = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // C0 controls, DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F).
            const bool control =
                byte < 0x20 || byte == 0x7f ||
                (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0);
            if (control) return Fault(field + " holds a control character");
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. An e with
            // an acute accent, C3 A9, is two bytes but one character.
            if ((byte & 0xc0) != 0x80) ++characters;
        }
        if (characters > maxCharacters)
            return Fault(field + " is " + std::to_string(characters) + " characters long");
        return true;
    }
    bool Name(const std::string& field, const std::string& text) {
        // A UTF-8 character takes up to four bytes, so the byte limit is four times the character
        // limit: 10 characters would allow 40 bytes.
        const auto most = static_cast<size_t>(ClassicGameData::kMaxNameCharacters);
        return Text(field, text, most * 4, most);
    }
    bool Uid(const std::string& field, const std::string& text) {
        // Both limits are the same, and a text never has more characters than bytes, so the byte
        // limit decides.
        return Text(field, text, ClassicGameData::kMaxUidBytes, ClassicGameData::kMaxUidBytes);
    }
    bool OtherText(const std::string& field, const std::string& text) {
        return Text(field, text, ClassicGameData::kMaxTextBytes, ClassicGameData::kMaxTextBytes);
    }
    bool Counter(const std::string& field, int value) {
        return Range(field, value, 0, ClassicGameData::kMaxCount);
    }
    // A cell of the board.
    bool Inside(const std::string& field, Vector position) {
        if (position.x >= 0 && position.z >= 0 && position.x < layout.GetTileSizeX() &&
            position.z < layout.GetTileSizeZ())
            return true;
        return Fault(field + " " + std::to_string(position.x) + ", " + std::to_string(position.z) +
                     " is off the board");
    }
    // A cell of the board or at most kBoardMargin tiles beyond its edge.
    bool Near(const std::string& field, Vector position) {
        // With a margin of 2, a board 12 cells wide would accept x from -2 to 13.
        const int margin = ClassicGameData::kBoardMargin;
        if (position.x >= -margin && position.z >= -margin && position.x < layout.GetTileSizeX() + margin &&
            position.z < layout.GetTileSizeZ() + margin)
            return true;
        return Fault(field + " " + std::to_string(position.x) + ", " + std::to_string(position.z) +
                     " is far from the board");
    }
    // One of the four headings.
    bool Heading(const std::string& field, Vector direction) {
        // The comparison is exact: a zero vector, a diagonal or a longer step is refused.
        if (direction == Vector::forward() || direction == Vector::back() || direction == Vector::left() ||
            direction == Vector::right())
            return true;
        return Fault(field + " " + std::to_string(direction.x) + ", " + std::to_string(direction.z) +
                     " is no heading");
    }
    // An item whose values lie within what a fresh item of its kind has.
    bool Item(const std::string& field, const Equipment& item) {
        if (!OtherText(field + ".name", item.name) || !OtherText(field + ".information", item.information))
            return false;
        // A new item of the same class supplies the upper limits, so they follow the class when
        // its values change. A fresh damage of 2 lets 0, 1 and 2 pass and refuses 3.
        const std::unique_ptr<Equipment> fresh = Equipment::FromClassName(Equipment::ClassNameOf(item));
        if (!fresh) return Fault(field + " is of no known kind");
        // The cast of the item picks the kind, and the static casts of the fresh item rely on both
        // having the same class. The range is held to Weapon::infinite rather than to the fresh
        // weapon's range, so a weapon with a longer reach than a new one can still pass.
        if (const auto* weapon = dynamic_cast<const Weapon*>(&item)) {
            const auto& kind = static_cast<const Weapon&>(*fresh);
            return Range(field + ".damage", weapon->damage, 0, kind.damage) &&
                   Range(field + ".range", weapon->range, 0, Weapon::infinite);
        }
        if (const auto* shield = dynamic_cast<const Device_Shield*>(&item))
            return Range(field + ".shieldPoints", shield->shieldPoints, 0,
                         static_cast<const Device_Shield&>(*fresh).shieldPoints);
        if (const auto* anchor = dynamic_cast<const Device_Anchor*>(&item))
            return Range(field + ".shieldPoints", anchor->shieldPoints, 0,
                         static_cast<const Device_Anchor&>(*fresh).shieldPoints);
        if (const auto* consumable = dynamic_cast<const Consumable*>(&item))
            return Range(field + ".damage", consumable->damage, 0,
                         static_cast<const Consumable&>(*fresh).damage);
        return true;
    }
    bool Items(const std::string& field, const std::vector<std::shared_ptr<Equipment>>& items) {
        // Null entries count towards the size but are not judged further.
        if (!Count(field, items.size(), static_cast<size_t>(settings.maxEquipmentInInventory))) return false;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] && !Item(field + "[" + std::to_string(i) + "]", *items[i])) return false;
        return true;
    }
    bool Items(const std::string& field, const PlayerHolster& holster) {
        if (!Count(field, static_cast<size_t>(holster.Count()),
                   static_cast<size_t>(settings.maxEquipmentInInventory)))
            return false;
        for (int i = 0; i < holster.Count(); ++i)
            if (!Item(field + "[" + std::to_string(i) + "]", holster[i])) return false;
        return true;
    }

    // Keeps `why` unless a fault came first; false.
    bool Fault(std::string why) {
        // An empty text stands for no fault, so each message must hold some text. Returning false
        // lets a check report and fail in one statement.
        if (first.empty()) first = std::move(why);
        return false;
    }
    const std::string& fault() const { return first; }

private:
    const BoardConfig& layout;
    const Settings& settings;
    std::string first;
};

// The card lists of one player: each within its size, each card held once,
// a card of the hand, the cache or the locked registers in no other of these,
// and a register card taken from one of them.
bool CardsFit(Bounds& bounds, const std::string& player, const ClassicGameData::PlayerData& entry,
              const Settings& settings) {
    const size_t slots = static_cast<size_t>(settings.maxSlotSize);
    const size_t hand = static_cast<size_t>(settings.LargestHand());
    // Only refers to the player's lists, so the table below copies no ids.
    struct List {
        const char* field;
        const std::vector<int64_t>& ids;
        size_t most;
    };
    // The order matters: the checks below take 0 to 2 as the lists that hold the player's cards
    // and 3 as the registers, and held[l] belongs to lists[l].
    const List lists[] = {{"lockedCardIds", entry.lockedCardIds, slots},
                          {"cardsInCacheIds", entry.cardsInCacheIds, hand},
                          {"cardsInHandIds", entry.cardsInHandIds, hand},
                          {"cardsInRegister", entry.cardsInRegister, slots}};
    std::set<int64_t> held[4];
    for (size_t l = 0; l < std::size(lists); ++l) {
        const std::string field = player + "." + lists[l].field;
        if (!bounds.Count(field, lists[l].ids.size(), lists[l].most)) return false;
        for (int64_t id : lists[l].ids) {
            // Negative ids from dummyId up pass, but they never enter the held sets. They may
            // repeat within a list, stand in several lists, and lie in a register without being in
            // another list.
            if (!bounds.Range(field, id, Instruction::dummyId, InstructionDeck::size - 1)) return false;
            // The empty move and the repair card are made anew for each entry.
            if (id >= 0 && !held[l].insert(id).second)
                return bounds.Fault(field + " holds card " + std::to_string(id) + " twice");
        }
    }
    // Locked, cache and hand: disjoint.
    for (size_t a = 0; a < 3; ++a)
        for (size_t b = a + 1; b < 3; ++b)
            for (int64_t id : held[a])
                if (held[b].count(id))
                    return bounds.Fault(player + "." + lists[a].field + " and " + lists[b].field +
                                        " both hold card " + std::to_string(id));
    // A card in a register stays listed where it came from. With 4 and 7 in the hand and 9 in the
    // cache, registers holding 4 and 9 pass, while registers holding 4 and 12 fail because of 12.
    for (int64_t id : held[3])
        if (!held[0].count(id) && !held[1].count(id) && !held[2].count(id))
            return bounds.Fault(player + ".cardsInRegister holds card " + std::to_string(id) +
                                " that the player does not hold");
    return true;
}

}  // namespace

std::string ClassicGameData::OutOfBounds(const BoardConfig& layout, const Settings& settings) const {
    Bounds bounds(layout, settings);
    // Used below to limit the visited shops: a robot cannot have visited more shops than the board
    // has cells.
    const size_t tiles =
        static_cast<size_t>(layout.GetTileSizeX()) * static_cast<size_t>(layout.GetTileSizeZ());

    if (!bounds.Range("round", round, 1, kMaxCount)) return bounds.fault();

    // Keys first: the fields below are named by them.
    size_t players = 0;
    // The number of players also sets the highest robot index further down; it stays 0 when the
    // record has no players. A bad key is reported by its place in the dictionary, so its text
    // does not get into the message.
    if (playerDataDict) {
        players = playerDataDict->size();
        size_t i = 0;
        for (const auto& [uid, entry] : *playerDataDict)
            if (!bounds.Uid("playerDataDict[" + std::to_string(i++) + "] key", uid)) return bounds.fault();
    }
    if (pawns) {
        size_t i = 0;
        for (const auto& [uid, pawn] : *pawns)
            if (!bounds.Uid("pawns[" + std::to_string(i++) + "] key", uid)) return bounds.fault();
    }

    if (playerDataDict)
        for (const auto& [uid, entry] : *playerDataDict) {
            const std::string field = "playerDataDict[" + uid + "]";
            if (!bounds.Name(field + ".name", entry.name) || !bounds.Uid(field + ".uid", entry.uid) ||
                !bounds.Items(field + ".equipment", entry.equipment) ||
                !CardsFit(bounds, field, entry, settings))
                return bounds.fault();
        }

    if (pawns)
        for (const auto& [uid, pawn] : *pawns) {
            const std::string field = "pawns[" + uid + "]";
            // The highest index among the robots: 3 for four players, and 0 when there are none,
            // where a plain subtraction would give -1. It limits the frozen index and the arrival
            // orders, since CheckPointResolution gives four robots the orders 0 to 3 at a
            // checkpoint.
            const auto lastRobot = static_cast<int64_t>(std::max<size_t>(players, 1)) - 1;
            // The chain stops at the first failure. A negative start life is raised to 0 so that
            // the range is not empty. The indices may be -1, which passes as a value below every
            // real index. Positions may lie a little beyond the edge, unlike the trail cells
            // below, and the previous position is judged only when there is one.
            if (!bounds.Name(field + ".name", pawn.name) || !bounds.Uid(field + ".uid", pawn.uid) ||
                !bounds.Range(field + ".life", pawn.life, 0, std::max(settings.startLife, 0)) ||
                !bounds.Counter(field + ".damageTaken", pawn.damageTaken) ||
                !bounds.Counter(field + ".damageGiven", pawn.damageGiven) ||
                !bounds.Counter(field + ".traversedTiles", pawn.traversedTiles) ||
                !bounds.Counter(field + ".kills", pawn.kills) ||
                !bounds.Counter(field + ".deaths", pawn.deaths) ||
                !bounds.Counter(field + ".timeUsed", pawn.timeUsed) ||
                !bounds.Range(field + ".destroyedIndex", pawn.destroyedIndex, -1, kMaxCount) ||
                !bounds.Range(field + ".frozenIndex", pawn.frozenIndex, -1, lastRobot) ||
                !bounds.Range(field + ".inShoopingQueue", pawn.inShoopingQueue, 0, 1) ||
                !bounds.Near(field + ".position", pawn.position) ||
                (pawn.previousPosition &&
                 !bounds.Near(field + ".previousPosition", *pawn.previousPosition)) ||
                !bounds.Near(field + ".startPosition", pawn.startPosition) ||
                !bounds.Near(field + ".homePosition", pawn.homePosition) ||
                !bounds.Heading(field + ".orientation", pawn.orientation) ||
                !bounds.Heading(field + ".startOrientation", pawn.startOrientation) ||
                !bounds.Heading(field + ".homeOrientation", pawn.homeOrientation) ||
                !bounds.Items(field + ".holster", pawn.holster) ||
                !bounds.Count(field + ".visitedShops", pawn.visitedShops.size(), tiles))
                return bounds.fault();
            // Arrival orders at a checkpoint count the robots that were there before.
            for (int order : pawn.visitedCheckpoints)
                if (!bounds.Range(field + ".visitedCheckpoints", order, 0, lastRobot)) return bounds.fault();
            if (pawn.positionTrail) {
                // The length is tested before the cells are walked. Each cell must lie on the
                // board itself, without the margin allowed for the robot's positions.
                const std::string trail = field + ".positionTrail";
                if (!bounds.Count(trail, pawn.positionTrail->size(), Pawn::kMaxTrail)) return bounds.fault();
                for (Vector cell : *pawn.positionTrail)
                    if (!bounds.Inside(trail, cell)) return bounds.fault();
            }
        }

    // The owner of a boost is held to the same limits as the name and uid of a player.
    if (boardData)
        for (const BoostAddOn& boost : boardData->boosters)
            if (!bounds.Name("boardData.boosters.ownerName", boost.ownerName) ||
                !bounds.Uid("boardData.boosters.ownerUid", boost.ownerUid))
                return bounds.fault();
    // Reached only when no check has failed, so the text is empty here.
    return bounds.fault();
}

const serial::ClassSchema<ClassicGameData>& ClassicGameData::Schema() {
    // The consumable codes and their positions are two separate members, and nothing here ties
    // their lengths together. RestoreConsumables therefore pairs them itself.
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
