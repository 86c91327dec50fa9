// Words of the login that a server sends out of turn: before their step, after it, while a box of
// the login is open (they reach the game once it is answered, and the step then on judges them),
// during a running game, and twice. Each is taken only during its own step: the login goes on as
// if the stray had not come, and a running game is left as it was.
#include <algorithm>
#include <optional>

#include "client/connect_commands.h"
#include "client/machine_secret_store.h"
#include "client_fixture.h"
#include "support/forwarding_client.h"

namespace lc::testing {
namespace {

// Where the login stands when the server sends its strays.
enum class At { Greeting, Identification, Registration, NicknameBox, ResumeBoxes, ResumeLogin, Playing };

// What the player and the server can tell of a client once its login is over.
struct Outcome {
    std::vector<int> generals;
    std::string nickname;
    int playerId = 0;
    int gold = 0;
    bool firstConnectOn = false;
    bool reconnectOn = false;
    bool connected = false;
    bool awaitingReply = false;
    std::vector<std::string> sent;
    std::vector<std::string> sounds;
    std::string display;
    size_t boxesAsked = 0;
    std::vector<std::string> secrets;  // kept for each nickname the roads use
};

void ExpectSame(const Outcome& got, const Outcome& want) {
    EXPECT_EQ(got.generals, want.generals);
    EXPECT_EQ(got.nickname, want.nickname);
    EXPECT_EQ(got.playerId, want.playerId);
    EXPECT_EQ(got.gold, want.gold);
    EXPECT_EQ(got.firstConnectOn, want.firstConnectOn);
    EXPECT_EQ(got.reconnectOn, want.reconnectOn);
    EXPECT_EQ(got.connected, want.connected);
    EXPECT_EQ(got.awaitingReply, want.awaitingReply);
    EXPECT_EQ(got.sent, want.sent);
    EXPECT_EQ(got.sounds, want.sounds);
    EXPECT_EQ(got.display, want.display);
    EXPECT_EQ(got.boxesAsked, want.boxesAsked);
    EXPECT_EQ(got.secrets, want.secrets);
}

// The real client control, counting the markers that have reached the game: once one has,
// everything the server sent before it has been dealt with.
class MarkedClient final : public ForwardingClient {
public:
    static constexpr const char* kMarker = "zzmark";  // a key the game does not know
    int marksDealtWith = 0;

    void SetEvents(Events events) override {
        Events mine = events;
        mine.dataArrived = [this, arrived = events.dataArrived](const std::string& message) {
            if (arrived) arrived(message);
            if (message == kMarker) ++marksDealtWith;
        };
        inner_->SetEvents(std::move(mine));
    }
};

class LoginWords : public ClientFixture {
protected:
    // A login on the road of a new game (whose first nickname is taken) or of a returning
    // player, to the first moment of the game; the server sends the strays when the login
    // stands at `at`. Nothing when the road could not go on.
    std::optional<Outcome> Play(bool returning, At at, const std::vector<std::string>& strays);

