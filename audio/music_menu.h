#pragma once
// The three music items of the settings menu: pause or resume, louder, softer.
namespace lc {

struct Game;

// "停止(&P)": flips its check mark, then pauses a playing piece or resumes a paused or stopped
// one, whatever the mark now shows.
void OnMenuMusicStop(Game& game);
// "增加音量(&U)" and "减小音量(&D)": both channels 5 up or down, while the mark is clear.
void OnMenuVolumeUp(Game& game);
void OnMenuVolumeDown(Game& game);

}  // namespace lc
