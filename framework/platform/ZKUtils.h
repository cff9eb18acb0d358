// ZKUtils.h — the framework's toolbox of static functions: strings, file names and folders, time
// and random numbers, the click throttle, angles and rectangles, design-to-screen conversion,
// node look-ups, screen capture with the last-screenshot slot, bezier paths, the sound layer over
// the audio engine, and the bridge to the Java side by action code. Every scene, the touchable
// nodes and the layout readers call it. Main thread only; the few pieces of state are process-wide.
//
// Times come from engine::Clock, so throttles and delays are exact under the virtual clock.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "framework/platform/ZKBridgeTransport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class FiniteTimeAction;
class Image;
class Node;
class ParticleSystem;
class RenderTexture;
class Scene;
class Texture2D;
class TransitionScene;
}  // namespace engine

// How a design coordinate is placed on the screen: centred design area, screen's left/bottom
// edge, or screen's right/top edge.
enum ZKAlignment { ZKAlignmentCenter = 0, ZKAlignmentLeftBottom = 1, ZKAlignmentRightTop = 2 };

// A bezier path point, in the order of the engine's bezier actions.
struct ZKBezierPoint {
    engine::Vec2 endPosition;    // the anchor
    engine::Vec2 controlPoint1;  // the in-handle, before the anchor
    engine::Vec2 controlPoint2;  // the out-handle, after it
};

class ZKUtils {
public:
    // Answer of the Java side to a callback action: (value, text). The text is valid during the call.
    using ActionCallback = std::function<void(int value, const char* text)>;
    using FadeCallback = std::function<void()>;

    // ----- Strings (byte strings; positions are bytes) -----
    static bool equals(std::string_view a, std::string_view b) { return a == b; }
    static bool startWith(std::string_view text, std::string_view prefix);
    static bool endWith(std::string_view text, std::string_view suffix);
    // Replaces the first occurrence in place; false when `from` does not occur.
    static bool replace(std::string& text, std::string_view from, std::string_view to);
    static std::string replace(std::string_view text, std::string_view from, std::string_view to);
    // Repeats replace() from the start until `from` is gone. An empty `from`, or a `to` that
    // contains `from`, would never end: both leave the text unchanged (logged).
    static void replaceAll(std::string& text, std::string_view from, std::string_view to);
    static std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
    // Appends n zero-padded to at least `digits` digits ("k" + 5 with 3 gives "k005").
    static void stringAddInt(std::string& text, int n, int digits);
    static std::string stringAddInt(std::string_view text, int n, int digits);
    // Fields separated by any character of `separators`; runs count as one, trailing ones add nothing.
    static void split(std::string_view text, std::string_view separators, std::vector<std::string>& out);
    static void parseIntString(std::string_view text, std::vector<int>& out);
    // "{x,y}"; without a comma x and y stay as they were.
    static void parsePositionCString(const char* text, float& x, float& y);
    static void parsePositionString(const std::string& text, float& x, float& y) {
        parsePositionCString(text.c_str(), x, y);
    }
    // "r|g|b"; black without two '|'.
    static engine::Color3B parseColorString(const std::string& text);

    // ----- File names and folders -----
    static std::string getFilePath(std::string_view path);
    static std::string getFileName(std::string_view path);
    // The number between the last '/' and the last '.'; -1 without either.
    static int getFileNameNo(std::string_view path);
    static std::string removeFileSuffix(std::string_view path, std::string_view suffix);
    static std::string addFileSuffix(std::string_view path, std::string_view suffix, std::string_view extra);
    static std::string addFileSuffix(std::string_view path, std::string_view suffix, int n);
    // prefix + n zero-padded + suffix (".png" when null).
    static std::string createFileName(std::string_view prefix, int n, int digits, const char* suffix = nullptr);
    static std::string createFileNameSuffix(std::string_view prefix, int first, int second, int digits);
    // prefix + (start + i) zero-padded + ".png" for i in 0..count-1.
    static std::vector<std::string> createFileList(std::string_view prefix, int count, int start, int digits);
    static bool fileExists(const std::string& path);
    // The C library's remove(): 0 on success.
    static int deleteFile(const std::string& path);
    // Atomic; false (logged) when `from` cannot be read or `to` cannot be written.
    static bool copyFile(const std::string& from, const std::string& to);
    // The writable folder, plus `sub` (created with every folder on the way) ending in '/'.
    static std::string getWritableFolderPath(std::string_view sub = {});
    static std::string getCachesFolderPath(std::string_view sub = {}) { return getWritableFolderPath(sub); }
    static std::string getTemporaryFolderPath();
    // Appends folder + "/" + name for each file ending in `suffix`; sortMode 1 ascending, 2 reversed.
    static void getFolderFiles(const std::string& folder, std::vector<std::string>& out, std::string_view suffix,
                               int sortMode);

