/*
 * Translates game records to and from cloud documents and keeps the link to the cloud database
 * alive. Outgoing records become maps through ToFields; incoming values pass through Read, which
 * checks presence, type and range of the fields it uses and reports the first failure as text. The
 * connection runs through dependency check, sign-in and presence, in that order, each step started
 * by the answer to the one before. Failed writes wait in `held`, and Update must be called
 * regularly to pump the database and retry them. Callbacks hold only a weak reference to the
 * component, so answers arriving after OnDestroy are dropped.
 */
#include "online/FirebaseManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// Returns a pointer into `value`, valid only as long as that value lives, or null with `error`
// filled. The Read methods test it first in an || chain, so the later field readers never
// dereference a null map.
const CloudMap* RequireMap(const CloudValue& value, std::string& error) {
    const CloudMap* map = value.AsMap();
    if (!map) error = std::string("a ") + CloudValue::TypeName(value.GetType()) + " where a map belongs";
    return map;
}

// Only an absent key fails here. A field that is present but null is returned like any other, and
// the caller decides whether null is acceptable.
const CloudValue* RequireField(const CloudMap& fields, const char* key, std::string& error) {
    auto it = fields.find(key);
    if (it == fields.end()) {
        error = std::string("no field ") + key;
        return nullptr;
    }
    return &it->second;
}

// The result is false in every case, so a reader can report a mismatch and fail in a single return
// statement.
bool WrongType(const char* key, const CloudValue& value, const char* wanted, std::string& error) {
    error = std::string(key) + " is a " + CloudValue::TypeName(value.GetType()) + ", not " + wanted;
    return false;
}

// A text field holding a bounded name; null is allowed when `nullable`.
bool ReadName(const CloudMap& fields, const char* key, bool identifier, bool nullable,
              std::optional<std::string>& out, std::string& error) {
    const CloudValue* value = RequireField(fields, key, error);
    if (!value) return false;
    // Null is a value of its own here: it clears `out` and succeeds. Where null is not allowed it
    // falls through to the text check below.
    if (value->IsNull() && nullable) {
        out.reset();
        return true;
    }
    const std::string* text = value->AsText();
    if (!text) return WrongType(key, *value, nullable ? "a text or null" : "a text", error);
    if (!FirebaseManager::IsUsableName(*text, identifier)) {
        // The message gives the byte count and leaves out the text, which may be overlong or hold
        // control characters.
        error = std::string(key) + " is not a usable name (" + std::to_string(text->size()) + " bytes)";
        return false;
    }
    out = *text;
    return true;
}

// A list field of card or kind names.
bool ReadNameList(const CloudMap& fields, const char* key, std::vector<std::string>& out,
                  std::string& error) {
    const CloudValue* value = RequireField(fields, key, error);
    if (!value) return false;
    const CloudList* list = value->AsList();
    if (!list) return WrongType(key, *value, "a list", error);
    // The length is checked before any entry is looked at or copied, so an oversized list costs no
    // more than this comparison.
    if (list->size() > FirebaseManager::maxListEntries) {
        error = std::string(key) + " holds " + std::to_string(list->size()) + " entries";
        return false;
    }
    // On a later failure `out` keeps the entries read so far. The callers discard the whole record
    // in that case, so a partial list does not get out.
    out.clear();
    for (const CloudValue& item : *list) {
        const std::string* text = item.AsText();
        if (!text) return WrongType(key, item, "a list of texts", error);
        if (!FirebaseManager::IsUsableName(*text, true)) {
            error = std::string(key) + " holds an unusable name";
            return false;
        }
        out.push_back(*text);
    }
    return true;
}

// Reads an integer within maxCoordinate on either side of zero. The comparison is made on the
// 64-bit value before the cast; after it, a huge number could have wrapped into the valid range.
bool ReadCoordinate(const CloudMap& fields, const char* key, int& out, std::string& error) {
    const CloudValue* value = RequireField(fields, key, error);
    if (!value) return false;
    const int64_t* number = value->AsInteger();
    if (!number) return WrongType(key, *value, "an integer", error);
    if (*number < -FirebaseManager::maxCoordinate || *number > FirebaseManager::maxCoordinate) {
        error = std::string(key) + " is out of range: " + std::to_string(*number);
        return false;
    }
    out = static_cast<int>(*number);
    return true;
}

