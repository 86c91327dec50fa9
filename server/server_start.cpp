#include "server/server_start.h"

#include <mutex>
#include <optional>

#include "audio/sound_effects.h"
#include "community/site_pages.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/runtime_error.h"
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

// Where no external address is known, the local network address is the one to hand out.
std::string AddressToCopy(const std::string& externalAddress, const std::string& localAddress) {
    return externalAddress.empty() ? localAddress : externalAddress;
}

// The lookup is offered only where an IP-lookup site is set.
std::string AddressBoxText(const std::string& externalAddress, const std::string& localAddress,
                           const Settings& settings) {
    const std::string lookup = settings.ipLookupSite.empty()
                                   ? std::string()
                                   : "您也可以选择上网查询IP地址。\r\n点击‘确定’使用本IP地址，点击‘取消’登录" +
                                         SiteName(settings.ipLookupSite) + "查询。";
    if (externalAddress.empty())
        return "你的服务器外网IP地址未知，没能从网上查到。\r\n已把内网地址\r\n" + localAddress +
               "\r\n复制到剪贴板，您可以把它公布给局域网内的好友。" + lookup;
    return "你的服务器IP地址是\r\n" + externalAddress + "\r\n已复制到剪贴板。\r\n您可以把它直接公布给好友。" + lookup;
}

// The address box; true when the operator asks (Cancel) for the IP-lookup site and one is set.
bool AsksForLookupSite(Game& game, const std::string& text) {
    return !game.platform.dialogs.AskOkCancel(text, "获取服务器地址") && !game.platform.settings.ipLookupSite.empty();
}

// How the display box tells that the IP-lookup site did not open.
enum class NoBrowserLine { BelowTheText, InPlaceOfTheText };

// Where nothing opens the IP-lookup site (no browser), "ban", and the display box says why and
// where the site is, once that is known.
void OpenLookupSite(Game& game, NoBrowserLine told) {
    const std::string site = game.platform.settings.ipLookupSite;
    game.platform.links.Open(site, [&game, site, told] {
        GuardEvent([&] {
            PlaySoundEffect(game, "ban");
            WindowModel& window = game.platform.window;
            const std::string noBrowser = NoBrowserText(site, "查询IP地址的网站");
            if (told == NoBrowserLine::BelowTheText)
                window.AppendText(Control::DisplayBox, "\r\n" + noBrowser);
            else
                window.SetText(Control::DisplayBox, noBrowser);
            window.SetFocus(Control::DisplayBox);
        });
    });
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
    const std::string localAddress = LocalAddress();
    game.platform.clipboard.SetText(AddressToCopy(externalAddress, localAddress));
    if (AsksForLookupSite(game, AddressBoxText(externalAddress, localAddress, game.platform.settings)))
        OpenLookupSite(game, NoBrowserLine::InPlaceOfTheText);
}

void ShowProclamationList(Game& game, const Array1<std::string>& proclamations) {
    WindowModel& window = game.platform.window;
    std::vector<ListItem> items = {{"如须发送公告给所有在线玩家，请选择以下内容，按回车发送。", 0}};
    for (int i = 1; i <= proclamations.Count(); ++i) items.push_back({proclamations[i], i});
    window.SetItems(Control::SelectionList, std::move(items), 0);
    window.SetEnabled(Control::SelectionList, true);
}

// A server is built only where the control listens: every copy of the game listens from its
// start, so a copy started earlier (a player's as well as a host's) may hold the port. Tries
// once more; when it still cannot, says why and what to do, and changes nothing.
bool EnsureListening(Game& game) {
    TcpServerControl& server = game.platform.server;
    if (server.IsListening() || server.Listen()) return true;
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox,
                   "服务器建立失败！本机的端口" + Dec(server.Port()) + "已被占用（" + server.ListenError() +
                       "）。\r\n每个游戏程序一打开就占用这个端口，占着它的多半是本机先打开的另一个游戏程序："
                       "如果它已经建立了服务器，要进入游戏请在这里选择新游戏或继续游戏；如果没有，请先关闭它，"
                       "再在这里建立服务器，然后另开一次游戏程序进入游戏。占着端口的若是别的程序，也请关闭它后再建立服务器。");
    window.SetFocus(Control::DisplayBox);
    PlaySoundEffect(game, "ban");
    return false;
}