    // ----- Time, random numbers, throttle -----
    // Milliseconds of the engine clock (virtual in headless runs), not of the calendar.
    static int64_t millisecond();
    // Local calendar time, "%Y%m%d%H%M%S" and "%Y%m%d".
    static std::string getSystemYMDHMS();
    static std::string getSystemYMD();
    // Seeds the random generator from the clock, or with the seed fixed before.
    static void randomize();
    // Every later randomize uses `seed`, so that a run can be repeated (the host's --seed).
    static void fixRandomSeed(long seed);
    // 0 for n = 0, otherwise a value in [0, |n|).
    static long randomInt(long n);
    // True when `key` was never accepted or more than `ms` have passed since it last was.
    static bool canClick(const std::string& key, int64_t ms);

    // ----- Angles (radians unless named degree) and rectangles -----
    static float radianToDegree(float r) { return r * 57.29578f; }
    static float degreeToRadian(float d) { return d * 0.017453292f; }
    static float twoPointRadian(const engine::Vec2& a, const engine::Vec2& b);
    // Direction from b to a in [0, 2π).
    static float twoPointRadianNormal(const engine::Vec2& a, const engine::Vec2& b);
    static float twoPointDegreeNormal(const engine::Vec2& a, const engine::Vec2& b) {
        return twoPointRadianNormal(a, b) * 57.29578f;
    }
    // Unsigned difference of two directions in degrees, 0..180 for inputs less than 360 apart.
    static float subDegree(float a, float b);
    static void zoomRect(engine::Rect& rect, float factor);
    static engine::Rect calculateAABBInWorld(const engine::Node* node);
    static engine::Rect combineAABBInWorld(const engine::Rect& rect, const engine::Node* node);
    static engine::Rect combineAABBInWorld(const std::vector<const engine::Node*>& nodes);

    // ----- Design points and screen pixels -----
    static int design2RuntimeX(float v, int alignment);
    static int design2RuntimeY(float v, int alignment);
    static int design2RuntimeW(float v);
    static int design2RuntimeH(float v);
    static float runtime2DesignW(float v);
    static float runtime2DesignH(float v);

    // ----- Nodes -----
    // Replaces the running scene, through a fade of `seconds` when not 0.
    static void showScene(engine::Scene* scene, float seconds);
    static void showScene(engine::TransitionScene* transition);
    static bool isVisibleInParent(const engine::Node* node);
    static engine::Node* findChildByTag(engine::Node* node, int tag);
    static engine::Node* findChildByNameStartWith(engine::Node* node, std::string_view prefix);
    static engine::Vec2 getNodeToWorldScale(const engine::Node* node);
    static float getNodeToWorldRotation(const engine::Node* node);
    static engine::Vec2 getNodeToWorldRotationXY(const engine::Node* node);
    // Changes the anchor without moving the picture (rotation ignored).
    static void setNodeAnchorPoint(engine::Node* node, const engine::Vec2& anchor);
    // The same through world space; the node must have a parent.
    static void setNodeAnchorPoint2(engine::Node* node, const engine::Vec2& anchor);
    // A particle file played in `parent` at z-order z, named after the file; centred on the
    // parent's content when `centre`, else at `position`. Null (logged) when it cannot be made.
    static engine::ParticleSystem* playParticle(const std::string& file, engine::Node* parent, int z, bool autoRemove,
                                                bool centre, const engine::Vec2& position, float scale = 1,
                                                float rotation = 0);

    // ----- Screen capture and the last screenshot -----
    // Draws `node` (normally the running scene) into a render target and keeps the image as the
    // last screenshot. A zero-width rect means the visible area; frameSize captures frame pixels.
    static engine::Texture2D* captureScreen(engine::Node* node, const engine::Rect& rect, bool frameSize);
    static engine::Texture2D* captureScreen(engine::Node* node, bool frameSize) {
        return captureScreen(node, engine::Rect{}, frameSize);
    }
    static engine::Texture2D* captureScreenFromRender(engine::RenderTexture* renderTarget);
    static engine::Texture2D* captureScreenFromFile(const std::string& path);
    static engine::Texture2D* getLastScreenShotTexture();
    static engine::Image* getLastScreenShotImage();
    static void releaseLastScreenShot();
    // Writes the last screenshot (atomically); false (logged) when there is none or the write fails.
    static bool saveLastScreenShot(const std::string& path, bool jpg, bool unblend);
    // Into the temporary folder as "screenshot.jpg"/".png"; the path, or empty when nothing was saved.
    static std::string saveLastScreenShot(bool jpg, bool unblend);
    // The album is told of the copy (17, then 34) only once it is written.
    static void saveLastScreenShotToSystemAlbum(const char* albumName, bool jpg, bool unblend);
    // Capture state that clipping layers read while a capture draws.
    static bool isCaptureScreen();
    static bool isCaptureScreenFrameSize();
    static engine::Vec2 getCaptureScreenOffset();
    // Premultiplied to straight alpha, in place.
    static void unblendImage(engine::Image* image);

