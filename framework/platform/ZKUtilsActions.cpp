// ZKUtilsActions.cpp — every Java feature by its action code: the parameter strings the Java
// side expects, and the few answers the library reads (flags, cached names, device queries).
#include "framework/platform/ZKBridgeState.h"

#include "framework/platform/ZKActionCodes.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

using namespace ZKActionCode;

namespace {

// Appending a null pointer to a std::string or building a string_view from one is undefined, so
// optional C strings pass through here first.
const char* orEmpty(const char* text) { return text ? text : ""; }
const char* flagText(bool flag) { return flag ? "1" : "0"; }

// Parts in order with `separator` between them; a null part is an empty one.
std::string join(std::initializer_list<const char*> parts, char separator) {
    std::string joined;
    // A flag rather than a test for an empty result: an empty first part still gets its separator,
    // so {null, "b"} gives "|b" and each part keeps its position.
    bool first = true;
    for (const char* part : parts) {
        if (!first) joined += separator;
        joined += orEmpty(part);
        first = false;
    }
    return joined;
}

// The callers pass floats with "%f", which gives six decimals: 1.5 becomes "1.500000". The longest
// finite float needs 47 characters with its sign, so 64 are enough; anything longer would be cut,
// not overrun.
std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string decimal(int value) { return std::to_string(value); }

// Turns a design-space rectangle into "x,y,w,h" in runtime pixels. The origin is converted with
// the left-bottom alignment, while the size takes no alignment. The commas inside let playVideo
// join whole rectangles with '|'.
std::string pixelRect(const engine::Rect& rect) {
    char text[96];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", ZKUtils::design2RuntimeX(rect.origin.x, ZKAlignmentLeftBottom),
                  ZKUtils::design2RuntimeY(rect.origin.y, ZKAlignmentLeftBottom),
                  ZKUtils::design2RuntimeW(rect.size.width), ZKUtils::design2RuntimeH(rect.size.height));
    return text;
}

// Asks once per non-empty answer; an empty answer is asked again next time.
const std::string& cachedAnswer(std::string& cache, int code) {
    // The cache strings live in ZKBridgeState, and setBridgeTransport empties them, so a new
    // transport is asked afresh. The returned reference points into that state; the callers here
    // return a copy of it.
    if (cache.empty()) cache = ZKUtils::callaction_retstr(code, "");
    return cache;
}

}  // namespace

void ZKUtils::openURL(const char* url) { callaction_void(kOpenURL, url); }

void ZKUtils::sendEMail(const char* to, const char* subject, const char* body, const char* attachment) {
    callaction_void(kSendEMail, join({to, subject, body, attachment}, '|').c_str());
}

void ZKUtils::showMessageYesNo(const char* text, int tag, ActionCallback callback) {
    callaction_void_callback(kShowMessageYesNo, tag, text, std::move(callback));
}

void ZKUtils::showMessageYesNo(const char* title, const char* text, int tag, ActionCallback callback) {
    // Without a title the text is sent alone, with no leading '|': "Sure?" instead of
    // "Quit|Sure?".
    if (!title) return showMessageYesNo(text, tag, std::move(callback));
    callaction_void_callback(kShowMessageYesNo, tag, join({title, text}, '|').c_str(), std::move(callback));
}

// The empty callback still replaces the pending one, so the answer to this box cannot reach the
// callback of an earlier call. It also means that showing a plain message drops whatever callback
// was waiting.
void ZKUtils::showMessage(const char* text) { callaction_void_callback(kShowMessage, -1, text, {}); }

void ZKUtils::showMessage(const char* title, const char* text) {
    if (!title) return showMessage(text);
    callaction_void_callback(kShowMessage, -1, join({title, text}, '|').c_str(), {});
}

void ZKUtils::showMessage3Button(const char* text, int tag, ActionCallback callback) {
    callaction_void_callback(kShowMessage3Button, tag, text, std::move(callback));
}