// Both bounds are inclusive, which is why an index below maxPlayers is read with maxPlayers - 1 as
// its upper bound. As with coordinates, the range test comes before the narrowing cast.
bool ReadBounded(const CloudMap& fields, const char* key, int low, int high, int& out, std::string& error) {
    const CloudValue* value = RequireField(fields, key, error);
    if (!value) return false;
    const int64_t* number = value->AsInteger();
    if (!number) return WrongType(key, *value, "an integer", error);
    if (*number < low || *number > high) {
        error = std::string(key) + " is out of range: " + std::to_string(*number);
        return false;
    }
    out = static_cast<int>(*number);
    return true;
}

// A text field holding a player id.
bool ReadId(const CloudMap& fields, const char* key, std::string& out, std::string& error) {
    const CloudValue* value = RequireField(fields, key, error);
    if (!value) return false;
    const std::string* text = value->AsText();
    if (!text) return WrongType(key, *value, "a text", error);
    // The id itself stays out of the error text, because at this point it may contain control
    // characters.
    if (!FirebaseManager::IsUsableId(*text)) {
        error = std::string(key) + " is not a usable id";
        return false;
    }
    out = *text;
    return true;
}

// A required name for a plain string field. It goes through ReadName with null forbidden, so
// success means that `text` holds a value and the dereference below is valid.
bool ReadText(const CloudMap& fields, const char* key, bool identifier, std::string& out,
              std::string& error) {
    std::optional<std::string> text;
    if (!ReadName(fields, key, identifier, false, text, error)) return false;
    out = std::move(*text);
    return true;
}

// A list field of at most `most` records of kind T.
template <class T>
bool ReadRecordList(const CloudMap& fields, const char* key, size_t most, std::vector<T>& out,
                    std::string& error) {
    const CloudValue* value = RequireField(fields, key, error);
    if (!value) return false;
    const CloudList* list = value->AsList();
    if (!list) return WrongType(key, *value, "a list", error);
    if (list->size() > most) {
        error = std::string(key) + " holds " + std::to_string(list->size()) + " entries";
        return false;
    }
    out.clear();
    for (const CloudValue& item : *list) {
        // T must offer a static Read that returns an empty optional and fills `error` on failure.
        // One bad entry rejects the whole list.
        std::optional<T> record = T::Read(item, error);
        if (!record) {
            // The list name is put in front of the inner message, so a negative colour index reads
            // "players: colorIndex is out of range: -1".
            error = std::string(key) + ": " + error;
            return false;
        }
        out.push_back(std::move(*record));
    }
    return true;
}

// The counterpart of ReadRecordList: one map for each record, in the same order. Order matters to
// readers that match entries by index.
template <class T>
CloudValue RecordList(const std::vector<T>& records) {
    CloudList list;
    list.reserve(records.size());
    for (const T& record : records) list.emplace_back(record.ToFields());
    return list;
}

CloudValue NameList(const std::vector<std::string>& names) {
    CloudList list;
    list.reserve(names.size());
    for (const std::string& name : names) list.emplace_back(name);
    return list;
}

// An absent text is written as an explicit null. Leaving the key out would not do, since
// RequireField rejects a record that lacks it.
CloudValue OptionalText(const std::optional<std::string>& text) {
    return text ? CloudValue(*text) : CloudValue();
}

}  // namespace

// ---- Records -----------------------------------------------------------------

CloudMap FirebaseManager::PlaneVector::ToFields() const {
    return {{"x", x}, {"z", z}};
}

std::optional<FirebaseManager::PlaneVector> FirebaseManager::PlaneVector::Read(const CloudValue& value,
                                                                               std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    PlaneVector v;
    // The first failure ends the chain, so `error` names x when both coordinates are bad.
    if (!fields || !ReadCoordinate(*fields, "x", v.x, error) || !ReadCoordinate(*fields, "z", v.z, error))
        return std::nullopt;
    return v;
}

// Stores a marker in place of a concrete time; the time itself comes from the server when the
// record is written. Returning the record lets the call be chained into the write.
FirebaseManager::BaseData& FirebaseManager::BaseData::InitServerTimestamp() {
    serverTime = CloudValue::ServerTimestamp();
    return *this;
}

// A record whose server time is null yields a default time stamp, so callers get a value to
// compare without testing for null first.
CloudTimestamp FirebaseManager::BaseData::serverTimestamp() const {
    const CloudTimestamp* time = serverTime.AsTimestamp();
    return time ? *time : CloudTimestamp{};
}

// Each record with time fields calls this before adding its own entries. Assigning replaces a time
// that is already in the map, whereas the emplace calls used for the other fields would keep the
// old entry.
void FirebaseManager::BaseData::WriteBase(CloudMap& fields) const {
    fields.insert_or_assign("clientTime", clientTime);
    fields.insert_or_assign("serverTime", serverTime);
}

