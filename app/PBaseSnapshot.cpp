// PBaseSnapshot.cpp — the dressing scene's photo layer: capture with the watermark, and sharing
// the capture by e-mail, to the social network or to the makers' weekly show.
#include "app/PBase.h"

#include "app/ScreenScale.h"
#include "app/Common.h"
#include "components/QZParentsGate.h"
#include "components/QZPopupMenu.h"
#include "components/QZSnapshotLayer.h"
#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

namespace {

// Takes a photo with a temporary watermark and passes it on when a button of the photo layer is
// clicked. showSnapshot hides the controls, adds the watermark and an optional picture, lets the
// layer capture, and removes both again. The controls stay hidden until the close button leads to
// onSnapshotClosed. Each sharing path first saves the last capture to a file and then hands the
// result to a function run by the parents' gate. initSnapshot must have made the layer before a
// capture can happen.
constexpr int kSnapshotZOrder = 9000;
constexpr float kWatermarkInset = 20;  // points from the visible bottom-right corner
constexpr int kShowDialog = 1212;
constexpr const char* kSelectedSuffix = "_";
constexpr const char* kSelectedFile = "selected";

}  // namespace

void PBase::initSnapshot() {
    // A repeated call keeps the first layer and its buttons.
    if (_snapshotLayer) return;
    _snapshotLayer = QZSnapshotLayer::create(
        [this](engine::Node* node, ZKTouchEvent* event) { onSnapshotClick(node, event); });
    if (!_snapshotLayer) return;
    // Applies to the three sharing buttons; close keeps scale 1. A height scale of 1.5 gives them
    // 1.2.
    const float scale = TO_SCALE_HEIGHT * 0.8f;
    _snapshotLayer->addButton("button/snapshot/close.png", QZSnapshotLayer::kCloseTag, 1, 0, 0, kSelectedSuffix,
                              kSelectedFile, 0);
    // Shares its tag with the pop-up menu's award button. They do not mix, because each menu has
    // its own click method.
    _snapshotLayer->addButton("button/snapshot/contest.png", kTagAward, scale, 0, 0, kSelectedSuffix,
                              kSelectedFile, 0);
    _snapshotLayer->addButton("button/snapshot/email.png", kTagEmail, scale, 0, 0, kSelectedSuffix, kSelectedFile,
                              0);
    _snapshotLayer->addButton("button/snapshot/facebook.png", kTagSocialShare, scale, 0, 0, kSelectedSuffix,
                              kSelectedFile, 0);
    addChild(_snapshotLayer, kSnapshotZOrder);
}

void PBase::showSnapshot(const char* imageFile) {
    onSnapshotBefore();
    Common::sound.play("Common:camera");

    engine::Sprite* picture = nullptr;
    engine::Rect captureRect;  // empty: the whole screen
    // The picture is assigned within the condition. It stays null both without a file and when
    // loading fails, and the later steps use that to tell a scene capture from a picture capture.
    if (imageFile && (picture = engine::Sprite::create(imageFile))) {
        // Fits the width only: a picture 2048 wide in a visible width of 1024 gets scale 0.5, and
        // its height follows, so it need not match the screen's height.
        picture->setScale(_visibleSize.width / picture->getContentSize().width);
        picture->setAnchorPoint(engine::Vec2(0, 0));
        picture->setPosition(engine::Vec2(_visibleOriginX, _visibleOriginY));
        addChild(picture, kSnapshotZOrder);
        // Read after scaling and placing, since the box includes both.
        captureRect = picture->getBoundingBox();
    } else if (imageFile) {
        ZKLog("PBase::showSnapshot", "cannot load %s; capturing the scene", imageFile);
    }

    // Added after the picture at the same z-order, so it is drawn on top of it.
    engine::Sprite* watermark = addWatermark();

    // Both temporary nodes must still be children here. They are removed right after, so the
    // capture has to be complete when this call returns.
    if (_snapshotLayer) _snapshotLayer->snapShow(this, captureRect, !picture, true);

    if (watermark) watermark->removeFromParent();
    if (picture) {
        // The texture is fetched first because removing the sprite may destroy it. Dropping it
        // from the cache frees the memory and makes a file rewritten under the same name load
        // afresh next time.
        engine::Texture2D* texture = picture->getTexture();
        picture->removeFromParent();
        if (texture) engine::Director::getInstance()->getTextureCache()->removeTexture(texture);
    }
    // Runs with the temporary nodes gone but the controls still hidden.
    onSnapshotAfter();
}