// The server's description, the first line of the news; an outside address that is not known is
// left out rather than shown blank. The caller holds the world lock.
void SetServerDescription(World& world, const std::string& externalAddress, const std::string& localAddress) {
    const std::string external = externalAddress.empty() ? "" : "\r\n服务器地址：\r\n" + externalAddress;
    const std::string description =
        world.profile.GetTitle() + "战场建立成功！" + external + "\r\n内网地址（局域网内部连机使用）：\r\n" + localAddress;
    Array1<std::string>& news = world.serverState.newsLog;
    if (news.Empty()) news.Append(description);
    else news[1] = description;
}

// The outside address, once the page has told it (empty where it could not): kept, copied, shown
// in the address box and in the display box (followed by what restoring the saved world had to
// say), and named in the server's description.
void TellAddresses(Game& game, const std::string& externalAddress, const std::string& localAddress,
                   const std::string& restoreNotice) {
    Platform& platform = game.platform;
    WindowModel& window = platform.window;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        world.serverState.externalAddress = externalAddress;
        SetServerDescription(world, externalAddress, localAddress);
    }
    platform.clipboard.SetText(AddressToCopy(externalAddress, localAddress));
    const bool lookup = AsksForLookupSite(game, AddressBoxText(externalAddress, localAddress, platform.settings) +
                                                    "\r\n如果您要在局域网内部建立战场，您可以使用以下地址：\r\n" + localAddress);
    const std::string copied = externalAddress.empty()
                                   ? "服务器建立成功，您的服务器外网地址未知，内网地址已经复制到剪贴板。"
                                   : "服务器建立成功，您的服务器外网地址已经复制到剪贴板，具体是：\r\n" + externalAddress;
    // The operator learns that his saved world was kept aside, and whether the backup stood in.
    window.SetText(Control::DisplayBox,
                   copied + "\r\n您的服务器内网地址（用于局域网内部连机游戏）是：\r\n" + localAddress +
                       "\r\n您可以按ESC键将服务器窗口最小化（按Alt+Tab可以切换回来；桌面有通知区域时，那里还会出现本游戏的图标，"
                       "点击它也能让窗口回来），如果本机要连接该服务器，请另开一次游戏程序。\r\n您也可以按TAB键切换到服务器通告列表。" +
                       (restoreNotice.empty() ? "" : "\r\n" + restoreNotice));
    window.SetFocus(Control::DisplayBox);
    if (lookup) OpenLookupSite(game, NoBrowserLine::BelowTheText);
}

void BuildServer(Game& game) {
    Platform& platform = game.platform;
    WindowModel& window = platform.window;
    World& world = game.world;
    if (!EnsureListening(game)) return;
    SetPlayerLimit(world, AskPlayerLimit(platform.dialogs, "请输入最多允许的玩家连线数（15-44）：", 0, false));
    const std::string localAddress = LocalAddress();
    std::string title, version;
    Array1<std::string> proclamations;
    {
        std::lock_guard lock(world.worldMutex);
        // A built server is told by its host name, so it is never left empty.
        const std::string hostName = HostName();
        world.serverState.hostName = hostName.empty() ? "localhost" : hostName;
        world.serverState.port = platform.settings.port;
        title = world.profile.GetTitle();
        version = world.profile.GetVersion();
        proclamations = world.proclamations;
        SetServerDescription(world, "", localAddress);
        world.listMode = ListMode::Proclamations;
    }
    window.SetMenuCaption("建立服务器(&S)", "查看/修改服务器参数(&S)");
    window.SetCaption("服务器--" + title + version);
    for (const char* item : {"继续游戏_重连服务器(&C)", "新游戏_首次连接服务器(&N)", "从推荐服务器IP进入新游戏或继续游戏(&I)"})
        window.SetMenuEnabled(item, false);
    ShowProclamationList(game, proclamations);
    ControlMusic(platform.audio, platform.runFolder, "", kCloseMusic);
    window.SetEnabled(Control::DisplayBox, true);
    window.SetText(Control::DisplayBox, "服务器建立成功，正在从网上查询服务器的外网地址，请稍候……");
    window.SetFocus(Control::DisplayBox);
    window.SetMenuEnabled("查看(&V)", true);
    // The hosting instance does not play: the player's own commands go.
    for (const char* item : {"查看玩家列表(&P)", "查看将士列表(&J)", "查看本次战绩(&H)", "查看/移动位置(&M)", "设置密码(&C)", "互动(&D)"})
        window.SetMenuEnabled(item, false);
    platform.timer.SetPeriod(1000);
    // Takes the world lock itself.
    const std::string notice = RestoreNotice(RestoreServerState(game));
    // The page may take seconds; the server greets and serves its players meanwhile.
    FetchExternalAddress(game, [&game, localAddress, notice](const std::string& address) {
        TellAddresses(game, address, localAddress, notice);
    });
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