    // ----- Bezier paths (property-list files of "points" and "curves") -----
    static void getPointVector(std::vector<engine::Vec2>& out, const engine::Vec2& p0, const engine::Vec2& c1,
                               const engine::Vec2& c2, const engine::Vec2& p3, float spacing, int steps);
    // Empty (logged) for a missing or malformed file.
    static std::vector<std::vector<ZKBezierPoint>> preReadBezierPlist(const std::string& file);
    static std::vector<std::vector<engine::Vec2>> readBezierPonitsFromPlist(const std::string& file, float spacing,
                                                                            int steps);
    static std::vector<engine::RefVector<engine::FiniteTimeAction>> readBezierActionPlist(const std::string& file,
                                                                                         float duration, bool closed);

    // ----- Deferred calls -----
    // Runs fn once after `delay` seconds (0: on the next frame).
    static void delayExecute(float delay, std::function<void(float)> fn);

    // ----- Effects -----
    static void addEffect(const std::string& key, const std::string& file);
    static void addEffect(const std::string& file) { addEffect(getEffectKeyByFileName(file), file); }
    static void addEffectOnce(const std::string& file);
    static std::string getEffectKeyByFileName(std::string_view file);
    static int getEffectIndexByKey(std::string_view key);
    static std::string getEffectFileNameByKey(std::string_view key);
    static void releaseEffect(const std::string& file);
    static void releaseEffectByKey(std::string_view key);
    static void clearAllEffectExcept(const std::vector<std::string>& keepFiles);
    static void clearEffect() { clearAllEffectExcept({}); }
    static void clearAllEffect() { clearAllEffectExcept({}); }
    static int playEffect(std::string_view key, bool loop = false, float volume = 1);
    static int playEffectForce(std::string_view key, bool loop = false, float volume = 1);
    static int playEffectByIndex(int index, bool loop = false, float volume = 1);
    static int playEffectForceByIndex(int index, bool loop = false, float volume = 1);
    static void stopEffect(int id);
    static void pauseEffect(int id);
    static void resumeEffect(int id);
    static void stopAllEffect();
    static void pauseAllEffect();
    static void resumeAllEffect();
    static void stopAllEffectExcept(const std::vector<int>& ids);
    static bool isEffectPlaying(int id);
    static bool isEffectPaused(int id);
    static bool isEffectPlayingOrPaused(int id);

    // ----- Music -----
    static int playBackgroundMusic(const std::string& file, float volume = 1);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static int getBackgroundMusicId();

    // ----- Mute switches (stored settings "isBGMusicMute", "isEffectMute") -----
    static bool getIsBGMusicMute();
    static void setIsBGMusicMute(bool mute);
    static bool getIsEffectMute();
    static void setIsEffectMute(bool mute);

    // ----- Whole-game sound -----
    // Silences everything (sounds keep running) while the Java side covers the game.
    static void pauseGameSound();
    static void resumeGameSound();
    // Pause and resume every sound (background and foreground).
    static void pauseSound3x();
    static void resumeSound();

    // ----- Fades -----
    // Fades sound `id` to `target` over `duration` s after `delay` s; returns the fade's key.
    static std::string setEffectVolumeFadeTo(int id, float duration, float target, float delay, bool stopAtEnd,
                                             FadeCallback callback = {});
    static std::string stopEffectFadeOut(int id, float duration, float delay, FadeCallback callback = {});
    static void breakEffectVolumeFade(const std::string& key);

    // Forgets the effect registry, the music and the cached mute switches, as a new process would
    // (after the stored settings were reloaded). Test fixtures call it.
    static void resetSoundLayer();

    // ----- Bridge: transport -----
    // Replaces the Java side (the JNI or desktop transport, or a test's); cached answers are dropped.
    // Without one, the desktop transport is used.
    static void setBridgeTransport(std::unique_ptr<ZKBridgeTransport> transport);
    // Picks the transport for the native entry: JNI for a JNIEnv*, the desktop one for null. The
    // desktop one words its own boxes with `desktopTexts` (see ZKDesktopTransport::TextFinder).
    static void installBridgeTransport(void* jniEnv,
                                       std::function<std::string(const char* key)> desktopTexts = {});
    static void callaction_void(int code, const char* param);
    static void callaction_void_callback(int code, int tag, const char* param, ActionCallback callback);
    static std::string callaction_retstr(int code, const char* param);
    static int getLastActionCallbackType();
    static void clearActionCallback();
    // The Java side's answer; main thread. Both transports and the JNI native method end here.
    static void cppcallback(int value, const char* text, int code);
    // Start-up, once per process: the timer and the first-run flags.
    static void startUp();
    static bool isFirstRunAfterInstall();
    static bool isInstallRun();

