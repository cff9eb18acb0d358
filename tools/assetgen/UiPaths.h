// UiPaths.h — pictures the layouts show that the game itself does not name; the UI jobs draw
// them and the layout jobs place them, both through these names.
#pragma once

namespace assetgen::ui {

inline constexpr const char* kPlay = "game/05_UI/button/play.png";
inline constexpr const char* kNext = "game/05_UI/button/next.png";
inline constexpr const char* kLast = "game/05_UI/button/last.png";
inline constexpr const char* kLeft = "game/05_UI/button/left.png";
inline constexpr const char* kRight = "game/05_UI/button/right.png";
inline constexpr const char* kBook = "game/05_UI/button/book.png";
inline constexpr const char* kBack = "game/05_UI/button/back.png";
inline constexpr const char* kDelete = "game/05_UI/button/delete.png";
inline constexpr const char* kPhone = "game/05_UI/button/phone.png";
inline constexpr const char* kShow = "game/05_UI/button/show.png";
inline constexpr const char* kClose = "game/05_UI/button/close.png";
inline constexpr const char* kNumberPlate = "game/05_UI/photo/plate.png";
inline constexpr const char* kPhotoFrame = "game/05_UI/photo/photoFrame.png";
inline constexpr const char* kAwardPanel = "game/05_UI/award/awardBg.png";
inline constexpr const char* kAwardGo = "game/05_UI/award/award002.png";
inline constexpr const char* kInfoPanel = "infoDialog/infoBg.png";
inline constexpr const char* kLikeUs = "infoDialog/likeUs.png";
inline constexpr const char* kContactUs = "infoDialog/contactUs.png";
inline constexpr const char* kRateUs = "infoDialog/rateUs.png";
inline constexpr const char* kInfoClose = "infoDialog/close.png";
inline constexpr const char* kLoadingText = "game/05_UI/loading/loadingText.png";
inline constexpr const char* kPedestal = "game/05_UI/main/pedestal.png";
inline constexpr const char* kTitle = "game/05_UI/main/title.png";
inline constexpr const char* kParticleStar = "particles/star.png";
inline constexpr const char* kParticleDot = "particles/dot.png";
inline constexpr const char* kParticleHeart = "particles/heart.png";
inline constexpr const char* kParticlePetal = "particles/petal.png";
inline constexpr const char* kParticleLeaf = "particles/leaf.png";

// Particle files the layouts place (the game itself names only particles/change.plist).
inline constexpr const char* kFxSparkle = "particles/sparkle.plist";
inline constexpr const char* kFxHearts = "particles/hearts.plist";
inline constexpr const char* kFxPetals = "particles/petals.plist";
inline constexpr const char* kFxLeaves = "particles/leaves.plist";
inline constexpr const char* kFxStars = "particles/stars.plist";
inline constexpr const char* kFxConfetti = "particles/confetti.plist";
inline constexpr const char* kFxChange = "particles/change.plist";

// "game/05_UI/bg/<theme>.png" for welcome, main, game01..03, stage01..03, show, loading01..04.
const char* background(const char* theme);
// "game/05_UI/loading/emblemNN.png", the floating picture of a loading screen.
const char* loadingEmblem(int n);

}  // namespace assetgen::ui