void ZKUtils::showMessage3Button(const char* title, const char* text, const char* button1, const char* button2,
                                 const char* button3, int tag, ActionCallback callback) {
    // Title, text and the first button always take a place, even when null. The other two are
    // added only when given, so a box with two buttons sends "T|M|A|B" and one with a single
    // button "T|M|A".
    std::string param = join({title, text, button1}, '|');
    for (const char* button : {button2, button3})
        if (button) param += std::string("|") + button;
    callaction_void_callback(kShowMessage3Button, tag, param.c_str(), std::move(callback));
}

void ZKUtils::facebookUploadPhoto(const char* picture, const char* text, const char* tag) {
    // The tag is the last argument but the first part of the string. With the null tag from
    // richSharePhoto the string starts with the separator: "|picture|text".
    callaction_void(kSharePhoto, join({tag, picture, text}, '|').c_str());
}

void ZKUtils::sharePhoto(const char* picture, const char* text, const char* tag) {
    facebookUploadPhoto(picture, text, tag);
}

void ZKUtils::richSharePhoto(const char* picture, const char* text) { facebookUploadPhoto(picture, text, nullptr); }

void ZKUtils::showMoreGameButton(float x, float y, float w, float h, float a, float b, int alignment, char c) {
    // Only coordinates from zero up are converted; a negative one is sent as it is, cut to an
    // integer, so -1 arrives as "-1" whatever the screen scale.
    int px = x >= 0 ? design2RuntimeX(x, alignment) : int(x);
    int py = y >= 0 ? design2RuntimeY(y, alignment) : int(y);
    // The worst case fits: four integers of 11 characters, two floats of 47, one character and six
    // commas make 145, plus the terminator.
    char param[160];
    std::snprintf(param, sizeof param, "%d,%d,%d,%d,%c,%f,%f", px, py, design2RuntimeW(w), design2RuntimeH(h), c,
                  double(a), double(b));
    callaction_void(kShowMoreGameButton, param);
}

void ZKUtils::hideMoreGameButton() { callaction_void(kHideMoreGameButton, ""); }

void ZKUtils::updateMoreGameData(const char* a, bool flag, const char* appId) {
    std::string_view id = orEmpty(appId);
    // The message does not stop the call: the data is still sent, with an empty part for a null
    // id. Like every showMessage, it replaces the pending callback.
    if (id.empty() || id == "debug_appid") showMessage("ERROR", "please set APPID");
    callaction_void(kUpdateMoreGameData, join({a, flagText(flag), appId}, ',').c_str());
}

void ZKUtils::checkRatingOnStartup(const char* t1, const char* t2, const char* link, bool flag) {
    // The separator belongs to the action: this one takes commas where the message boxes take '|'.
    // Changing it here needs the same change on the receiving side.
    callaction_void(kCheckRatingOnStartup, join({t1, t2, link, flagText(flag)}, ',').c_str());
}

void ZKUtils::promptForRating(const char* t1, const char* t2, const char* link, bool flag) {
    // Sends the same parameter layout as checkRatingOnStartup under its own action code, then
    // records an event.
    callaction_void(kPromptForRating, join({t1, t2, link, flagText(flag)}, ',').c_str());
    umengEvent0("initiativeRate");
}

void ZKUtils::setMoreGameFolder(const char* path) { callaction_void(kSetMoreGameFolder, path); }

void ZKUtils::showMoreGameDialog(const char* appId, const char* link) {
    callaction_void(kShowMoreGameDialog, join({appId, link}, ',').c_str());
}

void ZKUtils::showAwardDialog(const char* appId, const char* address) {
    callaction_void(kShowAwardDialog, join({appId, address}, '|').c_str());
}

void ZKUtils::showARCamera(int tag, const char* text, float f1, float f2, float f3, float f4, ActionCallback cb,
                           float f5, const char* extra) {
    std::string param = orEmpty(text);
    // f5 stands after the callback in the signature but directly after f4 in the string, which is
    // text|f1|f2|f3|f4|f5|extra.
    for (float f : {f1, f2, f3, f4, f5}) param += "|" + number("%f", f);
    param += std::string("|") + orEmpty(extra);
    callaction_void_callback(kShowARCamera, tag, param.c_str(), std::move(cb));
}

