// ConfigCommon.cpp — the platform keys of CommonTemplate. Identifiers, links and addresses come
// from the deployment settings; only the mail texts are fixed here.
#include "app/ConfigTables.h"

#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKUtils.h"

template class ConfigDataTemplate<CommonTemplate>;

void CommonTemplate::InitData() {
    using Table = ConfigDataTemplate<CommonTemplate>;
    if (!Table::beginBuild()) return;
    const bool chinese = Table::isChineseBuild();
    auto setting = [](const char* key) { return ZKDeploymentSettings::getString(key); };

    // The Chinese stores differ per channel, so their link carries the channel's package name.
    const std::string storeLink = chinese ? setting("Google:THIS_APP_STORE_URL_PREFIX.Chinese") +
                                                ZKUtils::getFullPackageName(setting("packageName"))
                                          : setting("Google:THIS_APP_STORE_URL");
    const std::string storePage =
        setting(chinese ? "Google:THIS_APP_STORE_URL_LONG.Chinese" : "Google:THIS_APP_STORE_URL_LONG");
    const char* feedbackSubject =
        chinese ? "关于 Velorine! 的一些反馈! (Android) V" : "Feedback about Velorine!(Android) V";

    Table::insert({"Google:THIS_APP_ID", setting("Google:THIS_APP_ID")});
    Table::insert({"Google:THIS_APP_STORE_URL", storeLink});
    Table::insert({"Google:THIS_APP_STORE_URL_LONG", storePage});
    Table::insert(
        {"Google:EMAIL_FEEDBACK", setting("Google:EMAIL_FEEDBACK_ADDRESS") + "|" + feedbackSubject});
    Table::insert({"Google:EMAIL_SHARE",
                   chinese ? "|Velorine!|找到一个很好玩的女孩游戏，赶快下载下来玩玩吧！\n\n这是下载地址： %s|"
                           : "|Velorine!|Look at the best app for you!\n\nIt's the most fun Kids game.\n\n"
                             "Here is a link to Velorine in the App Store: %s|"});
}
