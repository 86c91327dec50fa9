#include "actions/riddle_hunt.h"

namespace lc {

void SearchForRiddle(Game&) {}
void ShowRiddleQuestion(Game&) {}
void AnswerRiddle(Game&, int) {}

}  // namespace lc