void ZKUtils::selectPhotoFromDeviceAlbum(int tag, ActionCallback callback, bool flag) {
    // The album has no action of its own: it goes through showARCamera with empty text and zero
    // numbers, and the last part selects it. With the flag set the string ends in "|OPEN_ALBUM,1".
    // The temporary string lives until the call returns, so its c_str() stays valid.
    showARCamera(tag, "", 0, 0, 0, 0, std::move(callback), 0, (std::string("OPEN_ALBUM,") + flagText(flag)).c_str());
}

void ZKUtils::selectPhotoFromDeviceCamera(int tag, ActionCallback callback, bool flag) {
    showARCamera(tag, "", 0, 0, 0, 0, std::move(callback), 0, (std::string("OPEN_CAMERA,") + flagText(flag)).c_str());
}

// Only the first character counts, and an empty answer means false.
bool ZKUtils::backPressed() { return callaction_retstr(kBackPressed, "").starts_with('1'); }

std::string ZKUtils::getDeviceType() { return cachedAnswer(ZKBridgeState::get().deviceType, kGetDeviceType); }

void ZKUtils::umengEvent(const char* name, const std::vector<const char*>& arguments) {
    // The name and its arguments form one comma list, for example "buy,gem,5". A null argument
    // leaves an empty place, so the later ones keep their positions.
    std::string param = orEmpty(name);
    for (const char* argument : arguments) param += std::string(",") + orEmpty(argument);
    callaction_void(kUmengEvent, param.c_str());
}

void ZKUtils::talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, ActionCallback callback) {
    char param[160];
    std::snprintf(param, sizeof param, "%f,%f,%f,%c,%f", double(a), double(b), double(c), flag ? '1' : '0',
                  double(d));
    callaction_void_callback(kTalkingStartRecord, tag, param, std::move(callback));
}

void ZKUtils::talkingStopRecord() { callaction_void(kTalkingStopRecord, ""); }

void ZKUtils::talkingStartPlayLast(float a, int tag, ActionCallback callback) {
    callaction_void_callback(kTalkingStartPlayLast, tag, number("%f", a).c_str(), std::move(callback));
}

void ZKUtils::talkingStopPlaying(bool flag) { callaction_void(kTalkingStopPlaying, flagText(flag)); }

void ZKUtils::clearAllLocalNotifications() { callaction_void(kClearAllLocalNotifications, ""); }

void ZKUtils::addLocalNotification(const char* text, float seconds, bool flag, const char* key) {
    // The order is text, seconds, flag, key, as in "Hi|60.000000|1|daily". The temporary from
    // number() lasts to the end of the whole statement, so its pointer is still valid inside join.
    callaction_void(kAddLocalNotification,
                    join({text, number("%f", seconds).c_str(), flagText(flag), key}, '|').c_str());
}

void ZKUtils::showForParentDialog(const char* appId, const char* address) {
    callaction_void(kShowForParentDialog, join({appId, address}, '|').c_str());
}

// Only the exact answer "Y" counts as connected; an empty or different answer means no network. It
// is asked on every call and not cached, since the state can change.
bool ZKUtils::isNetworkAvailable() { return callaction_retstr(kIsNetworkAvailable, "") == "Y"; }

std::string ZKUtils::getPlatformStoreName() {
    return cachedAnswer(ZKBridgeState::get().storeName, kGetPlatformStoreName);
}

// The default is the reverse of the network checks: only the exact answer "0" disables, so an
// empty answer counts as enabled.
bool ZKUtils::isMoreGameEnabled() { return callaction_retstr(kIsMoreGameEnabled, "") != "0"; }

// atoi gives 0 for an empty or non-numeric answer, so a failed query looks the same as an uptime
// of zero.
int ZKUtils::getSystemUptime() { return std::atoi(callaction_retstr(kGetSystemUptime, "").c_str()); }

void ZKUtils::setMoreGameDialogClickCallbackEnabled(bool on) {
    callaction_void(kSetMoreGameDialogClickCallbackEnabled, flagText(on));
}

void ZKUtils::setRateClickCallbackEnabled(bool on) {
    callaction_void(kSetRateClickCallbackEnabled, flagText(on));
}

