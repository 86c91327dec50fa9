#pragma once

namespace lc {

struct Game;

// "向声弈管理员索取邀请码(&M)": opens one of the administrators' contact links that are set,
// drawn at random; refused with a line naming the settings when none is set.
void OnMenuAskInvitationCode(Game& game);

// "关于(&A)": the about box.
void OnMenuAbout(Game& game);

// "测试游戏" (hidden). On the server instance the final stage is declared at once and the beasts
// are placed anew. On a client the access code is asked; the right one gives the test purse.
// Without a code in the settings ("testAccessCode") the command is refused with "ban".
void OnMenuTestGame(Game& game);

// "新游戏(&N)" and "另存游戏(&A)" (hidden) and the hot-key label's event: nothing to do.
void OnMenuNewGame(Game& game);
void OnMenuSaveGameAs(Game& game);
void OnHotKeyLabelFeedback(Game& game);

}  // namespace lc
