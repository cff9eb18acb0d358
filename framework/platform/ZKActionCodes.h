// ZKActionCodes.h — the numbers the Java side knows its features by: the action codes the library
// sends through ZKUtils::callaction_*, and the answer codes of ZKUtils::cppcallback that act on
// their own. Each action is named after the function it serves. The numbers are the Java side's:
// never change one.
#pragma once

namespace ZKActionCode {

// ----- Sent: the Java side performs (void), answers later (callback) or returns a string (query).
inline constexpr int kOpenURL = 1;
inline constexpr int kSendEMail = 2;
inline constexpr int kShowMessageYesNo = 3;             // callback
inline constexpr int kAlbumFolder = 5;                  // query: where a picture for the album goes
inline constexpr int kShowMessage = 7;                  // callback
inline constexpr int kSharePhoto = 8;
inline constexpr int kSplashDone = 14;                  // the splash has shown the next scene
inline constexpr int kConfirmQuit = 16;                 // back key; a yes answers with kQuitConfirmed
inline constexpr int kAddToAlbum = 17;                  // the saved picture, for the gallery
inline constexpr int kFeedbackMailText = 18;            // query
inline constexpr int kShowMoreGameButton = 19;
inline constexpr int kHideMoreGameButton = 20;
inline constexpr int kUpdateMoreGameData = 21;
inline constexpr int kCheckRatingOnStartup = 22;
inline constexpr int kPromptForRating = 23;
inline constexpr int kSetMoreGameFolder = 24;
inline constexpr int kShowMoreGameDialog = 25;
inline constexpr int kShowMessage3Button = 27;          // callback
inline constexpr int kGetFolderFiles = 28;              // query
inline constexpr int kShowAwardDialog = 29;
inline constexpr int kShowARCamera = 30;                // callback
inline constexpr int kBackPressed = 32;                 // query
inline constexpr int kGetDeviceType = 33;               // query
inline constexpr int kAlbumSaved = 34;                  // sent right after kAddToAlbum
inline constexpr int kGetTemporaryFolderPath = 40;      // query
inline constexpr int kUmengEvent = 43;
inline constexpr int kTalkingStartRecord = 45;          // callback
inline constexpr int kTalkingStopRecord = 46;
inline constexpr int kTalkingStartPlayLast = 47;        // callback
inline constexpr int kTalkingStopPlaying = 48;
inline constexpr int kClearAllLocalNotifications = 49;
inline constexpr int kAddLocalNotification = 50;
inline constexpr int kShowForParentDialog = 63;
inline constexpr int kIsNetworkAvailable = 64;          // query
inline constexpr int kGetPlatformStoreName = 78;        // query
inline constexpr int kIsMoreGameEnabled = 79;           // query
inline constexpr int kGetSystemUptime = 80;             // query
inline constexpr int kSetMoreGameDialogClickCallbackEnabled = 83;
inline constexpr int kSetRateClickCallbackEnabled = 86;
inline constexpr int kSetMoreGameEventCallbackEnabled = 89;
inline constexpr int kPlayVideo = 90;                   // callback
inline constexpr int kIsWifiNetworkAvailable = 104;     // query
inline constexpr int kGetDeviceOSFullname = 106;        // query
inline constexpr int kGetCompassBIStyleDeviceType = 107;  // query
inline constexpr int kShowVerificationDialog = 108;
inline constexpr int kGetLocalizedString = 114;         // query
inline constexpr int kShowHuaweiSignInButton = 115;
inline constexpr int kHideHuaweiSignInButton = 116;
inline constexpr int kPlayVibrateEffect = 117;
inline constexpr int kGetQuenzoChannel = 126;           // query

// ----- Answered: codes of cppcallback that never reach the pending callback.
inline constexpr int kFreeUnusedTextures = 15;          // in the value, whatever the code
inline constexpr int kCustomEvent = 56;                 // text "name,value"
inline constexpr int kQuitConfirmed = 16;
inline constexpr int kMoreGameShown = 68;
inline constexpr int kMoreGameClosed = 69;
inline constexpr int kMoreGameSelected = 70;
inline constexpr int kResumeGameSound = 76;
inline constexpr int kPauseGameSound = 94;
inline constexpr int kResumeGameSoundAlso = 95;         // the same as kResumeGameSound

}  // namespace ZKActionCode
