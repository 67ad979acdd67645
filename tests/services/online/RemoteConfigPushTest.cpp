/*
 * Checks that values set on the server reach an ad manager that is already running. The values are
 * stored through the admin route before the game starts, then the ad manager is created, and only
 * after that is the remote configuration first used here.
 */
#include "ads/AdsManager.h"
#include "online/GameConfig.h"
#include "online/RemoteConfig.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/storage/DataDirectory.h"
#include "services/online/OnlineFixture.h"
#include "ui/AdsObjects.h"

namespace bumpfall::test {
namespace {

using server::test::Backend;
using server::test::ServerProcess;
using server::test::TestDatabase;

class RemoteConfigPushTest : public OnlineFixture {};

TEST_F(RemoteConfigPushTest, ActivatedValuesReachARunningAdManager) {
    TestDatabase db(Backend::Sqlite);
    // The token handed to the server must equal the one sent with the PATCH below.
    ServerProcess server(db.Url(), {}, {{"BUMPFALL_ADMIN_TOKEN", "test-admin"}});
    ASSERT_EQ(server
                  .SendJson("PATCH", "/v1/admin/config",
                            {{"values", {{"EnableReward", false}, {"enable_new_map", true}}}}, "test-admin")
                  .status,
              200);
    StartEngine(UrlOf(server));
    CreateAdsManager();
    ASSERT_NE(AdsManager::Instance, nullptr);
    // The built-in value is true, so the false seen later can only come from the server.
    EXPECT_TRUE(AdsManager::Instance->adsConfig->EnableReward);

    RemoteConfig::GetInstance();
    ASSERT_TRUE(PlayUntil([] { return RemoteConfig::GetInstance().IsFetched(); }));
    ASSERT_TRUE(PlayUntil([&] { return Logged("CvnLogEvent: remoteconfig_fetched"); }));
    EXPECT_FALSE(AdsManager::Instance->adsConfig->EnableReward);
    EXPECT_FALSE(AdsManager::Instance->CanShowReward());
    EXPECT_TRUE(GameConfig::GetInstance().EnableNewMap);
}

}  // namespace
}  // namespace bumpfall::test
