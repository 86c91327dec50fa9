// "自动接受公聊(&M)".
#include "client/menu_auto_accept_chat.h"
#include "connected_client.h"

namespace lc::testing {
namespace {

class AutoAcceptChat : public ConnectedClient {};

TEST_F(AutoAcceptChat, ClearingSendsZeroSilentlyAndSettingSendsOneWithSetok) {
    Window().SetMenuChecked(kMenuAutoAcceptChat, true);
    OnMenuAutoAcceptChat(*game);
    EXPECT_FALSE(Window().MenuChecked(kMenuAutoAcceptChat));
    EXPECT_EQ(Sent(), "mm     7mm0");
    EXPECT_TRUE(Sounds().empty());
    W().localPlayer.busy = 2;  // the report is not held back by a running request
    OnMenuAutoAcceptChat(*game);
    EXPECT_TRUE(Window().MenuChecked(kMenuAutoAcceptChat));
    EXPECT_EQ(Sent(), "mm     7mm1");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"setok"});
}

}  // namespace
}  // namespace lc::testing
