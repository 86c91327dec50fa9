#pragma once
// The riddle hunt of the map view: a riddle hidden in a cell, found with Enter in five tries,
// then a question about a general's attribute answered from three numbers.
namespace lc {

struct Game;

// Enter in ListMode::MapView: starts a hunt when none runs, then tries the looked-at cell.
void SearchForRiddle(Game& game);

// Shows the question and its three answers in the selection list box (ListMode::RiddleAnswers).
void ShowRiddleQuestion(Game& game);

// Enter in ListMode::RiddleAnswers on an answer line (its value): pays the reward and reports it.
void AnswerRiddle(Game& game, int value);

}  // namespace lc