engine::Sprite* PBase::addWatermark() {
    engine::Sprite* watermark = engine::Sprite::create("appIcon002.png");
    if (!watermark) return nullptr;
    watermark->setScale(TO_SCALE_HEIGHT);
    // Anchored at its lower-right corner, which for a visible area 1024 wide at the origin lands
    // at (1004, 20). The inset does not grow with the icon's scale.
    watermark->setAnchorPoint(engine::Vec2(1, 0));
    watermark->setPosition(engine::Vec2(_visibleRect.getMaxX() - kWatermarkInset, _visibleOriginY + kWatermarkInset));
    addChild(watermark, kSnapshotZOrder);
    return watermark;
}

// Pairs with onSnapshotClosed; an override of either should keep the two balanced, or the controls
// stay hidden.
void PBase::onSnapshotBefore() {
    if (_popupMenu) _popupMenu->setVisible(false);
    _controlLayer->setVisible(false);
}

void PBase::onSnapshotClosed() {
    if (_popupMenu) _popupMenu->setVisible(true);
    // Restores the layer's own flag only, so a button hidden individually, such as the camera,
    // stays hidden.
    _controlLayer->setVisible(true);
}

void PBase::onSnapshotClick(engine::Node* node, ZKTouchEvent*) {
    if (!node) return;
    switch (node->getTag()) {
    // Every %s in the mail template becomes the store link. The saved photo's text is appended
    // directly, so the template must end with the "|" that precedes the attachment.
    case kTagEmail: {
        Common::sound.play("Common:button");
        // The photo is written before the gate shows, so the gate is not in it.
        std::string mail = ZKUtils::replaceAll(commonValue("Google:EMAIL_SHARE"), "%s",
                                               commonValue("Google:THIS_APP_STORE_URL_LONG")) +
                           ZKUtils::saveLastScreenShot(true, false);
        // Captured by value, because the gate may call the function after this method has
        // returned.
        QZParentsGate::guard([mail] { sendMail(mail); });
        break;
    }
    case kTagSocialShare: {
        Common::sound.play("Common:button");
        // Saved before the gate is shown, as for the e-mail.
        std::string photo = ZKUtils::saveLastScreenShot(true, false);
        QZParentsGate::guard([photo] {
            ZKUtils::sharePhoto(photo.c_str(), "", ZKDeploymentSettings::getString("socialNetworkAppId").c_str());
        });
        break;
    }
    case kTagAward:
        Common::sound.play("Common:button");
        ZKUtils::showMessage3Button(talkText("ShowTitle").c_str(), talkText("ShowText").c_str(),
                                    talkText("Yes").c_str(), talkText("No").c_str(), nullptr, kShowDialog,
                                    [](int, const char* answer) {
                                        // Anything but an answer starting with 1, null included,
                                        // sends nothing.
                                        if (!answer || answer[0] != '1') return;
                                        Common::sound.play("Common:button02");
                                        // The fields follow sendMail's order: recipient, subject,
                                        // body, attachment. A "|" inside one of the texts would
                                        // shift the fields after it.
                                        std::string mail = talkText("ShowAddressee") + "|" + talkText("ShowSubject") +
                                                           "|" + talkText("ShowContent") + "|" +
                                                           ZKUtils::saveLastScreenShot(true, false);
                                        QZParentsGate::guard([mail] { sendMail(mail); });
                                    });
        break;
    case QZSnapshotLayer::kCloseTag:
        Common::sound.play("Common:close");
        onSnapshotClosed();
        break;
    default:
        break;
    }
}
