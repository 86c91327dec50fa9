#pragma once

namespace lc {

struct Game;

// "退出游戏(&X)": leaves at once unless a general of the player is fighting; stores the
// player's choices in config.ini, saves the server snapshot on a server, closes the window.
void OnMenuQuit(Game& game);

// Writes "name", "musicstop" and "chatok" to config.ini, keeping its other lines.
void WritePlayerConfig(Game& game);

// A signal asks the program to end (the machine shuts down, the host's service is stopped):
// it ends as the quit command does, with nobody to answer a question and even in a battle:
// the timer stops, config.ini is written and so are the machine's secrets still waiting, a
// server saves its snapshot (a line on the terminal says whether it could), and the window
// goes. Before start-up has ended (startedUp false) there is nothing to keep: config.ini is not
// read yet, or just read and unchanged, and no server stands; the window goes and nothing is
// written. The program's exit code: 0, or 1 when the snapshot could not be written.
int QuitOnSignal(Game& game, int signal, bool startedUp);

}  // namespace lc
