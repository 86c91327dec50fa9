#pragma once
// PlayerRecord: one player, one layout on both sides (the client's own record, every record of
// the server's player table, and the blank template). Copies are deep.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/attempt_log.h"
#include "core/game_entity.h"
#include "core/rate_bucket.h"
#include "platform/array1.h"

namespace lc {

struct PlayerRecord {
    std::string nickname;
    std::string password;
    std::string clientAddress;  // "ip:port"; empty while the player is offline
    std::string identity;       // machine identity; on the server empty once out of the game
    // On the server: the machine identity its connection gave at first contact, whatever the kind.
    std::string contactIdentity;
    // On the server: the digests of the secrets given to the player's machines, one each, the
    // one given last at the end.
    std::vector<std::string> machineSecrets;
    // On the server: for a secret given at a login that came with one of his machines' secrets,
    // by its digest, the digest of the secret that login used: that machine's too until the new
    // one has been used once, in case the line dropped before the new one reached it.
    std::map<std::string, std::string> replacedSecrets;
    // On the server: players who asked this one for his record or his battle, owed one answer.
    std::vector<int> askedBy;
    // On the server: how fast this player relays messages to others and posts public chat.
    RateBucket relayRate;
    RateBucket chatRate;
    // On the server: how fast this player sends challenges.
    RateBucket challengeRate;
    // On the server: the password sets and courting attempts this player made lately, each allowed
    // only so often. Like the rates above they are his: they move with him when he logs in again,
    // and a slot taken up by a newcomer starts without them.
    AttemptLog passwordChanges;
    AttemptLog courtings;
    // On the server: a game new since its lord until it has been played; whether it has made a
    // move or a world action; the game clock at its lord (server/admission/new_games.h). The
    // snapshot keeps them while the game is new.
    bool newGame = false;
    bool newGamePlayed = false;
    int newGameSince = 0;
    std::string ipAddress;
    std::string serverAddress;
    int playerId = 0;
    int replyNumber = 0;
    int generalCount = 0;
    int mapX = 0;
    int mapY = 0;
    int cellX = 0;
    int cellY = 0;
    int battleCityX = 0;
    int battleCityY = 0;
    int opponentId = 0;
    std::string opponentName;
    int opponentGeneral = 0;
    int opponentAction = 0;
    int opponentPower = 0;
    int fighterIndex = 0;
    int ownPower = 0;
    int lastDamage = 0;
    int matchup = 0;
    int lastActionTime = 0;
    // On the server: when (steady clock, ms) his duel began or he last relayed to his opponent.
    int64_t duelHeardMs = 0;
    // On the server: the opponent who ended this player's duel by leaving or giving it up, while
    // this player's general may still have been falling in its last turn; that fall, reported
    // afterwards, still counts against him, once. It counts only while no other duel has begun.
    int duelEndedBy = 0;
    // On the server: the officer of his who lost heart in the turn his client is telling, and the
    // city at stake lost with him (x*10+y, 0 none); he goes over to the opponent unless the client
    // reports otherwise before that telling ends, and does when the player leaves first.
    int goingOver = 0;
    int goingOverCity = 0;
    // On the server: the HP that each general of his had when the fight under way began to
    // change it, turn by turn, for what the end of his duel may drop.
    std::map<int, int> fightStartHp;
    int joinTime = 0;
    int lastSeenTime = 0;
    std::string spareText;
    int score = 0;
    int gold = 0;
    int spare1 = 0;
    int battles = 0;
    int wins = 0;
    int losses = 0;
    int spare2 = 0;
    int escapes = 0;
    int surrenders = 0;
    // A blank record's three text lists hold one empty line each, not none.
    Array1<std::string> history = Array1<std::string>(1);
    Array1<std::string> battleLog = Array1<std::string>(1);
    Array1<GameEntity> spareEntities = Array1<GameEntity>(1);
    int state = 0;  // 0 idle, 1 player duel, 2 truce sign, 3 hidden, 5 task or beast battle, -1 out
    int busy = 0;
    Array1<std::string> offlineEvents = Array1<std::string>(1);
    int acceptsChat = 0;

    bool operator==(const PlayerRecord&) const = default;
};

}  // namespace lc
