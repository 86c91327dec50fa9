#include "server/server_start.h"

#include <mutex>

#include "audio/sound_effects.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "roster/lord_categories.h"
#include "server/address_page.h"
#include "server/server_snapshot.h"

namespace lc {
namespace {

constexpr int kCloseMusic = 5;

// Asked until the answer lies in 15..44; Cancel keeps the last answer and so asks again.
int AskPlayerLimit(Dialogs& dialogs, const std::string& prompt, int current, bool initialIsCurrent) {
    int limit = current;
    do {
        const std::string initial = initialIsCurrent ? Dec(limit) : "44";
        if (const std::optional<std::string> answer = dialogs.AskText(prompt, "设置玩家上限", initial))
            if (const std::optional<int> typed = ParseNumber(Trim(*answer))) limit = *typed;
    } while (limit < kMinMaxPlayers || limit > kMaxMaxPlayers);
    return limit;
}

void SetPlayerLimit(World& world, int limit) {
    std::lock_guard lock(world.worldMutex);
    world.serverState.maxPlayers = limit;
    AssignLordCategories(world.roster, world.lordIds, limit);
}

std::string LocalAddress() {
    const std::vector<std::string> addresses = LocalAddresses();
    return addresses.empty() ? std::string() : addresses.front();
}

std::string AddressBoxText(const std::string& externalAddress, const Settings& settings) {
    return "你的服务器IP地址是\r\n" + externalAddress +
           "\r\n已复制到剪贴板。\r\n您可以把它直接公布给好友。您也可以选择上网查询IP地址。\r\n点击‘确定’使用本IP地址，点击‘取消’登录" +
           SiteName(settings.ipLookupSite) + "查询。";
}

// The address box; Cancel opens the IP-lookup site.
void ShowAddressBox(Game& game, const std::string& text) {
    Platform& platform = game.platform;
    if (!platform.dialogs.AskOkCancel(text, "获取服务器地址") && !platform.settings.ipLookupSite.empty())
        platform.links.Open(platform.settings.ipLookupSite);
}

void ChangeServerParameters(Game& game) {
    int current = 0;
    std::string externalAddress;
    {
        std::lock_guard lock(game.world.worldMutex);
        current = game.world.serverState.maxPlayers;
        externalAddress = game.world.serverState.externalAddress;
    }
    SetPlayerLimit(game.world, AskPlayerLimit(game.platform.dialogs, "请修改已有服务器的最多允许的玩家连线数（15-44）：",
                                              current, true));
    game.platform.clipboard.SetText(externalAddress);
    ShowAddressBox(game, AddressBoxText(externalAddress, game.platform.settings));
}

void ShowProclamationList(Game& game, const Array1<std::string>& proclamations) {
    WindowModel& window = game.platform.window;
    std::vector<ListItem> items = {{"如须发送公告给所有在线玩家，请选择以下内容，按回车发送。", 0}};
    for (int i = 1; i <= proclamations.Count(); ++i) items.push_back({proclamations[i], i});
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetEnabled(Control::SelectionList, true);
}

void BuildServer(Game& game) {
    Platform& platform = game.platform;
    WindowModel& window = platform.window;
    World& world = game.world;
    SetPlayerLimit(world, AskPlayerLimit(platform.dialogs, "请输入最多允许的玩家连线数（15-44）：", 0, false));
    {
        std::lock_guard lock(world.worldMutex);
        // A built server is told by its host name, so it is never left empty.
        const std::string hostName = HostName();
        world.serverState.hostName = hostName.empty() ? "localhost" : hostName;
        world.serverState.port = platform.settings.port;
    }
    // Fetched without the lock: the page may take seconds.
    const std::string externalAddress = FetchExternalAddress(platform.settings);
    const std::string localAddress = LocalAddress();
    std::string title, version;
    Array1<std::string> proclamations;
    {
        std::lock_guard lock(world.worldMutex);
        world.serverState.externalAddress = externalAddress;
        title = world.profile.GetTitle();
        version = world.profile.GetVersion();
        proclamations = world.proclamations;
    }
    platform.clipboard.SetText(externalAddress);

    window.SetMenuCaption("建立服务器(&S)", "查看/修改服务器参数(&S)");
    window.SetCaption("服务器--" + title + version);
    for (const char* item : {"继续游戏_重连服务器(&C)", "新游戏_首次连接服务器(&N)", "从推荐服务器IP进入新游戏或继续游戏(&I)"})
        window.SetMenuEnabled(item, false);
    ShowAddressBox(game, AddressBoxText(externalAddress, platform.settings) +
                             "\r\n如果您要在局域网内部建立战场，您可以使用以下地址：\r\n" + localAddress);
    window.SetText(Control::DisplayBox,
                   "服务器建立成功，您的服务器外网地址已经复制到剪贴板，具体是：\r\n" + externalAddress +
                       "\r\n您的服务器内网地址（用于局域网内部连机游戏）是：\r\n" + localAddress +
                       "\r\n您可以按ESC键将服务器最小化至托盘，如果本机要连接该服务器，请另开一次游戏程序。\r\n您也可以按TAB键切换到服务器通告列表。");
    {
        std::lock_guard lock(world.worldMutex);
        const std::string description = title + "战场建立成功！\r\n服务器地址：\r\n" + externalAddress +
                                        "\r\n内网地址（局域网内部连机使用）：\r\n" + localAddress;
        Array1<std::string>& news = world.serverState.newsLog;
        if (news.Empty()) news.Append(description);
        else news[1] = description;
        world.listMode = ListMode::Proclamations;
    }
    ShowProclamationList(game, proclamations);
    ControlMusic(platform.audio, platform.runFolder, "", kCloseMusic);
    window.SetEnabled(Control::DisplayBox, true);
    window.SetFocus(Control::DisplayBox);
    window.SetMenuEnabled("查看(&V)", true);
    for (const char* item : {"查看玩家列表(&P)", "查看将士列表(&J)", "查看本次战绩(&H)"}) window.SetMenuEnabled(item, false);
    platform.timer.SetPeriod(1000);
    // Takes the world lock itself.
    RestoreServerState(game);
}

}  // namespace

void OnMenuBuildServer(Game& game) {
    bool built = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        built = !game.world.serverState.hostName.empty();
    }
    if (built) ChangeServerParameters(game);
    else BuildServer(game);
}

}  // namespace lc