    ScriptedServer server{false};  // the road greets
};

std::optional<Outcome> LoginWords::Play(bool returning, At at, const std::vector<std::string>& strays) {
    game.reset();
    headless.reset();
    // Each login on a machine of its own: nothing kept from the one before.
    for (const char* file : {"settings.ini", "config.ini"}) std::filesystem::remove(folder / file);
    auto marked = std::make_unique<MarkedClient>();
    MarkedClient& client = *marked;
    StartClient(server.Port(), std::move(marked));
    server.received.clear();
    const std::vector<std::string> answers =
        returning ? std::vector<std::string>{"127.0.0.1", "赵六", "secret"} : std::vector<std::string>{"张三", "127.0.0.1", "李四"};
    for (const std::string& answer : answers) Dialogs().QueueText(answer);
    for (int spare = 0; spare < 3; ++spare) Dialogs().QueueText("王五");  // for boxes that nobody should ask

    size_t looked = 0;
    // The client has sent a message that starts with start, since the last one found.
    const auto sent = [&](const std::string& start) {
        const bool found = RunUntil([&] {
            while (looked < server.received.size())
                if (server.received[looked++].starts_with(start)) return true;
            return false;
        });
        if (!found) ADD_FAILURE() << "the client never sent " << start;
        return found;
    };
    int marks = 0;
    bool strayed = false;
    // The strays go if the login stands at their moment; true when they went.
    const auto stray = [&](At here) {
        if (here != at || std::exchange(strayed, true)) return false;
        for (const std::string& message : strays) server.SendText(message);
        return true;
    };
    // The login stands here: the strays go if it is their moment, and the client has dealt
    // with everything the server sent before it goes on.
    const auto point = [&](At here) {
        stray(here);
        server.SendText(MarkedClient::kMarker);
        ++marks;
        const bool dealtWith = RunUntil([&] { return client.marksDealtWith >= marks; });
        if (!dealtWith) ADD_FAILURE() << "the client did not take the marker";
        return dealtWith;
    };
    // What comes while a box is open waits, and reaches the game once the box is answered: by
    // then the next step is on.
    Dialogs().WhileOpen([&](const ScriptedDialogs::Shown& shown) {
        const bool sent = (shown.text == "输入上次所用的昵称：" && stray(At::ResumeBoxes)) ||
                          (shown.text == "此昵称已被其他玩家使用，请重新取名（2-10字节）" && stray(At::NicknameBox));
        if (sent) RunUntil([] { return false; }, 50);
    });

    const int entered = server.entered;
    if (!Window().ChooseMenu(returning ? kMenuReconnect : kMenuFirstConnect)) return std::nullopt;
    if (!RunUntil([&] { return server.entered > entered && headless->client->IsConnected(); })) return std::nullopt;
    if (!point(At::Greeting)) return std::nullopt;
    server.Send(IdentityRequest{});
    if (!sent(returning ? "bb02" : "bb01") || !point(At::Identification)) return std::nullopt;
    if (returning) {
        server.Send(IndexAssigned{5});
        if (!sent("nn") || !point(At::ResumeLogin)) return std::nullopt;
        ResumeState state;
        state.gold = 1234;
        state.x = 3;
        state.y = 4;
        state.generalCount = 2;
        state.generals = {{12, 80, 300, 5, 2, 0, 0, 7}};
        server.Send(state);
        server.Send(MachineSecret{"5e"});
        if (!sent(WriteMessage(ChatAcceptReport{5, 1}))) return std::nullopt;
    } else {
        server.Send(IndexAssigned{7});
        if (!sent("gg张三") || !point(At::Registration)) return std::nullopt;
        server.Send(NicknameTaken{});
        if (!sent("gg李四")) return std::nullopt;
        server.Send(LordAssigned{kLordIds[0], 8, 6});
        server.Send(MachineSecret{"7e"});
        if (!sent(WriteMessage(ChatAcceptReport{7, 1}))) return std::nullopt;
    }
    if (!point(At::Playing)) return std::nullopt;

    Outcome outcome;
    {
        std::lock_guard lock(W().worldMutex);
        for (int i = 1; i <= W().ownGenerals.Count(); ++i) outcome.generals.push_back(W().ownGenerals[i].GetId());
        outcome.nickname = W().localPlayer.nickname;
        outcome.playerId = W().localPlayer.playerId;
        outcome.gold = W().profile.GetGold();
    }
    outcome.firstConnectOn = Window().MenuEnabled(kMenuFirstConnect);
    outcome.reconnectOn = Window().MenuEnabled(kMenuReconnect);
    outcome.connected = headless->client->IsConnected();
    outcome.awaitingReply = headless->client->AwaitingReply();
    outcome.sent = server.received;
    outcome.sounds = Sounds();
    outcome.display = Display();
    outcome.boxesAsked = Dialogs().History().size();
    for (const char* nickname : {"张三", "李四", "赵六"})
        outcome.secrets.push_back(KeptMachineSecret(*game, "127.0.0.1", nickname));
    return outcome;
}

TEST_F(LoginWords, AWordOutOfItsTurnChangesNothing) {
    ResumeState otherGame;
    otherGame.gold = 99;
    otherGame.x = 2;
    otherGame.y = 2;
    otherGame.generalCount = 1;
    otherGame.generals = {{40, 1, 0, 0, 0, 0, 0, 0}};
    const std::string greeting = WriteMessage(IdentityRequest{});
    const std::string index = WriteMessage(IndexAssigned{9});
    const std::string taken = WriteMessage(NicknameTaken{});
    const std::string lord = WriteMessage(LordAssigned{kLordIds[1], 1, 1});
    const std::string resume = WriteMessage(otherGame);
    const std::string secret = WriteMessage(MachineSecret{"0bad"});
    struct Case {
        const char* name;
        bool returning;
        At at;
        std::vector<std::string> strays;
    };
    std::vector<Case> cases = {
        // Before its step.
        {"IndexBeforeTheGreeting", false, At::Greeting, {index}},
        {"LordBeforeTheGreeting", false, At::Greeting, {lord}},
        {"LordBeforeTheIndex", false, At::Identification, {lord}},
        {"NicknameTakenBeforeTheIndex", false, At::Identification, {taken}},
        {"SecretBeforeTheIndex", false, At::Identification, {secret}},
        {"SecretBeforeTheLord", false, At::Registration, {secret}},
        {"ResumeBeforeTheIndex", true, At::Identification, {resume}},
        {"SecretBeforeTheResume", true, At::ResumeLogin, {secret}},
        {"SecretAtTheLoginBoxes", true, At::ResumeBoxes, {secret}},
        // A step of the other road.
        {"ResumeInANewGame", false, At::Registration, {resume}},
        {"LordInAResume", true, At::ResumeLogin, {lord}},
        {"NicknameTakenInAResume", true, At::ResumeLogin, {taken}},
        {"NicknameTakenAtTheLoginBoxes", true, At::ResumeBoxes, {taken}},
        {"LordAtTheLoginBoxes", true, At::ResumeBoxes, {lord}},
        {"ResumeAtTheNicknameBox", false, At::NicknameBox, {resume}},
        // After its step, and twice.
        {"GreetingTwice", false, At::Identification, {greeting}},
        {"GreetingAtTheLogin", true, At::ResumeLogin, {greeting}},
        {"IndexTwice", false, At::Registration, {index}},
        {"IndexAtTheLoginBoxes", true, At::ResumeBoxes, {index}},
        {"IndexAfterTheLogin", true, At::ResumeLogin, {index}},
        {"IndexAtTheNicknameBox", false, At::NicknameBox, {index}},
    };
    // During a running game, each of them, on both roads (the secret a second time).
    for (const bool returning : {false, true})
        for (const std::string& word : {greeting, index, taken, lord, resume, secret})
            cases.push_back({returning ? "InAResumedGame" : "InANewGame", returning, At::Playing, {word}});

    std::optional<Outcome> roads[2];
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "ReturningRoad" : "NewGameRoad");
        roads[returning] = Play(returning, At::Playing, {});
        ASSERT_TRUE(roads[returning]);
        ASSERT_FALSE(roads[returning]->generals.empty());
        EXPECT_FALSE(roads[returning]->firstConnectOn);
        EXPECT_TRUE(roads[returning]->connected);
    }
    EXPECT_EQ(roads[false]->secrets, (std::vector<std::string>{"", "7e", ""}));
    EXPECT_EQ(roads[true]->secrets, (std::vector<std::string>{"", "", "5e"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.strays.front().substr(0, 4));
        const std::optional<Outcome> outcome = Play(c.returning, c.at, c.strays);
        if (outcome) ExpectSame(*outcome, *roads[c.returning]);
        else ADD_FAILURE() << "the login did not reach the game";
    }
}

}  // namespace
}  // namespace lc::testing