bool FirebaseManager::BaseData::ReadBase(const CloudMap& fields, std::string& error) {
    const CloudValue* client = RequireField(fields, "clientTime", error);
    if (!client) return false;
    const CloudTimestamp* clientStamp = client->AsTimestamp();
    // The client time is mandatory: unlike the server time, it may be neither missing nor null.
    if (!clientStamp || !clientStamp->IsValid())
        return WrongType("clientTime", *client, "a time stamp", error);
    clientTime = *clientStamp;
    // A missing server time reads as null: such a record is never fresh.
    serverTime = CloudValue();
    if (auto it = fields.find("serverTime"); it != fields.end()) {
        const CloudTimestamp* stamp = it->second.AsTimestamp();
        // Null passes, and anything else must be a valid time stamp. The error is raised before
        // serverTime is assigned, so the field stays null on failure.
        if (!it->second.IsNull() && !(stamp && stamp->IsValid()))
            return WrongType("serverTime", it->second, "a time stamp or null", error);
        serverTime = it->second;
    }
    return true;
}

CloudMap FirebaseManager::PlayerTime::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    return fields;
}

std::optional<FirebaseManager::PlayerTime> FirebaseManager::PlayerTime::Read(const CloudValue& value,
                                                                             std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    PlayerTime record;
    if (!fields || !record.ReadBase(*fields, error)) return std::nullopt;
    return record;
}

CloudMap FirebaseManager::PlayerInfo::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    // Name and status are both written even when absent, as null, matching the nullable reads in
    // PlayerInfo::Read.
    fields.emplace("name", OptionalText(name));
    fields.emplace("status", OptionalText(status));
    return fields;
}

std::optional<FirebaseManager::PlayerInfo> FirebaseManager::PlayerInfo::Read(const CloudValue& value,
                                                                             std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    PlayerInfo record;
    if (!fields || !record.ReadBase(*fields, error) ||
        !ReadName(*fields, "name", false, true, record.name, error) ||
        !ReadName(*fields, "status", false, true, record.status, error))
        return std::nullopt;
    return record;
}

CloudMap FirebaseManager::LobbyData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("serverId", serverId);
    fields.emplace("nPlayers", nPlayers);
    fields.emplace("gameKey", gameKey);
    return fields;
}

std::optional<FirebaseManager::LobbyData> FirebaseManager::LobbyData::Read(const CloudValue& value,
                                                                           std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    LobbyData record;
    // The base fields are read first and each reader runs only if the ones before it succeeded, so
    // `error` describes the first problem and is not overwritten by a later one.
    if (!fields || !record.ReadBase(*fields, error) || !ReadId(*fields, "serverId", record.serverId, error) ||
        !ReadBounded(*fields, "nPlayers", 1, maxPlayers, record.nPlayers, error) ||
        !ReadId(*fields, "gameKey", record.gameKey, error))
        return std::nullopt;
    return record;
}

CloudMap FirebaseManager::SelectionData::ToFields() const {
    // No time fields are written here, because a selection travels inside a registration or a
    // player entry and has no stamps of its own.
    return {{"name", name}, {"id", id}, {"pawnIndex", pawnIndex}};
}

std::optional<FirebaseManager::SelectionData> FirebaseManager::SelectionData::Read(const CloudValue& value,
                                                                                   std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    SelectionData record;
    if (!fields || !ReadText(*fields, "name", false, record.name, error) ||
        !ReadId(*fields, "id", record.id, error) ||
        !ReadBounded(*fields, "pawnIndex", 0, maxPawnIndex, record.pawnIndex, error))
        return std::nullopt;
    return record;
}

CloudMap FirebaseManager::RegistrationData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("playerSelection", playerSelection.ToFields());
    return fields;
}

std::optional<FirebaseManager::RegistrationData> FirebaseManager::RegistrationData::Read(
    const CloudValue& value, std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    RegistrationData record;
    if (!fields || !record.ReadBase(*fields, error)) return std::nullopt;
    const CloudValue* selection = RequireField(*fields, "playerSelection", error);
    // If the field is missing, the message from RequireField stands; if it is malformed, the one
    // from SelectionData::Read does. Either way the empty optional ends the read.
    std::optional<SelectionData> read = selection ? SelectionData::Read(*selection, error) : std::nullopt;
    if (!read) return std::nullopt;
    record.playerSelection = std::move(*read);
    return record;
}

CloudMap FirebaseManager::PlayerData::ToFields() const {
    return {{"colorIndex", colorIndex}, {"playerSelection", playerSelection.ToFields()}};
}

