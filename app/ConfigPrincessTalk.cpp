// ConfigPrincessTalk.cpp — the dialog texts of the game in Chinese and in English.
#include "app/ConfigTables.h"

#include "framework/platform/ZKDeploymentSettings.h"

// Builds the dialog text table from one bilingual list, keeping a single language per row. The
// language is asked for once and applied to the whole list, and the mail addressee is added last
// from the deployment settings. Other code finds a text by its exact key through
// ConfigDataTemplate, so renaming a key here means changing its callers too.
template class ConfigDataTemplate<PrincessTalk>;

void PrincessTalk::InitData() {
    using Table = ConfigDataTemplate<PrincessTalk>;
    // When beginBuild() returns false, nothing is inserted and the table stays as it is.
    if (!Table::beginBuild()) return;
    struct Text {
        const char* key;
        const char* chinese;
        const char* other;
    };
    // Both language columns need a string in each row, because the chosen pointer becomes a
    // std::string and a null one would be undefined behaviour.
    static const Text kTexts[] = {
        {"ResetTitle", "还原？", "Reset?"},
        {"ResetText", "你确定需要还原吗？", "Are you sure you want to reset?"},
        {"DeleteTitle", "删除？", "Delete?"},
        {"DeleteText", "你确定需要删除吗？", "Are you sure you want to delete it?"},
        {"FullDressText", "你放置的裙子已经达到数量上限了哦，如果你想放置一个新的，请取消一些吧！",
         "Sorry, the number of dress has reached the maximum limit. Cancel some if you want to add a new "
         "one."},
        {"FullLightText", "你放置的光效已经达到数量上限了哦，如果你想放置一个新的，请取消一些吧！",
         "Sorry, the number of light has reached the maximum limit. Cancel some if you want to add a new "
         "one."},
        {"FullFlowerText", "你放置的花儿已经达到数量上限了哦，如果你想放置一个新的，请取消一些吧！",
         "Sorry, the number of flower has reached the maximum limit. Cancel some if you want to add a new "
         "one."},
        {"FullDecorateText", "你放置的装饰已经达到数量上限了哦，如果你想放置一个新的，请取消一些吧！",
         "Sorry, the number of decorate has reached the maximum limit. Cancel some if you want to add a new "
         "one."},
        {"goMain", "你确定要重新开始吗？所有的更改都将丢失。",
         "Are you sure you want to start over？All changes will be lost."},
        {"No", "否", "NO"},
        {"Yes", "是", "YES"},
        {"ShowTitle", "Velorine--每周之星", "Most Beautiful Dresses of the Week"},
        {"ShowText", "将您最为自豪的美衣作品发送给我们，与其他女孩子们一起参选《Velorine--每周之星》吧！",
         "Join in the weekly Most Beautiful Dresses show. Send us the most awesome photos about your "
         "design."},
        {"ShowSubject", "Velorine", "Submit for Velorine Show"},
        {"ShowContent", "告诉我们你关于Velorine的故事吧！", "Tell us your story about Velorine."},
        // What follows the number of days in the award dialog's countdown to the weekly show.
        {"CountdownDay", " 天", "  Day"},
        {"CountdownDays", " 天", "  Days"},
        // The platform side's own boxes: its quit question and the button of a plain message.
        {"QuitText", "你确定要退出游戏吗？", "Quit the game?"},
        {"OK", "好的", "OK"},
    };
    const bool chinese = Table::isChineseBuild();
    // For "Yes", a Chinese build stores "是" and any other stores "YES"; the row owns copies, not
    // pointers into the list.
    for (const Text& text : kTexts) Table::insert({text.key, chinese ? text.chinese : text.other});
    // Kept out of the list because it is read at run time, under the same setting key for both
    // languages.
    Table::insert({"ShowAddressee", ZKDeploymentSettings::getString("ShowAddressee")});
}
