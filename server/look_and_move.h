#pragma once
// The server's answer to the two map requests: a look at a cell ("ffcc") and a step onto it
// ("ffdd"), with the toll a foreign city's owner levies on the mover.
#include <string>

namespace lc {

struct Game;
struct WorldState;
class MapCell;

// A city of another player takes a toll from defence 50 on, and only from a mover whose army
// power is above 50 (a new player passes free).
bool TollApplies(const MapCell& cell, int armyPower);
// What a mover pays on entering a city of another player: nothing unless TollApplies; else 1
// gold on a cheap-toll step, otherwise the city's toll; never more than the gold the mover has,
// never below 0. Both sides apply this rule, so that the client's gold follows the server's.
int TollDue(const MapCell& cell, int armyPower, bool cheapToll, int moverGold);

// Looks at (isMove false) or moves the player onto (isMove true) the cell xy = x * 10 + y, and
// answers replyAddress: "uubarrier" for a cell off the board, else CellView (look) or
// MoveResult (move). A move records the position, settles the toll with the owner (told with
// TollReceived while online, when something was paid) and adds one news line. playerIndex,
// taskFlag and armyPower are read only for a move; a move whose index lies outside the player
// table does nothing.
// Takes the world lock itself; sends after releasing it.
void LookOrMoveToSquare(Game& game, const std::string& replyAddress, int playerIndex, int xy, bool isMove,
                        int taskFlag, int armyPower);

}  // namespace lc