std::optional<FirebaseManager::PlayerData> FirebaseManager::PlayerData::Read(const CloudValue& value,
                                                                             std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    PlayerData record;
    // Colour indexes run from 0 to maxPlayers - 1. Two players with the same index are not
    // rejected here or in StartMatchData::Read.
    if (!fields || !ReadBounded(*fields, "colorIndex", 0, maxPlayers - 1, record.colorIndex, error))
        return std::nullopt;
    const CloudValue* selection = RequireField(*fields, "playerSelection", error);
    std::optional<SelectionData> read = selection ? SelectionData::Read(*selection, error) : std::nullopt;
    if (!read) return std::nullopt;
    record.playerSelection = std::move(*read);
    return record;
}

CloudMap FirebaseManager::StartMatchData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("serverId", serverId);
    fields.emplace("startPositions", RecordList(startPositions));
    fields.emplace("checkpointPositions", RecordList(checkpointPositions));
    fields.emplace("antennaPosition", antennaPosition.ToFields());
    fields.emplace("boardConfig", boardConfig);
    fields.emplace("players", RecordList(players));
    return fields;
}

// Reads the parts one by one and then checks them against each other, because fields that are
// valid alone can still describe a match that cannot start. Both lists of positions share the
// general entry limit, while the players are limited to maxPlayers.
std::optional<FirebaseManager::StartMatchData> FirebaseManager::StartMatchData::Read(const CloudValue& value,
                                                                                     std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    StartMatchData record;
    if (!fields || !record.ReadBase(*fields, error) || !ReadId(*fields, "serverId", record.serverId, error) ||
        !ReadRecordList(*fields, "startPositions", maxListEntries, record.startPositions, error) ||
        !ReadRecordList(*fields, "checkpointPositions", maxListEntries, record.checkpointPositions, error) ||
        !ReadText(*fields, "boardConfig", true, record.boardConfig, error) ||
        !ReadRecordList(*fields, "players", static_cast<size_t>(maxPlayers), record.players, error))
        return std::nullopt;
    const CloudValue* antenna = RequireField(*fields, "antennaPosition", error);
    std::optional<PlaneVector> cell = antenna ? PlaneVector::Read(*antenna, error) : std::nullopt;
    if (!cell) return std::nullopt;
    record.antennaPosition = *cell;
    // There must be at least one player and a start cell for each; spare cells are fine. Two
    // players with one cell are refused with "2 players for 1 start cells".
    if (record.players.empty() || record.startPositions.size() < record.players.size()) {
        error = std::to_string(record.players.size()) + " players for " +
                std::to_string(record.startPositions.size()) + " start cells";
        return std::nullopt;
    }
    // Each player is compared with those before it, so every pair is tested once: three players
    // take three comparisons. The quadratic cost stays small because the list was limited to
    // maxPlayers above.
    for (size_t i = 0; i < record.players.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (record.players[i].playerSelection.id == record.players[j].playerSelection.id) {
                error = "the player id " + record.players[i].playerSelection.id + " repeats";
                return std::nullopt;
            }
    return record;
}

CloudMap FirebaseManager::ActionData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("consumables", NameList(consumables));
    return fields;
}

std::optional<FirebaseManager::ActionData> FirebaseManager::ActionData::Read(const CloudValue& value,
                                                                             std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    ActionData record;
    // An empty list is accepted, so a player who uses no consumables still sends a valid record.
    if (!fields || !record.ReadBase(*fields, error) ||
        !ReadNameList(*fields, "consumables", record.consumables, error))
        return std::nullopt;
    return record;
}

CloudMap FirebaseManager::InstructionData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("instructions", NameList(instructions));
    return fields;
}

std::optional<FirebaseManager::InstructionData> FirebaseManager::InstructionData::Read(
    const CloudValue& value, std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    InstructionData record;
    // The entries are checked for form only. Whether a name belongs to an existing card, or how
    // many there should be, is left to the user of the record.
    if (!fields || !record.ReadBase(*fields, error) ||
        !ReadNameList(*fields, "instructions", record.instructions, error))
        return std::nullopt;
    return record;
}

CloudMap FirebaseManager::ShootingData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("weapon", weapon);
    return fields;
}

std::optional<FirebaseManager::ShootingData> FirebaseManager::ShootingData::Read(const CloudValue& value,
                                                                                 std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    ShootingData record;
    // ReadName fills an optional, while the record keeps a plain string. Null is forbidden, so the
    // optional is set once the chain has succeeded.
    std::optional<std::string> weapon;
    if (!fields || !record.ReadBase(*fields, error) ||
        !ReadName(*fields, "weapon", false, false, weapon, error))
        return std::nullopt;
    record.weapon = std::move(*weapon);
    return record;
}