    // ----- Bridge: actions -----
    static void openURL(const char* url);
    static void sendEMail(const char* to, const char* subject, const char* body, const char* attachment);
    static void showMessageYesNo(const char* text, int tag, ActionCallback callback);
    static void showMessageYesNo(const char* title, const char* text, int tag, ActionCallback callback);
    static void showMessage(const char* text);
    static void showMessage(const char* title, const char* text);
    static void showMessage3Button(const char* text, int tag, ActionCallback callback);
    static void showMessage3Button(const char* title, const char* text, const char* button1, const char* button2,
                                   const char* button3, int tag, ActionCallback callback);
    static void facebookUploadPhoto(const char* picture, const char* text, const char* tag);
    static void sharePhoto(const char* picture, const char* text, const char* tag);
    static void richSharePhoto(const char* picture, const char* text);
    static void showMoreGameButton(float x, float y, float w, float h, float a, float b, int alignment, char c);
    static void hideMoreGameButton();
    static void updateMoreGameData(const char* a, bool flag, const char* appId);
    static void checkRatingOnStartup(const char* t1, const char* t2, const char* link, bool flag);
    static void firstTimeRating(const char* t1, const char* t2, const char* link) {
        checkRatingOnStartup(t1, t2, link, false);
    }
    static void promptForRating(const char* t1, const char* t2, const char* link, bool flag);
    static void setMoreGameFolder(const char* path);
    static void showMoreGameDialog(const char* appId, const char* link);
    static void showAwardDialog(const char* appId, const char* address);
    static void showARCamera(int tag, const char* text, float f1, float f2, float f3, float f4, ActionCallback cb,
                             float f5, const char* extra);
    static void selectPhotoFromDeviceAlbum(int tag, ActionCallback callback, bool flag);
    static void selectPhotoFromDeviceCamera(int tag, ActionCallback callback, bool flag);
    static bool backPressed();
    static std::string getDeviceType();
    // Analytics event: name, then ","-joined arguments.
    static void umengEvent(const char* name, const std::vector<const char*>& arguments);
    static void umengEvent0(const char* name) { umengEvent(name, {}); }
    static void umengEvent1(const char* name, const char* value) { umengEvent(name, {value}); }
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, ActionCallback callback);
    static void talkingStopRecord();
    static void talkingStartPlayLast(float a, int tag, ActionCallback callback);
    static void talkingStopPlaying(bool flag);
    static void clearAllLocalNotifications();
    static void addLocalNotification(const char* text, float seconds, bool flag, const char* key);
    static void showForParentDialog(const char* appId, const char* address);
    static bool isNetworkAvailable();
    static std::string getPlatformStoreName();
    static bool isMoreGameEnabled();
    static int getSystemUptime();
    static void setMoreGameDialogClickCallbackEnabled(bool on);
    static void setRateClickCallbackEnabled(bool on);
    static void setMoreGameEventCallbackEnabled();
    // Rects are (x, y, w, h) in design points, sent in screen pixels.
    static void playVideo(const char* file, ActionCallback callback, const char* text, const engine::Rect& videoRect,
                          const engine::Rect& buttonRect);
    static bool isWifiNetworkAvailable();
    static std::string getDeviceOSFullname();
    static std::string getCompassBIStyleDeviceType();
    static void showVerificationDialog(int n);
    static std::string getLocalizedString(const char* key);
    static void playVibrateEffect();
    static std::string getQuenzoChannel();
    static std::string getFullPackageName(const std::string& packageName);

    // ----- Device queries -----
    static bool isIPhone5();
    static bool isSmallScreen();
    static bool isLowPerformanceDevice();
    static bool isIosLowPerformanceDevice();
    static bool isIosLowPerformanceDeviceIPad2();
    static bool isIosLowPerformanceDeviceIPad2Mini1();
    static int getDeviceOSVersion() { return 0; }
    static std::string getDeviceOrientation() { return "0"; }
    static std::string getStatusBarOrientation() { return "0"; }
    static std::string getSystemLanguage() { return "CN"; }
    static bool isIosRetina() { return true; }
    static int getIOSDisplayScaleTimes() { return 1; }
    static void onAppResume(bool) {}

    // Custom event raised for the Java side's more-games panel ("show", "close", "selected" as a
    // C string in the user data).
    static constexpr const char* kMoreGameEvent = "qzMoreGameEvent";
};
