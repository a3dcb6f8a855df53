/*
 * Turns a board position into a titled list of rule texts for the player. For picks the title and
 * first lines by the kind of tile through KindRules, then appends lines for the home marker,
 * booster, pushers and wall lasers, so one tile can collect several. Format turns the finished
 * Rules into rich text. Nothing is stored between calls, and the board and robot are only read.
 */
#include "ui/TileRulesText.h"

#include <algorithm>

#include "model/Board.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "model/Wall.h"

namespace gs {

namespace {

using Rules = TileRulesText::Rules;

// The first matching case wins, so the order is a ranking: what is shown on the tile (flag pole,
// then antenna) comes before the tile's own type, and a tile that matches nothing is plain. A null
// robot selects wording that fits no robot in particular.
Rules KindRules(const Tile& tile, const Pawn* yourRobot, const TileRulesText::Shown& shown) {
    if (shown.flagPole) {
        // The cast gives null when the tile under the flag pole is not a CheckpointTile; the
        // visited test is then skipped and the shown flags alone decide.
        const auto* checkpoint = tile.As<CheckpointTile>();
        if (yourRobot && checkpoint && yourRobot->IsCptVisited(checkpoint->index))
            return {"Checkpoint tile", {"This checkpoint in allready visted by your robot."}};
        // Tested after the visited case, so a checkpoint already touched is reported as visited
        // even when it is no longer the active one.
        if (yourRobot && !shown.activeCheckpoint)
            return {
                "Checkpoint tile",
                {"This checkpoint is not active for your robot, you should touch the checkpoints in order.",
                 "Touching a active checkpoint is done by ending up on that tile after a complete register "
                 "phase."}};
        if (yourRobot)
            return {"Checkpoint tile",
                    {"This checkpoint is active for your robot.",
                     "Touching a active checkpoint is done by ending up on that location after a complete "
                     "register phase.",
                     "Touching a active checkpoint repairs 1 damage."}};
        return {
            "Checkpoint tile",
            {"You should touch the checkpoints in order.",
             "Touching a active checkpoint is done by ending up on that location after a complete register "
             "phase.",
             "Touching a active checkpoint repairs 1 damage."}};
    }
    if (shown.antenna)
        return {
            "Priority antenna tile",
            {"The robots can move across this tile the same way as over a plain tile.",
             "The distance to this tile sets the priority which the robots moves and shoots in each register "
             "phase."}};
    if (const auto* shop = tile.As<ShopTile>()) {
        // Without a robot, or before its first visit, the full text below is used.
        if (yourRobot && yourRobot->IsShopVisited(shop->index))
            return {"Workshop tile", {"Each robot can only use a particular Workhop tile one time."}};
        return {
            "Workshop tile",
            {"Touching a Workshop tile for the first time lets you select an equipment to install in your "
             "robot.",
             "Touching a Workshop tile for the first time repairs 1 damage."}};
    }
    if (tile.As<GearTile>())
        return {"Gear tile",
                {"Ending up on this tile turns your robot 90\xC2\xB0 in the direction of the arrow."}};
    if (const auto* belt = tile.As<BeltTile>()) {
        // A belt of speed 2 with left or right set reads "Turning Express conveyor belt", and its
        // first line says 2 tiles. Any speed other than 2 gets the plain belt title.
        std::string title = belt->left || belt->right ? "Turning " : "";
        title += belt->speed == 2 ? "Express conveyor belt" : "Conveyor belt";
        return {title,
                {"Ending up on this tile moves your robot " + std::to_string(belt->speed) +
                     " tile(s) in the direction of the belt.",
                 "If the robot is moved by this belt to a turning belt, the robot is also turned 90\xC2\xB0.",
                 "If the tile you are moved to is not a belt and blocked by e.g. another robot, your robot "
                 "is not "
                 "moved."}};
    }
    if (tile.As<PitTile>())
        return {"Pit tile",
                {"Entering this tile immediately destroys your robot.",
                 "Your robot cannot move across this tile in any way without being destroyed."}};
    return {"Plain tile", {"Your robot can move across this tile without interference."}};
}

}  // namespace

// A position off the board, or one without an item, gives empty Rules: no title and no lines. The
// IsTile test comes first, so Item is asked only for positions on the board.
Rules TileRulesText::For(const Board& board, Vector position, const Pawn* yourRobot, const Shown& shown) {
    if (!board.IsTile(position)) return {};
    const Tile* tile = board.Item(position);
    if (!tile) return {};
    Rules rules = KindRules(*tile, yourRobot, shown);

    if (shown.activeHomeMarker) {
        rules.lines.push_back(yourRobot
                                  ? "This tile is marked as your home tile. Your robot respawns to this "
                                    "location if it gets destroyed."
                                  : "This tile is marked as a home tile. A robot respawns to this location "
                                    "if it gets destroyed.");
        rules.lines.push_back(
            "If this location is occupied when respawning, the robot will respawn to a random neighbouring "
            "tile.");
    }
    // The first booster at this position supplies the owner's name.
    const auto& boosts = board.boostAddOns();
    const auto boost = std::find_if(boosts.begin(), boosts.end(), [position](const auto& candidate) {
        return candidate->position == position;
    });
    if (boost != boosts.end())
        rules.lines.push_back("This tile has a booster which gives an extra push to the owner '" +
                              (*boost)->ownerName + "' only.");
    const auto& pushers = board.wallPushers();
    const auto pusher = std::find_if(pushers.begin(), pushers.end(),
                                     [position](const Wall* wall) { return wall->position == position; });
    if (pusher != pushers.end()) {
        // The two tests are independent, so a wall with both flags set adds both warnings, the
        // even phases first.
        if ((*pusher)->hasEvenPusher)
            rules.lines.push_back(
                "Warning! This tile has a Pusher that activates on register phase 2 and 4. Any robot "
                "standing on "
                "this tile at the end of each phase will be pushed one tile.");
        if ((*pusher)->hasOddPusher)
            rules.lines.push_back(
                "Warning! This tile has a Pusher that activates on register phase 1, 3 and 5.");
    }
    const auto& lasers = board.wallShooters();
    // One warning is enough however many lasers reach the tile, hence any_of. The laser's own
    // position must be a tile before its line of sight is tested, and the search stops at the
    // first hit.
    if (std::any_of(lasers.begin(), lasers.end(), [&](const Wall* wall) {
            return board.IsTile(wall->position) &&
                   board.IsPositionInLineOfSight(wall->position, wall->orientation, position);
        }))
        rules.lines.push_back(
            "WARNING! This tile is in the line of sight of a wall laser. The first robot in the line of "
            "sight at "
            "the end of each register phase receives damage.");
    return rules;
}

// The title is bold, and the margin opened after it indents the bullets, one for each line in the
// order For added them. Empty Rules still give the title and margin tags, so a caller that wants
// to show nothing must test the Rules, not the returned string.
std::string TileRulesText::Format(const Rules& rules) {
    std::string text = "<b>" + rules.title + "</b>\n<margin=0.5em>";
    for (const std::string& line : rules.lines) text += "\xE2\x80\xA2<indent=1em>" + line + "</indent>\n";
    return text;
}

}  // namespace gs