CloudMap FirebaseManager::ShoppingData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("item", OptionalText(item));
    return fields;
}

std::optional<FirebaseManager::ShoppingData> FirebaseManager::ShoppingData::Read(const CloudValue& value,
                                                                                 std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    ShoppingData record;
    // The item follows the stricter identifier rule but may be null, which leaves record.item
    // empty.
    if (!fields || !record.ReadBase(*fields, error) ||
        !ReadName(*fields, "item", true, true, record.item, error))
        return std::nullopt;
    return record;
}

CloudMap FirebaseManager::FireStoreRespawnData::ToFields() const {
    CloudMap fields;
    WriteBase(fields);
    fields.emplace("position", position.ToFields());
    fields.emplace("direction", direction.ToFields());
    return fields;
}

// Besides both vectors being readable, the direction must be one of the four unit headings. The
// position is held to the coordinate range only; whether it lies on a board is not known here.
std::optional<FirebaseManager::FireStoreRespawnData> FirebaseManager::FireStoreRespawnData::Read(
    const CloudValue& value, std::string& error) {
    const CloudMap* fields = RequireMap(value, error);
    FireStoreRespawnData record;
    if (!fields || !record.ReadBase(*fields, error)) return std::nullopt;
    const CloudValue* position = RequireField(*fields, "position", error);
    // The second lookup is skipped when the first fails, so a record lacking both fields is
    // reported for `position`. A non-null `direction` therefore implies a non-null `position`,
    // which the dereference below depends on.
    const CloudValue* direction = position ? RequireField(*fields, "direction", error) : nullptr;
    if (!direction) return std::nullopt;
    auto tile = PlaneVector::Read(*position, error);
    auto facing = tile ? PlaneVector::Read(*direction, error) : std::nullopt;
    if (!facing) return std::nullopt;
    // Sums the absolute components: (0, -1) gives 1 and passes, while (0, 0) gives 0 and (1, 1)
    // gives 2, and both are rejected.
    if ((facing->x < 0 ? -facing->x : facing->x) + (facing->z < 0 ? -facing->z : facing->z) != 1) {
        error = "direction is not a unit grid vector";
        return std::nullopt;
    }
    record.position = *tile;
    record.direction = *facing;
    return record;
}

// ---- The component -------------------------------------------------------------

