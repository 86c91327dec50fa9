#pragma once
// What the display box and the selection list box currently show, and so which keys do what.
namespace lc::ListMode {

inline constexpr int Idle = 0;             // nothing active
inline constexpr int Welcome = 1;          // loading finished: Enter starts, Space opens the manual
inline constexpr int Generals = 3;         // own generals
inline constexpr int Players = 4;          // players online
inline constexpr int BattleActions = 5;    // own actions of the turn
inline constexpr int TurnRunning = 6;      // a turn is being resolved and its sounds staged
inline constexpr int AfterBattle = 7;      // the battle is over
inline constexpr int GeneralActions = 8;   // actions of one general at the current city
inline constexpr int Proclamations = 9;    // the server console's proclamations
inline constexpr int ServerList = 10;      // recommended servers
inline constexpr int MapView = 11;         // map view; the move list box keys act
inline constexpr int CoinShop = 12;        // coin-shop items
inline constexpr int EquipmentShop = 13;   // the city's equipment shop
inline constexpr int TaskOffice = 14;      // the tasks office
inline constexpr int RiddleAnswers = 15;   // three riddle answers
inline constexpr int GarrisonPicker = 16;  // own generals to pick for a garrison
inline constexpr int GarrisonTarget = 17;  // the garrison's destination, chosen with the move list box
inline constexpr int Talents = 18;         // courtable generals of this province
inline constexpr int Crafting = 19;        // own generals for crafting
inline constexpr int NewsPages = 20;       // pages of the news log
inline constexpr int ChatPages = 21;       // pages of the chat log
inline constexpr int Arenas = 22;          // the four arenas of the current tournament site

}  // namespace lc::ListMode
