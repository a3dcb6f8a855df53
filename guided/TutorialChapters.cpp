/*
 * Runs the tutorial's lessons as coroutines on the live board. Each chapter puts the two robots on
 * known tiles, then alternates explanations with annotations, camera moves, demo buttons and
 * scripted registers, and every co_await holds the script until that step is over. Robots keep the
 * position, facing and damage that the previous step left them with, and the texts describe
 * exactly that outcome, so cards, start tiles and wording have to change together. Positions are
 * (x, y), with y growing away from the start tiles. Annotations, camera, texts and button panels
 * are put back by the script itself before the next topic.
 */
#include "guided/TutorialChapters.h"

#include <string>

#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Player.h"
#include "ui/GuideScreen.h"
#include "ui/TutorialScreen.h"

namespace gs {

namespace {

// Facings for Place. Forward points to higher y and back to lower y: a robot at (5, 1) facing
// forward that plays Forward2 comes to (5, 3).
const Vector forward = Vector::forward();
const Vector back = Vector::back();
const Vector right = Vector::right();

// New items of the classes named, in order.
std::vector<std::shared_ptr<Equipment>> Items(std::initializer_list<const char*> classNames) {
    std::vector<std::shared_ptr<Equipment>> items;
    // A name that yields no item is skipped, so the result holds no null pointers but can be
    // shorter than the list. A misspelt class name therefore shows up only as a missing item. Each
    // item passes from unique to shared ownership as it is added.
    for (const char* className : classNames)
        if (std::unique_ptr<Equipment> item = Equipment::FromClassName(className))
            items.push_back(std::move(item));
    return items;
}

}  // namespace

// Changes nothing on the board after placing the robots: it plays no cards and only points at
// things, first the robots and checkpoints, then the screen controls, then the tiles by kind.
// Chapters also exist just to be listed, without a play manager, and then the script ends at once.
Routine IntroChapter::StartChapter() {
    if (!playManager) co_return;
    co_await Place("Player", 5, 1, forward);
    co_await Place("Ai1", 2, 1, forward);
    co_await PopUp("Welcome!",
                   "This tutorial will explain the basic rules of the game in an interative manner.");

    // Annotations are not awaited and add up, so the four of them are on the board together while
    // the pop-up is read. They stay until ClearAnnotations, which has to come before the next
    // group or the old labels would mix with the new ones.
    Annotate("This is the robot under your control", 5, 1, mediumAnnotation, 2.0f);
    Annotate("This is an enemy robot", 2, 1, mediumAnnotation, 2.0f);
    Annotate("This is the your first destination, checkpoint 1", 6, 8, largeAnnotation, 1.0f);
    Annotate("This is your final destination on this board, checkpoint 2", 1, 8, largeAnnotation, 1.0f);
    co_await PopUp("Objective",
                   "The goal is to move your robot across the game board and touch the checkpoints in order. "
                   "The player which first touches the last checkpoint has won the game.");

    ClearAnnotations();
    // A close-up lasts over several pop-ups and is ended by ResetCamera before the camera goes to
    // another tile or the text turns to the whole board.
    SetCamera(5, 1, 30.0f);
    co_await PopUp("Your robot",
                   "Your robot is named 'Player' by default and has a white circle indicating it is yours.");
    co_await PopUp("Status symbols",
                   "The green warning symbols indicates the health of the robot and the white symbol on the "
                   "right side shows the equipment installed in the robot.");

    ResetCamera();
    SetCamera(2, 1, 30.0f);
    co_await PopUp("Enemy robot",
                   "The enemy controlled robots are marked with red circles. In this case there is only one "
                   "enemy named 'Ai1' and it does not have any equipment installed.");

    ResetCamera();
    // The highlight is switched on before the pop-up, because the text speaks of blinking icons,
    // and off again once it has been read.
    Guide().HighLightAllRegister(true);
    co_await PopUp(
        "Registers",
        "The blinking icons in the bottom of the screen high lights the registers. These registers "
        "will actively be used by you to control your robot. A round will always execute each of "
        "the registers. The first register to be executed is always the left one.");

    Guide().HighLightAllRegister(false);
    Demo().CreateActionPanel_Demo();
    co_await PopUp("Action buttons",
                   "The round always start with you and your enemies chosing an action. This is done "
                   "simultaneously by all players. The buttons which just poped up are called action buttons "
                   "and indicates which actions can be taken by you. If an action is not applicable its "
                   "button will be hidden.");

    Demo().CreateActionPanel_Null();
    co_await PopUp("Quick help",
                   "You can always access a compact explanation of the whole gameplay if you press the help "
                   "button from the menu.");
    co_await PopUp("Board tiles",
                   "Now get back to the game board and lets briefly explain what each board tile does.");

    Demo().CreateActionPanel_Null();
    Annotate("Conveyor belt", 5, 3, mediumAnnotation, 0.0f);
    Annotate("Express conveyor belt", 2, 3, mediumAnnotation, 0.0f);
    co_await PopUp(
        "Conveyor belts",
        "There are conveyor belts and express conveyor belts. When the robots end up on one of these "
        "locations they will be transported some number of steps in the direction of the belt.");

    ClearAnnotations();
    Annotate("Rotating conveyor belt", 5, 5, largeAnnotation, 0.0f);
    Annotate("Rotating express conveyor belt", 1, 4, largeAnnotation, 0.0f);
    co_await PopUp(
        "Rotating conveyor belts",
        "These are rotating conveyor belts. They will aside from transporting the robots also rotate "
        "them.");

    ClearAnnotations();
    Annotate("Pit", 6, 5, smallAnnotation, 0.0f);
    Annotate("Pit", 0, 3, smallAnnotation, 0.0f);
    Annotate("Pit", 2, 5, smallAnnotation, 0.0f);
    Annotate("Pit", 2, 6, smallAnnotation, 0.0f);
    co_await PopUp(
        "Pits",
        "These are pits. Ending up on one of these tiles or trying something as moving over them will "
        "instantly destroy your robot.");

    ClearAnnotations();
    Annotate("Workshop", 0, 5, mediumAnnotation, 1.0f);
    Annotate("Workshop", 4, 8, mediumAnnotation, 0.0f);
    co_await PopUp("WorkShops",
                   "These tiles will let you install additional equipment in your robot making it more "
                   "powerful. Aside from this these tiles will also instantly repair your robot.");

    ClearAnnotations();
    Annotate("Antenna", 7, 2, smallAnnotation, 1.0f);
    co_await PopUp(
        "Antenna",
        "There is only one Antenna tile. The distance from the Antenna tile decides which robot will "
        "move first in each register phase.");

    ClearAnnotations();
    Annotate("Checkpoint 2", 1, 8, mediumAnnotation, 0.0f);
    Annotate("Checkpoint 1", 6, 8, mediumAnnotation, 0.0f);
    co_await PopUp(
        "Checkpoints",
        "These are checkpoints. Your robot must visit all checkpoints to finish the game and they (if "
        "numbered) must be visited in order. The first robot who has visited all checkpoints and "
        "reaches the last one first, is the winner. Visiting a checkpoint will also instantly repair "
        "the robot.");

    ClearAnnotations();
    Annotate("Laser", 7, 6, smallAnnotation, 1.0f);
    co_await PopUp("Lasers",
                   "This tile has a laser mounted at the wall. Any robot standing in the way of laser will "
                   "receive damage. Laser beams can not travel through walls and robots but will go through "
                   "boxes and other obstacles.");

    ClearAnnotations();
    co_await PopUp(
        "Tile information",
        "At any time, you can also press and hold any tile on the board to get information on that "
        "specific tile. Try it now before you move on.");
}

// Half of this chapter is live: the player really presses the instruction button and programs the
// registers, and the script then plays that program against a fixed one for Ai1. How Player moves
// therefore differs from run to run, and the closing texts only rely on who moves first.
Routine InstructionsChapter::StartChapter() {
    if (!playManager) co_return;
    co_await Place("Player", 5, 1, forward);
    co_await Place("Ai1", 2, 1, forward);

    Demo().CreateActionPanel_Demo();
    co_await PopUp(
        "Action buttons",
        "Each round during the game begins with each player selecting which action to take for their "
        "robot.");

    // The full demo panel is taken away first, so that the button the next text calls "this" is
    // the only one on show.
    Demo().CreateActionPanel_Null();
    Demo().CreateActionPanel_Demo_Start();
    co_await PopUp(
        "Instruction button",
        "This is the instruction button. Pressing the instruction button starts the round by letting "
        "you plan and program the movements of your robot. This is the most common action to take "
        "and the main way of transporting your robot around the game board.");

    Demo().CreateActionPanel_Null();
    // An empty action, since the button is only on display here. DamageChapter gives the same
    // panel a real one.
    const TutorialScreen::Action inert;
    Demo().CreateActionPanel_Demo_Shutdown(inert);
    co_await PopUp("Shutdown button",
                   "This is the power down button. It will start of the round with your robot being powered "
                   "down. Doing a power down will instantly repair your robot and removing all damage tokens "
                   "but also making your robot uncontrollable through the next round.");

    Demo().CreateActionPanel_Null();
    co_await PopUp("Other buttons",
                   "Other action buttons might also be visible dependent on the equipment your robot has "
                   "installed. ");

    Demo().CreateActionPanel_Demo_Start();
    // Unlike a pop-up, this text is not awaited: it stays on screen while the script waits for the
    // button itself. The panel with that button has to exist before the wait begins, and
    // RemoveText takes the text down afterwards.
    DisplayText(
        "Instructions",
        "Now lets go through what happens when pressing the instruction button which is how you control "
        "your robot.");
    co_await Demo().WaitForStartPress();

    Demo().CreateActionPanel_Null();
    RemoveText();
    DisplayText(
        "Instructions",
        "A number of instructions are received at random. The number of instructions is at default 9 but "
        "for each damage your robot has 1 less instruction is received. The instructions possible to "
        "receive are 'move forward X steps' (where X is 1-3), 'move backward 1 step', 'turn right', "
        "'turn left' and 'make a u-turn'. Try program your robot any way you like by pulling the "
        "instructions to the registers. When finished press the execute button.");
    // Control passes to the play manager's own card selection and comes back when the registers
    // are programmed. Only after that is there a program to read for the move below.
    co_await playManager->WaitForPlayerCardSelection_Draw();

    RemoveText();
    co_await PopUp(
        "Instructions",
        "When you have pressed the execute button the instructions in the registers are locked can "
        "not be moved. This is indicated by the closed lock symbol for each register. Now lets see "
        "what happens when your selected instructions are executed.");

    // Ai1 needs a card for each of the five registers that Moves plays below.
    Cards("Ai1", {"Forward2", "Forward3", "Forward", "RTurn", "Forward2"});
    // Takes over the cards the player has just laid, so that Moves plays them beside Ai1's script.
    // Without a main player no program is stored for "Player".
    if (Player* player = playManager->mainPlayer) instructionSet["Player"] = player->GetCardsInRegister(-1);
    co_await Moves(5, false);

    co_await PopUp(
        "Instructions",
        "Oh, did you notice that the 'Ai1' robot also moved? While you are setting up the registers "
        "so are the enemy players for their robots. 'Player' robot moved first during the execution "
        "of the first register (or for some of the other registers as well). This was because of the "
        "'Player's shorter distance to the antenna which is calculated at the start of each register "
        "execution.");

    // The cards are cleared only after Moves, and after the text that discusses the result,
    // because the program played above was read from these registers.
    if (Player* player = playManager->mainPlayer) player->CleanupCards(nullptr);
    co_await PopUp(
        "Time limit",
        "Depending on which difficulty level is chosed the programming register action must be "
        "programmed with a time limit. If the time runs out any unprogrammed registers will be "
        "randomly set with the unused instructions. Also if you exit the game or return to the main "
        "menu while the timer is running, the timer is aborted and the registers are randomly "
        "programmed.");
}

// One continuous run over the belts: nobody is placed again after the start, so each card depends
// on where the belts left the robots before. Changing one card or belt shifts every later target
// annotation.
Routine ConveyorBeltChapter::StartChapter() {
    if (!playManager) co_return;
    co_await Place("Player", 5, 1, forward);
    co_await Place("Ai1", 2, 1, forward);

    Annotate("Moves your robot 1 space in the direction of the arrow", 5, 3, largeAnnotation, 0.0f);
    Annotate("Moves your robot 2 spaces in the direction of the arrow", 2, 3, largeAnnotation, 0.0f);
    co_await PopUp(
        "Conveyor belts",
        "These tiles comes in various forms and will affect your robot in different ways depending on "
        "the surounding conditions.");

    ClearAnnotations();
    Annotate("Rotates the robot 90 degrees in clockwise", 5, 5, largeAnnotation, 0.0f);
    Annotate("Rotates the robot 90 degrees in anti-clockwise", 1, 4, largeAnnotation, 0.0f);
    co_await PopUp(
        "Conveyor belts",
        "These are rotating belts. If a robot is moved here by another belt the rotating belt will "
        "turn the robot 90 degrees. If the robot moves here by it's own instruction or by being moved "
        "by another robot the rotating belt will not turn the robot.");

    ClearAnnotations();
    Annotate("Target location", 5, 4, mediumAnnotation, 0.0f);
    co_await PopUp("Conveyor belts",
                   "Lets see how the belts work in practice. Lets move your robot two spaces forward.");
    ClearAnnotations();
    // The card takes the robot from (5, 1) to (5, 3), and the belt there adds one tile, which
    // gives the announced target (5, 4). The last argument is false to leave out the shooting, so
    // no robot takes damage in this lesson.
    co_await Move("Player", "Forward2", false);

    Annotate("Target location", 4, 5, mediumAnnotation, 0.0f);
    co_await PopUp("Conveyor belts",
                   "Now lets move the robot yet one space forward so it ends up on the rotational belt.");
    ClearAnnotations();
    // The robot steps from (5, 4) onto the turning belt at (5, 5) by its own card, and that belt
    // carries it on to (4, 5). It was not brought there by a belt, so it still faces forward.
    co_await Move("Player", "Forward", false);

    Annotate("Target location", 3, 5, mediumAnnotation, 0.0f);
    co_await PopUp("Conveyor belts",
                   "Since the robot was moved to the rotational belt by its own machinery and not by another "
                   "belt, there will be no rotation. Now lets try turning the robot 90 degrees to the left.");
    ClearAnnotations();
    // The turn happens on the belt at (4, 5), which then carries the robot to the turning belt at
    // (3, 5). Arriving by belt, it is turned back from left to forward, and the RTurn near the end
    // of the chapter counts on that facing.
    co_await Move("Player", "LTurn", false);

    co_await PopUp("Conveyor belts",
                   "This time, because the robot was moved to a rotational belt by another belt tile, it was "
                   "also rotated 90 degrees by the belt it arrived to.");

    Annotate("Target location", 1, 4, mediumAnnotation, 0.0f);
    co_await PopUp(
        "Conveyor belts",
        "Now lets see how a two space movement by the express conveyor belt looks like. Lets move the "
        "enemy robot two spaces forward.");
    ClearAnnotations();
    // Ai1 walks from (2, 1) to (2, 3) and the express belt takes it two tiles, over (2, 4) to (1,
    // 4). Player has no new card, but the board phases run for everyone, so its belt moves it from
    // (3, 5) to (3, 6).
    Cards("Ai1", {"Forward2"});
    co_await Moves(1, false);

    co_await PopUp(
        "Conveyor belts",
        "The 'Ai1' robot ended up the express belt and was moved two spaces by the belt. When also "
        "moved to a rotational belt by another belt, the robot rotates 90 degress. Since the "
        "'Player' robot was standing on a belt in was also moved in the move-conveyor-belt phase. The "
        "execution of a register is always followed by all the other phases.");
    co_await PopUp("Conveyor belts",
                   "Lets see how how pushing other robots work together with belts. Lets spawn a new robot.");

    // Kept in a variable because the same name is needed at the end to remove the robot. Its tile
    // (1, 6) lies right behind the end of the express belt, where it blocks Ai1.
    const std::string dummy = "Dummy";
    co_await SpawnPawn(dummy, 1, 6);
    co_await PopUp("Conveyor belts",
                   "We start by powering up the belts which will move the 'Ai1' and 'Player' robots.");
    // Runs the board without cards. Ai1 would travel two tiles from (1, 4), but Dummy on (1, 6)
    // stops it at (1, 5), while Player rolls off its belt from (3, 6) to the plain tile (3, 7).
    co_await BoardOnly();

    co_await PopUp("Conveyor belts",
                   "The 'Ai1' robot was stopped short by the 'Dummy' robot. The 'Player' robot did however "
                   "travel of the belts to the empty tile which is normal behavior if that space is not "
                   "blocked.");
    co_await PopUp("Conveyor belts",
                   "If the 'Ai1' robot now is instructed to move one step forward the 'Dummy' robot will be "
                   "pushed away as expected (and rotate on the gear).");
    // Ai1 steps from (1, 5) to (1, 6) and pushes Dummy onto the gear at (1, 7).
    Cards("Ai1", {"Forward"});
    co_await Moves(1, false);

    Annotate("Target location", 5, 7, mediumAnnotation, 0.0f);
    co_await PopUp("Gears",
                   "The gears are much easier to handle. Now watch as we move the 'Player' robot to a "
                   "gear tile.");
    ClearAnnotations();
    // From (3, 7), facing forward, the turn points Player to the right and the two steps end on
    // the gear at (5, 7). Dummy still stands on the other gear, so both robots are seen turning.
    Cards("Player", {"RTurn", "Forward2"});
    co_await Moves(2, false);

    co_await PopUp("Gears",
                   "Both the 'Dummy' and 'Player' robot rotated. Unlike the rotating conveyor belt the gears "
                   "rotate the robots with no exceptions.");
    ClearAnnotations();
    // Dummy belongs to this chapter alone. The other chapters place only Player and Ai1 and
    // describe a board with these two.
    playManager->DeletePawnCompletely(dummy);
}

// Player is only parked here; the lesson is played by Ai1, which starts one tile to the right of
// the pusher.
Routine PusherChapter::StartChapter() {
    if (!playManager) co_return;
    co_await Place("Player", 5, 7, back);
    co_await Place("Ai1", 1, 6, forward);

    Annotate("Pusher that activates on odd numbered registers", 0, 6, largeAnnotation, 1.0f);
    co_await PopUp(
        "Sequence",
        "Pushers can be mounted on the walls and are activated when after the conveyor belts but "
        "before the gears. They are then either activated on odd numberd registers (1, 3, 5) or on "
        "even numbered registers (2, 4) and only if a robot is standing on the tile where the pusher "
        "is mounted.");

    ClearAnnotations();
    SetCamera(0, 6, 30.0f);
    co_await PopUp("Sequence",
                   "The activation sequence for each pusher is seen on the top frame. The light green color "
                   "indicates on which register this particular pusher activates.");

    ResetCamera();
    co_await PopUp("Activation",
                   "Lets see how the pusher activates when we move 'Ai1' robot to the pusher tile.");
    // The order of the cards decides which register finds the robot on the pusher tile. Register 1
    // turns it on (1, 6), register 2 brings it to (0, 6) on an even number, so nothing happens,
    // and register 3 turns it there, after which the pusher shoves it back to (1, 6).
    Cards("Ai1", {"LTurn", "Forward", "RTurn"});
    co_await Moves(3, false);

    co_await PopUp("Activation",
                   "Since this pusher only activates on odd registers the robot did not get pushed when it "
                   "arrived on the 2nd register. After executing the 3rd register the pusher did however "
                   "activate as expected. A pusher can only push a robot 1 tile.");
}

// Builds up damage in exact steps, as the texts quote the token counts: 1 for each robot from the
// two shooting rounds, then 4 more for Player. An extra hit or a missed shot would make those
// numbers wrong.
Routine DamageChapter::StartChapter() {
    if (!playManager) co_return;
    co_await Place("Player", 5, 7, back);
    co_await Place("Ai1", 1, 6, forward);

    Annotate("Laser", 7, 6, smallAnnotation, 0.0f);
    Annotate("Laser", 5, 7, smallAnnotation, 0.0f);
    co_await PopUp(
        "Shooting",
        "Damage can be done to robots by weapons mounted on the board or by equipment and weapons "
        "installed in the robots. In the current board setup there are two lasers. One installed in "
        "the 'Player' robot and one on the board. The board laser will fire and hit the first target "
        "in the direction of laser sight and the same apply for the robot in this particular "
        "situation.");

    ClearAnnotations();
    co_await PopUp(
        "Shooting",
        "All robots which are not powered down and board lasers will fire in the shooting phase. That "
        "means after the movements made by the registers and the board elements. Lets move the "
        "'Player' robot to observe the effects of the board laser.");
    // Shooting is on for this move. Player goes from (5, 7) to (5, 6), into the row of the laser
    // mounted at (7, 6), and takes 1 damage. Standing there, it also shields Ai1 further along the
    // row.
    co_await Move("Player", "Forward", true);

    co_await PopUp(
        "Shooting",
        "The 'Player' robot got in the line of sight of the board laser after it's movement and the "
        "board laser fired in the shooting phase doing 1 damage. The damage done to the robot was "
        "indicated by 1 yellow damage token.");
    co_await PopUp(
        "Shooting",
        "Lets see how the shooting works for the player controlled robot. We will put the 'Ai1' robot "
        "in the line of sight of the 'Player' robot and you have to click and hold the crosshair to "
        "select a valid weapon.");
    // Backing up returns Player to the gear at (5, 7), which turns it from facing back to facing
    // left. Ai1 steps to (1, 7) in the same row and comes into its line of fire. Both have left
    // row 6, so the board laser hits neither and each robot ends with 1 token.
    Cards("Player", {"Back"});
    Cards("Ai1", {"Forward"});
    co_await Moves(1, true);

    co_await PopUp(
        "Shooting",
        "The 'Ai1' robot received 1 damage token. If the 'Player' robot would have other valid weapons "
        "installed the selection menu would display them as well.");
    co_await PopUp(
        "Instructions",
        "Receiving damage will first of all effect the number of instructions the players are given "
        "when clicking the instruction button at the start of a round. Both the 'Ai1' and the "
        "'Player' robot now has 1 damage token and counting from the default 9 instructions, this "
        "gives each of the robots 9 - 1 = 8 instructions.");
    co_await PopUp(
        "Register lock",
        "If we will e.g. give the 'Player' robot additional 4 damage tokens something more than just "
        "receving less cards in register phase will happen.");

    // 1 token from the laser plus 4 makes 5, which leaves 9 - 5 = 4 instructions for 5 registers.
    // That is one register short, hence the 1 in the next call.
    playManager->GivePawnDamage("Player", 4);
    Demo().DisplayRegisterDamagedLock(true, 1);
    co_await PopUp(
        "Register lock",
        "The 'Player' robot now has 5 damage tokens and will only receive 9 - 5 = 4 instructions in "
        "the next register phase. When a robot receive less instructions than the number of "
        "available registers, the registers counting from the right become damaged.");
    co_await PopUp(
        "Register lock",
        "A damaged register is locked and cannot be programmed with an new instruction until getting "
        "repaired. If the register happens to be empty when becoming damaged a random instruction "
        "will be programmed.");

    // This time the button does something: pressing it sets the flag that belongs to the wait
    // below. The action captures the chapter itself, so the chapter has to stay alive as long as
    // the button can be pressed.
    const TutorialScreen::Action shutDown = [this] { shutDownPress = true; };
    Demo().CreateActionPanel_Demo_Shutdown(shutDown);
    DisplayText(
        "Repairing",
        "There are a couple of ways to repair the robots. One way to fully repair the robot is to press "
        "the power down button. Repairing the robot this way will however make the robot uncontrollable "
        "through the upcoming round. Lets try this.");
    co_await WaitForShutdown();

    RemoveText();
    Demo().CreateActionPanel_Null();
    // Shows the power down: Player is healed and then stays passive with five Repair cards.
    playManager->HealPawn("Player");
    Cards("Player", {"Repair", "Repair", "Repair", "Repair", "Repair"});
    // Ai1 stands on the gear at (1, 7), facing left. LTurn and the gear cancel out to a half turn,
    // so it faces right; it walks to (2, 7), then (4, 7), and the second Forward2 takes it to (6,
    // 7), pushing Player from (5, 7) to (7, 7), the last column. One step more would push Player
    // off the board and spoil the text.
    Cards("Ai1", {"LTurn", "Forward", "Forward2", "Forward2", "LTurn"});
    co_await Moves(5, false);

    Annotate("'Player' robot home location", 5, 1, mediumAnnotation, 0.0f);
    co_await PopUp(
        "Repairing",
        "The 'Player' robot was nearly pushed of the board. A robot pushed of the board respawns at "
        "that robots home tile with all damage tokens removed. The home tile is that robots start "
        "position or the latest reached checkpoint. Use the power down button to avoid getting "
        "damaged registers but use it when there are little risks.");

    ClearAnnotations();
    Annotate("Next checkpoint", 6, 8, mediumAnnotation, 0.0f);
    Annotate("First visit to a workshop", 0, 5, mediumAnnotation, 1.0f);
    Annotate("First visit to a workshop", 4, 8, mediumAnnotation, 0.0f);
    co_await PopUp("Repairing",
                   "Reaching any tile on the board with a wrench marker will instantly repair 1 damage token "
                   "without any side effects.");

    ClearAnnotations();
    // Ai1 still has its token from the shooting, so both robots are healed for the chapter to end
    // without damage.
    playManager->HealPawn("Player");
    playManager->HealPawn("Ai1");
}

// Starts from the very position in which DamageChapter ends, so the two chapters join without a
// visible jump, but the robots are placed anyway because a chapter can be started on its own.
Routine EquipmentChapter::StartChapter() {
    if (!playManager) co_return;
    co_await Place("Player", 7, 7, back);
    co_await Place("Ai1", 6, 7, forward);

    Demo().DisableLocalizeButton(true);
    // The limit is read from the settings when the chapter runs, so the text follows the setting.
    // The finished string sits in a local that lives through the co_await, which keeps the c_str()
    // pointer valid while the pop-up is open.
    const std::string initial =
        "The only equipment which is currently installed in the robots is the one laser in the 'Player' "
        "robot. "
        "In a normal game one laser is the minimum equipment for all robots and each robot can carry a "
        "maximum "
        "of " +
        std::to_string(GameManager::settings().maxEquipmentInInventory) + " items.";
    co_await PopUp("Initial equipment", initial.c_str());

    Demo().CreateActionPanel_Demo_Inventory(true);
    co_await PopUp(
        "Inventory",
        "To get a more detailed overview of the equipment for your robot you can can open the "
        "inventory by dragging the buttom drawer up to full screen. It's also possible to click any "
        "robot on the board to view the equipment for that particular robot.");

    // The text above invites the player to pull up the drawer, so panel and drawer are put back
    // before the lesson returns to the board.
    Demo().CreateActionPanel_Null();
    Guide().ButtonDrawerStatus(false);
    Annotate("Workshop", 0, 5, mediumAnnotation, 1.0f);
    Annotate("Workshop", 4, 8, mediumAnnotation, 0.0f);
    co_await PopUp(
        "Installing equipment",
        "If your robot ends up on a workshop tile you get to select additional equipment to install "
        "in your robot. Lets move the 'Player' robot to the closest workshop. There you will select a "
        "piece of equipment of your choice to add to your robots inventory.");

    ClearAnnotations();
    // Player faces back, so Back leads from (7, 7) up to (7, 8). RTurn points it to the left and
    // Forward3 ends on the workshop at (4, 8), where it also spends the UTurn register. The last
    // card moves it to (5, 8), facing right, which is the tile the camera shows next and the start
    // of OutroChapter.
    Cards("Player", {"Back", "RTurn", "Forward3", "UTurn", "Forward"});
    co_await Moves(5, false);

    Demo().CreateActionPanel_Demo_Inventory(true);
    co_await PopUp("Installing equipment",
                   "When you open the inventory for your robot you will find the newly added item.");

    Demo().CreateActionPanel_Null();
    Guide().ButtonDrawerStatus(false);
    SetCamera(5, 8, 30.0f);
    co_await PopUp(
        "Installing equipment",
        "Depending on the type of equipment you selected it might by indicated by symbols on the robot "
        "as well. Only equipment which with specific qualities are shown this way and this is also "
        "valid for the enemy robots.");

    ResetCamera();
    co_await PopUp(
        "Equipment classes",
        "There are three different types of equipment: Weapons, devices and consumables. Weapons are "
        "are used during the shooting phase. Devices are passive and always activated giving the "
        "robot special abilities. Consumables are equipment that are activated from action buttons "
        "and can generally only be used a limited number of times.");
    co_await PopUp(
        "Equipment classes",
        "Let's remove the previous item you obtained and instead installing a 'Toolbox', 'TwinLaser' "
        "and 'Anchor'. These items are each from a different class.");

    // The list is the complete new equipment, so the laser has to be named again next to the three
    // new items. These are class names: the text calls the Consumable_Toolkit "Toolbox".
    playManager->ResetPawnEquipment(
        "Player", Items({"Weapon_Laser", "Consumable_Toolkit", "Weapon_TwinLaser", "Device_Anchor"}));
    SetCamera(5, 8, 30.0f);
    Demo().CreateActionPanel_Demo_Start();
    co_await PopUp(
        "Equipment classes",
        "So for the newly installed equipment. The 'Toolbox' which is a consumable will be accessible "
        "through the action buttons. The 'TwinLaser' which is a weapon is shown by a symbol on the "
        "robot and will be accessible if applicable in the shooting phase. The 'Anchor' which is also "
        "shown as a symbol on the robot is a device which is passively active at all times. All "
        "equipment can be viewed in the inventory.");

    Guide().ButtonDrawerStatus(false);
    ResetCamera();
    Demo().CreateActionPanel_Null();
    // Whatever the player picked or was given goes, and only the starting laser is left, as the
    // next text says.
    playManager->ResetPawnEquipment("Player", Items({"Weapon_Laser"}));
    co_await PopUp(
        "Collecting equipment",
        "The inventory of your robot has been resetted to the default laser. During a actual game you "
        "will have to continuously make decisions if it is a good idea to go after more equipment "
        "instead of rushing for next checkpoint. The default laser will many times be enough but "
        "depending on the board this trade-off is sometimes difficult to make.");
}

// Unlike the other chapters, this one does not end with its last explanation but with a final
// pop-up that offers to go on or to replay.
Routine OutroChapter::StartChapter() {
    if (!playManager) co_return;
    co_await Place("Player", 5, 8, right);
    co_await Place("Ai1", 6, 7, forward);

    Annotate("This is the your first destination, checkpoint 1", 6, 8, largeAnnotation, 1.0f);
    Annotate("This is your final destination on this board, checkpoint 2", 1, 8, largeAnnotation, 1.0f);
    co_await PopUp(
        "Touching",
        "To be able to touch checkpoint 2 the robots first have to touch checkpoint 1. Touching means "
        "that the robot needs to be on the checkpoint tile during the Checkpoint/Workshop phase which "
        "is tha last phase. Lets watch the robot fight for checkpoint 1 (with disabled shooting).");

    ClearAnnotations();
    // Ai1 is nearer the antenna and moves first in each register. 1: Ai1 backs off to (6, 6),
    // Player reaches checkpoint 1 at (6, 8). 2: Ai1 takes (6, 8) and pushes Player to (6, 9). 3:
    // the top wall blocks Ai1, then Player comes down to (6, 8) and pushes it to (6, 7). 4: Ai1
    // pushes Player up to (6, 9) again.
    Cards("Player", {"Forward", "RTurn", "Forward", "RTurn", "Forward"});
    Cards("Ai1", {"Back", "Forward2", "Forward", "Forward", "LTurn"});
    // Only four of the five cards are played. Player stays on (6, 9), where the camera looks for
    // its flag below.
    co_await Moves(4, false);

    co_await PopUp(
        "Touching",
        "The 'Player' robot is the first one to reach checkpoint 1. This is in fact inevitable as long "
        "as the player has an move forward 1 step instruction available. Because the 'Ai1' robot is "
        "closer to the antenna tower it moves first but the checkpoint resolution is done after all "
        "robots have moved and therefore the 'Ai1' touches the checkpoint last.");
    co_await PopUp(
        "Winning",
        "But for winning the game it does not matter what position you have to the checkpoints. Only "
        "the last checkpoints matters.");
    co_await PopUp(
        "Scoring",
        "However, if you are aiming for a good score. The order for which you reach all checkpoints "
        "are used in the score calculations.");

    Annotate("New home position", 6, 8, largeAnnotation, 1.0f);
    Annotate("Next destination", 1, 8, largeAnnotation, 1.0f);
    co_await PopUp(
        "Scoring",
        "When the 'Player' robot touched checkpoint 1 the home location marker (respawn point) is "
        "updated and the flag marker which indicates your next checkpoint is moved to checkpoint 2.");

    ClearAnnotations();
    SetCamera(6, 9, 30.0f);
    co_await PopUp(
        "Scoring",
        "There was also added a red flag indicator to your robot. There will be 1 flag added for each "
        "checkpoint reached. This way you can keep track of your enemies progress.");

    ResetCamera();
    const std::string title = "Final words";
    const std::string text =
        "This was the last tutorial chapter. All the basics have been explained but there are still things "
        "to "
        "learn from a real game. Use the replay button to understand the gameplay sequences.";
    // Both actions look up the chapter's callback when the button is pressed, not here. They
    // capture the chapter, so it must outlive the pop-up. Title, text and actions are locals of
    // the coroutine and stay valid while it waits.
    const Action next = [this] { nextChapterCallback(); };
    const Action replay = [this] { replayCallback(); };
    co_await DisplayFinalTextPopUp(title, text, next, replay);
}

}  // namespace gs