bool FirebaseManager::IsUsableId(std::string_view text) {
    // The limit counts bytes, not characters, so a text with multi-byte UTF-8 characters reaches
    // it sooner.
    if (text.empty() || text.size() > maxIdLength) return false;
    // Reading the bytes as unsigned keeps those from 0x80 upwards above the control range. With a
    // signed char they would be negative and every non-ASCII id would fail the test.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// With `identifier` set only ASCII letters, digits and the underscore pass, so "Twin_Laser" is
// usable and "Twin Laser" is not. Otherwise the text may hold anything but control characters,
// including UTF-8 letters. Empty and overlong names fail in both modes.
bool FirebaseManager::IsUsableName(std::string_view text, bool identifier) {
    if (text.empty() || text.size() > maxNameLength) return false;
    for (unsigned char c : text) {
        if (identifier) {
            const bool ok =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            if (!ok) return false;
        } else if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Changes to another store, or to none, and returns the connection state to its start. Listeners
// and presence are stopped first because their ids belong to the old store, which is reached
// through `database` until it is replaced.
void FirebaseManager::UseDatabase(std::shared_ptr<CloudDatabase> store) {
    UnSubscribeAll();
    StopPresence();
    // Finish removes entries from `held`, so the loop walks a copy. Each write still held reports
    // failure to its completion and is not carried over to the new store.
    for (const std::shared_ptr<HeldWrite>& write : std::vector<std::shared_ptr<HeldWrite>>(held))
        Finish(write, false);
    held.clear();
    database = std::move(store);
    signedIn = false;
    firebaseReady = false;
    hasCloudConnection = false;
    pendingFirebaseSetup = false;
}

// The store is exchanged before setup starts, because UseDatabase clears pendingFirebaseSetup,
// which the other overload sets.
void FirebaseManager::InitFirebase(std::string id, std::shared_ptr<CloudDatabase> store) {
    UseDatabase(std::move(store));
    InitFirebase(std::move(id));
}

// Starts the chain of dependency check, optional repair and sign-in. It returns before the chain
// is through; pendingFirebaseSetup stays set until sign-in has answered or the repair has failed.
void FirebaseManager::InitFirebase(std::string id) {
    playerId = std::move(id);
    Log::Info("Firebase: Checking dependencies");
    if (!database) {
        Log::Error("Firebase: Could not resolve all dependencies: no cloud database");
        return;
    }
    pendingFirebaseSetup = true;
    // The weak reference lets an answer find out whether the component still exists. Capturing
    // `this` instead would leave a dangling pointer if the answer came after destruction.
    std::weak_ptr<FirebaseManager*> alive = self;
    database->CheckDependencies([alive](CloudDependencyStatus status, const std::string& detail) {
        auto owner = alive.lock();
        if (!owner) return;
        FirebaseManager& manager = **owner;
        if (status == CloudDependencyStatus::AVAILABLE) {
            Log::Info("Firebase: Dependencies ready");
            manager.SignIn();
            return;
        }
        Log::Info("Firebase: Trying to fix dependencies");
        // The first status and its detail are captured as well, so that a failed repair can be
        // logged together with the problem that led to it.
        manager.database->FixDependencies([alive, status, detail](bool fixed, const std::string& why) {
            auto owner = alive.lock();
            if (!owner) return;
            FirebaseManager& manager = **owner;
            if (fixed) {
                Log::Info("Firebase: Dependencies fixed");
                manager.SignIn();
                return;
            }
            manager.pendingFirebaseSetup = false;
            // The status value is used as the index, so these names must stay in the order of the
            // CloudDependencyStatus enumerators.
            static const char* const names[] = {"Available", "UnavailableMissing", "UnavailableOutdated",
                                                "UnavailableOther"};
            Log::Error(std::string("Firebase: Could not resolve all dependencies: ") +
                       names[static_cast<int>(status)] + " (" + detail + "; " + why + ")");
        });
    });
}

// Needs a database, which InitFirebase has checked before the chain begins. Any answer ends the
// pending setup, but only success starts the presence listener and marks the component ready; a
// cancelled or failed sign-in is logged and not repeated here.
void FirebaseManager::SignIn() {
    std::weak_ptr<FirebaseManager*> alive = self;
    database->SignIn(user, pword, [alive](const CloudSignInResult& result) {
        auto owner = alive.lock();
        if (!owner) return;
        FirebaseManager& manager = **owner;
        manager.pendingFirebaseSetup = false;
        switch (result.outcome) {
            case CloudSignInResult::Outcome::CANCELLED:
                Log::Warning("Firebase: SignInWithEmailAndPasswordAsync canceled.");
                return;
            case CloudSignInResult::Outcome::FAILED:
                Log::Warning("Firebase: SignInWithEmailAndPasswordAsync error: " + result.error);
                if (!result.innerError.empty()) Log::Warning(result.innerError);
                return;
            case CloudSignInResult::Outcome::SUCCEEDED:
                break;
        }
        Log::Info("Firebase: User signed in successfully: " + result.displayName + " (" + result.userId +
                  ")");
        // A repeated sign-in would otherwise overwrite the id of the running presence listener,
        // which could then no longer be stopped.
        manager.StopPresence();
        manager.presenceListener = manager.database->ListenConnection([alive](bool connectedNow) {
            if (auto owner = alive.lock()) (*owner)->PresenceHandler(connectedNow);
        });
        manager.firebaseReady = true;
        // Kept apart from firebaseReady: a lost connection clears readiness but not this flag, and
        // PresenceHandler uses it to restore readiness later.
        manager.signedIn = true;
    });
}

// Runs on each change of the connection. A loss clears both the connection and the ready flag at
// once; a gain takes effect only after the store has confirmed the disconnect record.
void FirebaseManager::PresenceHandler(bool connectedNow) {
    Log::Info("Firebase: Presence handler execution");
    if (!connectedNow) {
        Log::Info("Firebase: self has disconnected from cloud");
        hasCloudConnection = false;
        firebaseReady = false;
        return;
    }
    const CloudMap offline{{"connected", false}, {"lastChanged", CloudValue::ServerTimestamp()}};
    const CloudMap online{{"connected", true}, {"lastChanged", CloudValue::ServerTimestamp()}};
    std::weak_ptr<FirebaseManager*> alive = self;
    // The id is copied so that the online record goes to the same player as the disconnect record,
    // even if playerId changes before the answer arrives.
    const std::string id = playerId;
    // The offline record is registered before the online one is written. In the opposite order, a
    // connection lost between the two steps would leave the player shown as online.
    database->SetOnDisconnect(id, offline, [alive, id, online](bool ok) {
        auto owner = alive.lock();
        if (!owner) return;
        FirebaseManager& manager = **owner;
        if (!ok) {
            // Without it, others would never learn that this device went away.
            Log::Warning("Firebase: the presence record of " + id + " could not be set up");
            return;
        }
        Log::Info("Firebase: Has realtime database connection");
        manager.hasCloudConnection = true;
        // A sign-in outlives a lost connection.
        if (manager.signedIn) manager.firebaseReady = true;
        manager.database->SetPresence(id, online);
    });
}

// An id of 0 means that no listener is running, so repeated calls do nothing after the first.
void FirebaseManager::StopPresence() {
    if (database && presenceListener) database->StopListening(presenceListener);
    presenceListener = 0;
}

// Starts listening to one document under a name that can have a single listener at a time. The
// returned id can be given to UnSubscribe later; 0 means that nothing was started.
CloudDatabase::ListenerId FirebaseManager::Subscribe(const std::string& name, const std::string& collection,
                                                     const std::string& document, SnapshotCallback callback) {
    if (!database) {
        Log::Warning("Firebase: no cloud database; listener " + name + " not started");
        return 0;
    }
    CloudDatabase::ListenerId id = database->Listen(
        {collection, document}, [callback = std::move(callback)](const DocumentSnapshot& snapshot) {
            // Snapshots of a document that does not exist are swallowed, so the callback is told
            // neither of a document still to be created nor of a deletion.
            if (snapshot.exists && callback) callback(snapshot);
        });
    // The new listener runs before the old one of that name stops.
    UnSubscribe(name);
    // The old entry has to be gone by now, because emplace leaves an existing key alone and the
    // new id would be lost.
    if (id != 0) fireStoreListeners.emplace(name, id);
    return id;
}

// With `only` at 0 it stops whatever listener bears the name. With an id it acts only if that
// listener is still the current one: after a new subscription has replaced id 5 by 6, a late call
// with 5 leaves 6 running.
void FirebaseManager::UnSubscribe(const std::string& name, CloudDatabase::ListenerId only) {
    auto it = fireStoreListeners.find(name);
    if (it == fireStoreListeners.end() || (only != 0 && it->second != only)) return;
    Log::Info("Listener " + name + " is unsubsribed");
    if (database) database->StopListening(it->second);
    fireStoreListeners.erase(it);
}

// The entries are cleared in one go after the loop, since erasing them one by one inside it would
// invalidate the iteration.
void FirebaseManager::UnSubscribeAll() {
    if (database)
        for (const auto& [name, id] : fireStoreListeners) database->StopListening(id);
    fireStoreListeners.clear();
}

// The request becomes a shared HeldWrite from the start, so the same object can pass through
// sending, holding and retrying with its completion attached.
void FirebaseManager::Write(const std::string& collection, const std::string& document, CloudMap data,
                            Completion done) {
    auto write = std::make_shared<HeldWrite>();
    write->path = {collection, document};
    write->data = std::move(data);
    write->done = std::move(done);
    Send(std::move(write));
}

// The data is left unset, and that alone marks a deletion for Send, Finish and the retry check. An
// empty map would instead be a write without fields.
void FirebaseManager::Delete(const std::string& collection, const std::string& document, Completion done) {
    auto write = std::make_shared<HeldWrite>();
    write->path = {collection, document};
    write->done = std::move(done);
    Send(std::move(write));
}

// Hands one request to the store and routes the answer: success goes to Finish, failure to Hold.
// Without a database the completion hears false at once and nothing is queued.
void FirebaseManager::Send(std::shared_ptr<HeldWrite> write) {
    if (!database) {
        Log::Warning("Firebase: no cloud database; nothing written to " + write->path.ToString());
        if (write->done) write->done(false);
        return;
    }
    std::weak_ptr<FirebaseManager*> alive = self;
    // The callback shares ownership of the request, because a first attempt is not in `held` and
    // nothing else would keep it alive until the answer.
    auto answered = [alive, write](bool ok) {
        auto owner = alive.lock();
        if (!owner) return;
        if (ok)
            (*owner)->Finish(write, true);
        else
            (*owner)->Hold(write);
    };
    // While a request is under way the retry loop must skip it. The flag is cleared before the
    // call, so an answer given during the call can set it again through Hold.
    write->waiting = false;
    if (write->data)
        database->Set(write->path, *write->data, answered);
    else
        database->Delete(write->path, answered);
}

// Keeps a failed request for a later attempt or gives it up. The counter rises before each resend,
// so a limit of 3, for example, would allow the first send and three more.
void FirebaseManager::Hold(std::shared_ptr<HeldWrite> write) {
    // A path no store takes never will.
    if (write->attempts >= maxWriteAttempts || !write->path.IsValid()) {
        Finish(write, false);
        return;
    }
    // A request that fails again is already in the list. It is not added twice, and `since` keeps
    // the time of its first failure, from which the holding period is counted.
    if (std::find(held.begin(), held.end(), write) == held.end()) {
        write->since = Clock::Current().RealTime();
        held.push_back(write);
        Log::Warning("Firebase: " + write->path.ToString() + " was not " +
                     (write->data ? "written" : "deleted") + "; held for another attempt");
    }
    // From here on the next RetryHeldWrites may pick the request up.
    write->waiting = true;
}

// Ends a request for good and reports the outcome. Removing one that was never held does nothing.
// The argument must not refer to an element of `held` itself, because the erase moves those
// elements; callers pass their own copy of the pointer.
void FirebaseManager::Finish(const std::shared_ptr<HeldWrite>& write, bool ok) {
    std::erase(held, write);
    const std::string path = write->path.ToString();
    if (write->data) {
        if (ok)
            Log::Info("Data written to " + path + "/ in FireStore");
        else
            Log::Warning("Firebase: writing to " + path + "/ failed");
    } else {
        if (ok)
            Log::Info("Document " + path + "/ deleted in FireStore");
        else
            Log::Warning("Firebase: deleting " + path + "/ failed");
    }
    // The completion runs last, when the request has left the list, so it can issue a new write
    // without meeting the old one there.
    if (write->done) write->done(ok);
}

// Takes up each waiting request once. While the store is unreachable only the holding time counts;
// when it is reachable the document is read first and the request is sent again only if its effect
// is not there yet.
void FirebaseManager::RetryHeldWrites() {
    if (held.empty() || !database) return;
    const double now = Clock::Current().RealTime();
    const bool reachable = database->IsConnected();
    std::weak_ptr<FirebaseManager*> alive = self;
    // Finish, and an answer given during the call, can change `held`, so the loop runs over a copy
    // that also keeps the requests alive.
    for (const std::shared_ptr<HeldWrite>& write : std::vector<std::shared_ptr<HeldWrite>>(held)) {
        if (!write->waiting) continue;
        if (!reachable) {
            // The time limit applies only while the store is unreachable. A request held since
            // second 100 with a limit of 30 would be given up at 130; after a reconnection the
            // attempt count decides instead.
            if (now - write->since >= writeHoldSeconds) Finish(write, false);
            continue;
        }
        // The first attempt may have reached the document after all: look before sending again.
        write->waiting = false;
        database->Get(write->path, [alive, write](bool ok, const DocumentSnapshot& snapshot) {
            auto owner = alive.lock();
            if (!owner) return;
            FirebaseManager& manager = **owner;
            // For a write the stored document must contain the data; for a deletion it must be
            // absent. A failed read proves neither, so it leads to a resend and uses up an attempt
            // as well.
            const bool there = ok && (write->data ? snapshot.exists && Holds(snapshot.fields, *write->data)
                                                  : !snapshot.exists);
            if (there) {
                manager.Finish(write, true);
                return;
            }
            ++write->attempts;
            manager.Send(write);
        });
    }
}

// Tells whether `document` already shows the effect of writing `data`. Only the keys of `data` are
// compared, so a stored document with further fields still matches: {name, status, clientTime}
// holds {name} if the names are equal.
bool FirebaseManager::Holds(const CloudMap& document, const CloudMap& data) {
    for (const auto& [key, value] : data) {
        auto it = document.find(key);
        // A delete marker asks for the key to be absent, so it has to be handled before the
        // general test that treats an absent key as a mismatch.
        if (value.IsDeleteField()) {
            if (it != document.end()) return false;
            continue;
        }
        if (it == document.end()) return false;
        // The time the server filled in cannot be known here, so any stored time stamp counts as a
        // match for the marker.
        if (value.IsServerTimestamp()) {
            if (!it->second.AsTimestamp()) return false;
        } else if (const CloudMap* nested = value.AsMap()) {
            const CloudMap* stored = it->second.AsMap();
            // Nested maps are compared by the same rule, so extra fields inside them are ignored
            // too, and markers inside them are honoured.
            if (!stored || !Holds(*stored, *nested)) return false;
        } else if (!(it->second == value)) {
            return false;
        }
    }
    return true;
}

// The database is pumped first, so a write that is put on hold during the pump is already
// considered by the retry that follows.
void FirebaseManager::Update() {
    if (database) database->Pump();
    RetryHeldWrites();
}

// Stops the listeners while the component and its database are still usable, and only then cuts
// the link that callbacks use to reach it.
void FirebaseManager::OnDestroy() {
    UnSubscribeAll();
    StopPresence();
    *self = nullptr;
    // With this reference released, lock() fails in callbacks still outstanding, and they return
    // without touching the component.
    self.reset();
}

}  // namespace gs