void ZKUtils::setMoreGameEventCallbackEnabled() { callaction_void(kSetMoreGameEventCallbackEnabled, ""); }

void ZKUtils::playVideo(const char* file, ActionCallback callback, const char* text, const engine::Rect& videoRect,
                        const engine::Rect& buttonRect) {
    // Two levels of separators: '|' between the four parts and ',' inside each rectangle, as in
    // "file|text|0,0,640,360|10,10,80,40".
    std::string param = join({file, text, pixelRect(videoRect).c_str(), pixelRect(buttonRect).c_str()}, '|');
    callaction_void_callback(kPlayVideo, 0, param.c_str(), std::move(callback));
}

bool ZKUtils::isWifiNetworkAvailable() { return callaction_retstr(kIsWifiNetworkAvailable, "") == "Y"; }

std::string ZKUtils::getDeviceOSFullname() { return callaction_retstr(kGetDeviceOSFullname, ""); }

std::string ZKUtils::getCompassBIStyleDeviceType() {
    return callaction_retstr(kGetCompassBIStyleDeviceType, "");
}

void ZKUtils::showVerificationDialog(int n) { callaction_void(kShowVerificationDialog, decimal(n).c_str()); }

std::string ZKUtils::getLocalizedString(const char* key) {
    return callaction_retstr(kGetLocalizedString, key);
}

void ZKUtils::playVibrateEffect() { callaction_void(kPlayVibrateEffect, ""); }

std::string ZKUtils::getQuenzoChannel() {
    return cachedAnswer(ZKBridgeState::get().channel, kGetQuenzoChannel);
}

std::string ZKUtils::getFullPackageName(const std::string& packageName) {
    // The channel names are matched exactly, including case. A channel missing from this table
    // leaves the package name unchanged.
    static const std::pair<const char*, const char*> kSuffixes[] = {
        {"HUAWEI", ".huawei"}, {"HIAPP", ".huawei.hiapp"}, {"M4399", ".m4399"}, {"XIAOMI", ".mi"},
        {"ALI", ".uc"},        {"WANDOUJIA", ".wdj"},      {"OPPO", ".nearme.gamecenter"}, {"VIVO", ".vivo"},
    };
    const std::string channel = getQuenzoChannel();
    // Views one of the literals in the static table, so it stays valid after the loop.
    std::string_view suffix;
    for (const auto& [name, ending] : kSuffixes)
        if (channel == name) suffix = ending;
    // The ending is added at most once: on channel "XIAOMI", "com.game" becomes "com.game.mi",
    // while "com.game.mi" comes back as it is. An empty suffix means that no table entry matched.
    if (suffix.empty() || endWith(packageName, suffix)) return packageName;
    return packageName + std::string(suffix);
}

bool ZKUtils::isIPhone5() { return getDeviceType() == "iPhone5"; }
// A prefix test, so "iPhone" and "iPhone5" both count, whereas the performance checks below
// compare with the whole name "iPhone".
bool ZKUtils::isSmallScreen() { return startWith(getDeviceType(), "iPhone"); }

bool ZKUtils::isLowPerformanceDevice() {
    // The first call decides for the rest of the process, so the transport has to be installed
    // before anyone asks.
    static const bool low = [] {
        std::string type = getDeviceType();
        // "iPhone" has to match in full, so "iPhone5" is not low, but any type starting with
        // "Android" is.
        return type == "iPhone" || startWith(type, "Android");
    }();
    return low;
}

bool ZKUtils::isIosLowPerformanceDevice() {
    std::string type = getDeviceType();
    return type == "iPad1" || type == "iPhone";
}

// Each of these checks widens the one before: "iPad1" and "iPhone", then also "iPad2", then also
// "iPadMini1". A type added to a narrower check therefore counts in the wider ones too.
bool ZKUtils::isIosLowPerformanceDeviceIPad2() { return isIosLowPerformanceDevice() || getDeviceType() == "iPad2"; }

bool ZKUtils::isIosLowPerformanceDeviceIPad2Mini1() {
    return isIosLowPerformanceDeviceIPad2() || getDeviceType() == "iPadMini1";
}
