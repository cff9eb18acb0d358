// P001Award.cpp — the welcome scene's award dialog: the days to the next weekly show (on Fridays)
// and the way to the platform's award page.
#include "game/P001.h"

#include "app/Common.h"
#include "components/QZModalDialog.h"
#include "components/QZParentsGate.h"
#include "engine/nodes/Label.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "game/TJUtils.h"

#include <cstdlib>
#include <string>

namespace {

// Opens the award dialog and writes the countdown into it. showAwardDialog loads the dialog's
// layout, wraps it in a modal dialog and calls setCountdown, which fills the label through
// countdownText; that function works from the date string alone. Both buttons close the dialog,
// and the award button then leads through the parents' gate to the award page.
constexpr int kDialogZOrder = 1000;
constexpr int kShowFriday = 5;  // days from Sunday
constexpr const char* kAwardPageKey = "awardPageAddress";

// Both positions are inclusive: 4 to 5 is the two-digit month, and "05" becomes 5. Text that is no
// number gives 0.
int integerOf(const std::string& ymd, int first, int last) {
    return std::atoi(TJUtils::getSubString(ymd, first, last).c_str());
}

}  // namespace

std::string P001::countdownText(const std::string& ymd) {
    const unsigned fromSunday =
        TJUtils::weekDay(unsigned(integerOf(ymd, 0, 3)), unsigned(integerOf(ymd, 4, 5)),
                         unsigned(integerOf(ymd, 6, 7))) %
        7;
    // Adding 7 keeps the difference from going negative before the remainder is taken. Wednesday
    // (3) gives 9 % 7 = 2, Saturday (6) gives 6 % 7 = 6, and Friday itself gives 0.
    const int days = (kShowFriday - int(fromSunday) + 7) % 7;
    return std::to_string(days) + talkText(days <= 1 ? "CountdownDay" : "CountdownDays");
}

void P001::showAwardDialog() {
    ZKLayerJson* layout = ZKLayerJson::create(kAwardLayoutFile);
    if (!layout) {
        ZKLog("P001::showAwardDialog", "%s did not load; no award dialog", kAwardLayoutFile);
        return;
    }
    // With the anchor in force and set to the middle, the position below places the layout's
    // centre at the window's centre.
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(_winSize.width / 2, _winSize.height / 2);
    QZModalDialog* dialog = QZModalDialog::create(layout, true);
    if (!dialog) return;
    addChild(dialog, kDialogZOrder);
    dialog->show(QZModalDialogAnimationBounce);
    setCountdown(layout);

    // The dialog owns the layout, so it outlives these callbacks.
    layout->setSubNodeOnClick(
        "close",
        [dialog](engine::Node*, ZKTouchEvent*) {
            Common::sound.play("Common:close");
            dialog->close(QZModalDialog::kLastShowType);
        },
        1, 0, true);
    layout->setSubNodeOnClick(
        "award002",
        [dialog](engine::Node*, ZKTouchEvent*) {
            Common::sound.play("Common:close");
            dialog->close(QZModalDialog::kLastShowType);
            // Runs after the dialog has been told to close. The inner function captures nothing,
            // so it does not need the dialog any more.
            QZParentsGate::guard([] {
                ZKUtils::umengEvent1("openAward", "home");
                ZKUtils::showAwardDialog(appId().c_str(), ZKDeploymentSettings::getString(kAwardPageKey).c_str());
            });
        },
        1, 0, true);
}

void P001::setCountdown(ZKLayerJson* dialogLayout) {
    engine::Label* label = dialogLayout ? dialogLayout->getSubLabel("countdownLabel") : nullptr;
    if (!label) return;
    label->setString(countdownText(ZKUtils::getSystemYMD()));
}
