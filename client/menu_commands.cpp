#include "client/menu_commands.h"

#include <string_view>

#include "actions/task_office.h"
#include "audio/music_menu.h"
#include "client/announcements.h"
#include "client/connect_commands.h"
#include "client/help_menus.h"
#include "client/menu_auto_accept_chat.h"
#include "client/menu_battle_record.h"
#include "client/menu_generals_list.h"
#include "client/menu_player_list.h"
#include "client/menu_set_password.h"
#include "client/public_chat.h"
#include "client/menu_view_position.h"
#include "client/on_menu_manual.h"
#include "community/coin_shop.h"
#include "community/leaderboard_report.h"
#include "community/member_rewards.h"
#include "community/recommended_servers.h"
#include "community/site_links.h"
#include "server/server_start.h"

namespace lc {
namespace {

struct MenuRow {
    std::string_view caption;
    void (*handle)(Game&);
};

// One row per menu item the client handles.
constexpr MenuRow kMenuRows[] = {
    {kMenuFirstConnect, OnMenuFirstConnect},
    {kMenuReconnect, OnMenuReconnect},
    {"操作说明(&O)", OnMenuManual},
    {kMenuViewPosition, OnMenuViewPosition},
    {"查看玩家列表(&P)", OnMenuPlayerList},
    {"查看将士列表(&J)", OnMenuGeneralsList},
    {"查看本次战绩(&H)", OnMenuBattleRecord},
    {"查看游戏公告(&M)", OnMenuAnnouncements},
    {kMenuChatLog, OnMenuChatLog},
    {"设置密码(&C)", OnMenuSetPassword},
    {"自动接受公聊(&M)", OnMenuAutoAcceptChat},
    {"向声弈管理员索取邀请码(&M)", OnMenuAskInvitationCode},
    {"关于(&A)", OnMenuAbout},
    {"测试游戏", OnMenuTestGame},
    {"新游戏(&N)", OnMenuNewGame},
    {"另存游戏(&A)", OnMenuSaveGameAs},
    {"建立服务器(&S)", OnMenuBuildServer},
    {"查看/修改服务器参数(&S)", OnMenuBuildServer},
    {"停止(&P)", OnMenuMusicStop},
    {"增加音量(&U)", OnMenuVolumeUp},
    {"减小音量(&D)", OnMenuVolumeDown},
    {"从推荐服务器IP进入新游戏或继续游戏(&I)", OnMenuRecommendedServers},
    {"获取声弈币和威望(&R)", OnMenuClaimSiteRewards},
    {"用声弈币购买道具(&B)", OnMenuCoinShop},
    {"领取/提交任务(&T)", OnMenuTasks},
    {"上报战绩到声弈网(&Y)", OnMenuReportResults},
    {"查看声弈网最新更新(&U)", OnMenuSiteUpdates},
    {"进入声弈网畅谈区(&T)", OnMenuSiteForum},
    {"声弈网首页(&L)", OnMenuSiteHome},
    {"声弈网商店(&W)", OnMenuWebShop},
};

}  // namespace

bool RunMenuCommand(Game& game, const std::string& caption) {
    for (const MenuRow& row : kMenuRows) {
        if (row.caption == caption) {
            row.handle(game);
            return true;
        }
    }
    return false;
}

std::vector<std::string> MenuCommandCaptions() {
    std::vector<std::string> captions;
    for (const MenuRow& row : kMenuRows) captions.emplace_back(row.caption);
    return captions;
}

}  // namespace lc
