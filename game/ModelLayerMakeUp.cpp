// ModelLayerMakeUp.cpp — eyebrows, eyes, eye shadow, mascara, lips and face paint, and the refresh
// that keeps eye shadow, mascara and lips on the eye and lip frame the body's animation reports.
#include "game/ModelLayer.h"

#include "engine/base/Director.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "game/ModelCategories.h"
#include "skeletal/Animation.h"
#include "skeletal/SkeletonData.h"

#include <cstdlib>

namespace {

void purge() { engine::Director::getInstance()->purgeCachedData(); }

// The frame picks the folder and the item picks the picture inside it, so each item needs one
// picture per eye frame. The princess number is read from g_selectPrincess at call time. With side
// 'L', frame 1, princess 2 and item 7 the path ends in eyeShadowL1/modle02/eyeShadowL007.png.
PathBuffer eyeShadowPath(char side, int frame, int item) {
    return formatPathBuffer("game/03_makeUp/03_eyeShadow/eyeShadow/eyeShadow%c%01i/modle%02i/eyeShadow%c%03i.png",
                            side, frame, g_selectPrincess, side, item);
}

PathBuffer mascaraPath(char side, int frame, int item) {
    return formatPathBuffer("game/03_makeUp/04_mascara/mascara/mascara%c%01i/modle%02i/mascara%c%03i.png", side,
                            frame, g_selectPrincess, side, item);
}

// Lips have no princess folder: frame 2 and item 5 end in lip2/lip005.png whichever princess is
// selected.
PathBuffer lipPath(int frame, int item) {
    return formatPathBuffer("game/03_makeUp/05_lip/lip/lip%01i/lip%03i.png", frame, item);
}

}  // namespace

// Returns false and leaves everything as it was when n is -1 or there is no skeleton. Brows have a
// single picture per item, so no animation frame matters here.
bool ModelLayer::changeModelEyeBrow(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    _eyeBrowNo = n;
    setBodyPicture("eyeBrowL", formatPath("game/03_makeUp/01_eyeBrow/eyeBrowL/eyeBrowL%03i.png", n));
    setBodyPicture("eyeBrowR", formatPath("game/03_makeUp/01_eyeBrow/eyeBrowR/eyeBrowR%03i.png", n));
    if (effect) playSlotSparkles("eyeBrowL", "eyeBrowR");
    purge();
    return true;
}

bool ModelLayer::changeModelEye(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    _eyeNo = n;
    setBodyPicture("eyeL", formatPath("game/03_makeUp/02_eye/eyeL/eyeL%03i.png", n));
    setBodyPicture("eyeR", formatPath("game/03_makeUp/02_eye/eyeR/eyeR%03i.png", n));
    if (effect) playSlotSparkles("eyeL", "eyeR");
    purge();
    return true;
}

bool ModelLayer::changeModelEyeShadow(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    // Stored before the frame checks, because refreshMakeUpFrame builds its path from this field
    // when a skipped side gets its next event.
    _eyeShadowNo = n;
    // A side in mid-blink takes the new number at its next eye event.
    if (!isPlayingAniEvent("eyeL")) setBodyPicture("eyeShadowL", eyeShadowPath('L', 1, n).c_str());
    if (!isPlayingAniEvent("eyeR")) setBodyPicture("eyeShadowR", eyeShadowPath('R', 1, n).c_str());
    if (effect) playSlotSparkles("eyeShadowL", "eyeShadowR");
    purge();
    return true;
}

bool ModelLayer::changeModelMascara(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    _mascaraNo = n;
    if (!isPlayingAniEvent("eyeL")) setBodyPicture("mascaraL", mascaraPath('L', 1, n).c_str());
    if (!isPlayingAniEvent("eyeR")) setBodyPicture("mascaraR", mascaraPath('R', 1, n).c_str());
    if (effect) playSlotSparkles("mascaraL", "mascaraR");
    purge();
    return true;
}

bool ModelLayer::changeModelLip(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    _lipNo = n;
    // Picture 1 is set only while the lip rests on frame 1; in the middle of a movement it would
    // show the wrong shape until the next lip event.
    if (!isPlayingAniEvent("lip")) setBodyPicture("lip", lipPath(1, n).c_str());
    if (effect) playChangeParticle(_modelSkeleton->getSlotWorldPosition("lip"));
    purge();
    return true;
}

// Works as a toggle and returns whether paint is worn afterwards. With 4 worn, asking for 4 clears
// the slot, stores -1 and returns false; asking for 6 instead puts on 6 and returns true.
bool ModelLayer::changeModelFacepaint(int n) {
    if (n == -1 || !_modelSkeleton) return false;
    _modelSkeleton->clearSlotTexture("facepaint");
    // Must be compared before _facepaintNo is overwritten on the next line, or the second request
    // for the same paint could not take it off.
    bool wear = n != _facepaintNo;
    _facepaintNo = wear ? n : -1;
    if (wear) {
        setBodyPicture("facepaint", formatPath("game/03_makeUp/06_facepaint/facepaint/facepaint%03i.png", n));
        playChangeParticle(_modelSkeleton->getSlotWorldPosition("facepaint"));
    }
    purge();
    return wear;
}

// Frame 1 is the resting frame, so a part counts as playing while its last reported frame is
// anything else. Names must match exactly here; an unknown name gives false.
bool ModelLayer::isPlayingAniEvent(const std::string& name) const {
    if (name == "eyeR") return _eyeRFrame != 1;
    if (name == "eyeL") return _eyeLFrame != 1;
    if (name == "lip") return _lipFrame != 1;
    return false;
}

void ModelLayer::refreshMakeUpFrame(const skeletal::Event& event) {
    if (!event.data || !_modelSkeleton) return;
    const std::string& name = event.data->name;
    // atoi gives 0 for text that is not a number. As 0 is not 1, the part then counts as playing
    // until an event reports frame 1.
    int frame = std::atoi(event.stringValue.c_str());
    // Make-up not worn (-1) has no frames to show.
    if (ZKUtils::startWith(name, "eyeL")) {
        // Kept even when no eye make-up is worn, so that make-up put on in mid-blink still finds
        // the side busy and waits.
        _eyeLFrame = frame;
        if (_eyeShadowNo != -1) setBodyPicture("eyeShadowL", eyeShadowPath('L', frame, _eyeShadowNo).c_str());
        if (_mascaraNo != -1) setBodyPicture("mascaraL", mascaraPath('L', frame, _mascaraNo).c_str());
    } else if (ZKUtils::startWith(name, "eyeR")) {
        _eyeRFrame = frame;
        if (_eyeShadowNo != -1) setBodyPicture("eyeShadowR", eyeShadowPath('R', frame, _eyeShadowNo).c_str());
        if (_mascaraNo != -1) setBodyPicture("mascaraR", mascaraPath('R', frame, _mascaraNo).c_str());
    } else if (ZKUtils::startWith(name, "lip")) {
        _lipFrame = frame;
        if (_lipNo != -1) setBodyPicture("lip", lipPath(frame, _lipNo).c_str());
    }
}

// Uses the skeleton without a check: the callers have already returned when it is null.
void ModelLayer::playSlotSparkles(const char* left, const char* right) {
    playChangeParticle(_modelSkeleton->getSlotWorldPosition(left));
    playChangeParticle(_modelSkeleton->getSlotWorldPosition(right));
}
