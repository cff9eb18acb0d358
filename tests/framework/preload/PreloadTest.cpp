// PreloadTest.cpp — the background preloader: one start and one completion per request (callback
// with the file and user data, completion on a later frame), a scene's whole resource set in the
// caches by completion, nested layouts as requests of their own, layouts nesting themselves,
// missing and malformed files that still complete, skeleton requests, preloaded pictures drawing
// whichever thread uploaded them, and what the collectors take from atlases and version-2 layouts.
#include "tests/support/SkipOutsideCI.h"
#include "framework/layout/ZKLayerJsonPreload.h"

#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJson2x.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Sends requests to the real preloader, steps frames until they finish, then compares the recorded
// notifications with the contents of the texture and skeleton caches. Completions arrive only
// while frames run, so a test has to go through waitForCompletions before it looks at results.
// Input layouts are mostly JSON assembled by the small text helpers and written to a temporary
// folder; a few tests read the asset pack instead. The PreloadCollect tests at the end call the
// collecting functions directly, without requests, frames or a GL context.
const std::string kAssets = VELORINE_ASSETS;

// Records the user data of each start and completion event in order of arrival. The preloader and
// the caches are shared by the whole process, so TearDown has to drain and empty them between
// tests.
class Preload : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        if (IsSkipped()) return;
        gl.runScene();
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // Both listeners capture this fixture, so they have to be removed before it is destroyed.
        startListener = dispatcher->addCustomEventListener(
            ZKLayerJsonPreload::kStartNotification, [this](engine::EventCustom* e) { starts.push_back(e->getUserData()); });
        completeListener = dispatcher->addCustomEventListener(
            ZKLayerJsonPreload::kCompleteNotification,
            [this](engine::EventCustom* e) { completions.push_back(e->getUserData()); });
    }
    void TearDown() override {
        if (IsSkipped()) return;
        // Nothing may be left in flight for the next test's director.
        EXPECT_TRUE(waitForCompletions(starts.size()));
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->removeEventListener(startListener);
        dispatcher->removeEventListener(completeListener);
        // The caches are emptied only after the wait above, since a request still running could
        // fill them again. Without this a later test could find a texture or skeleton that its own
        // request never loaded.
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        engine::Director::getInstance()->getTextureCache()->removeAllTextures();
        engine::AutoreleasePool::current().clear();
    }

    // Steps frames, each after the workers' work, until `count` completions arrived and the
    // preloader has nothing left.
    bool waitForCompletions(std::size_t count) {
        // The frame limit turns a lost completion into a failed expectation instead of an endless
        // loop.
        for (int frame = 0; frame < 5000; ++frame) {
            // Both conditions are needed: nested layouts add requests of their own, so the count
            // can be reached while tasks remain. More completions than asked for also pass, which
            // is why tests that need an exact number compare sizes afterwards. The check comes
            // before the step, so a satisfied wait runs no frame.
            if (completions.size() >= count && preloader->getTaskCount() == 0) return true;
            // Letting the workers finish first keeps the number of frames needed from depending on
            // thread timing.
            test::waitForLoadingThreads();
            gl.step(1);
        }
        return false;
    }

    ZKLayerJsonPreload* preloader = ZKLayerJsonPreload::getInstance();
    engine::EventListenerCustom* startListener = nullptr;
    engine::EventListenerCustom* completeListener = nullptr;
    // Holds the pointers given to asyncPreload; a nested layout's request shows up as nullptr.
    std::vector<void*> starts;
    std::vector<void*> completions;
    test::TempFolder folder;
};

// A version-2 layout whose root has the given children.
std::string layout(const std::string& children, const std::string& timelines = "[]") {
    // The arguments are pasted in as raw JSON, so callers supply the commas between children, and
    // an empty string gives an empty list. The closing braces end Animation, both Content objects
    // and the document, which leaves Animation beside ObjectData.
    return R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Name": "root", "Children": [)" +
           children + R"(]}, "Animation": {"Duration": 10, "Timelines": )" + timelines + "}}}}";
}

std::string sprite(const std::string& picture, const std::string& extra = "") {
    // The path is inserted without escaping, so it must not contain a quote or backslash.
    return R"({"ctype": "SpriteObjectData", "Name": "s", "FileData": {"Type": "Normal", "Path": ")" + picture +
           R"("})" + extra + "}";
}

// Returns the full path of the copy, which is also the key under which tests look the picture up
// in the texture cache. The parent folder is created first because copy_file does not create
// folders, and it throws when the source is missing.
std::string copyAsset(const test::TempFolder& folder, const std::string& asset, const std::string& as) {
    std::string target = folder.path() + as;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    std::filesystem::copy_file(kAssets + "/" + asset, target, std::filesystem::copy_options::overwrite_existing);
    return target;
}

TEST_F(Preload, ALayoutWithNothingToLoadStartsAtOnceAndCompletesOnALaterFrame) {
    std::string file = folder.write("empty.json", layout(""));
    int marker = 0;
    std::vector<std::string> called;
    preloader->asyncPreload(file.c_str(), &marker, [&](const std::string& f, void* userData) {
        called.push_back(f);
        EXPECT_EQ(userData, &marker);
    });
    // No frame has run yet, so the start event must have been sent from inside asyncPreload, while
    // the completion is still to come.
    EXPECT_EQ(starts, std::vector<void*>{&marker});
    EXPECT_EQ(preloader->getTaskCount(), 1);
    EXPECT_TRUE(completions.empty());
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_EQ(called, std::vector<std::string>{file});
    EXPECT_EQ(completions, std::vector<void*>{&marker});
    EXPECT_EQ(preloader->getTaskCount(), 0);
}

TEST_F(Preload, EveryLayoutOfTheAssetPackPreloadsWithoutALogLine) {
    const std::string json = kAssets + "/game/json";
    if (!std::filesystem::exists(json)) SKIP_OUTSIDE_CI("no asset pack");
    engine::FileUtils::getInstance()->addSearchPath(kAssets, true);
    test::LogLines log;
    std::size_t requests = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(json)) {
        if (entry.path().extension() != ".json") continue;
        // Rebuilds the name relative to the search path, for example "game/json/game01.json", so
        // that the files resolve through the search path added above.
        std::string file = "game/json/" + std::filesystem::relative(entry.path(), json).string();
        preloader->asyncPreload(file.c_str(), nullptr, {});
        ++requests;
    }
    ASSERT_TRUE(waitForCompletions(requests));
    // The wait only guarantees at least one completion per file requested here. Nested layouts
    // raise both numbers, so comparing them with each other is what shows that each start was
    // matched.
    EXPECT_EQ(completions.size(), starts.size());
    EXPECT_TRUE(log.empty());
}

TEST_F(Preload, MissingAndMalformedFilesStillCompleteEachRequestOnce) {
    test::LogLines log;
    std::string good = copyAsset(folder, "game/05_UI/button/next.png", "good.png");
    std::string broken = folder.write("broken.png", "not a picture");
    std::string badAtlas = folder.write("bad.atlas", "\nbad.png\nsize: x\n");
    std::string badSkeleton = folder.write("bad.json", "{\"bones\": [");
    // Each file fails at a different stage: no file at all, JSON that stops early, JSON cut after
    // 60 characters (inside the root's ctype value), one good picture beside a broken and a
    // missing one, a skeleton that does not parse, and nodes of an unknown kind or with a number
    // where an object belongs.
    std::vector<std::string> files = {
        folder.path() + "missing.json",
        folder.write("malformed.json", R"({"Content": {"Content": {"ObjectData": )"),
        folder.write("truncated.json", layout(sprite(good)).substr(0, 60)),
        folder.write("pictures.json", layout(sprite(good) + ", " + sprite(broken) + ", " + sprite(folder.path() + "gone.png"))),
        folder.write("skeleton.json", layout(R"({"ctype": "QZSpineObjectData", "Name": "k", "JsonFile": {"Path": ")" +
                                            badSkeleton + R"("}})")),
        folder.write("kinds.json", layout(R"({"ctype": "Mystery", "Name": "m"}, {"ctype": "SpriteObjectData", "FileData": 7})")),
    };
    std::vector<std::string> completed;
    for (const std::string& file : files)
        preloader->asyncPreload(file.c_str(), nullptr, [&](const std::string& f, void*) { completed.push_back(f); });
    // The seventh request names its skeleton and atlas directly and has an empty callback, so it
    // counts among the events but not in the completed list.
    preloader->asyncPreloadSpine(badSkeleton.c_str(), badAtlas.c_str(), nullptr, {});
    EXPECT_EQ(preloader->getTaskCount(), 7);
    ASSERT_TRUE(waitForCompletions(7));
    EXPECT_EQ(starts.size(), 7u);
    EXPECT_EQ(completions.size(), 7u);
    // The order of completion is not part of this test. Comparing sorted lists still shows that
    // each file was reported exactly once, since a duplicate or a gap would make them differ.
    std::sort(completed.begin(), completed.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(completed, files);
    // The good picture must be cached even though its neighbours in the same layout fail, while
    // the skeleton that cannot be parsed must leave no cache entry.
    EXPECT_TRUE(engine::Director::getInstance()->getTextureCache()->getTextureForKey(good));
    EXPECT_FALSE(ZKSkeletonDataCache::getInstance()->getSkeletonData(badSkeleton.c_str()));
    EXPECT_TRUE(log.contains("malformed.json is not JSON"));
}

TEST_F(Preload, NestedLayoutsAreRequestsOfTheirOwnAndALayoutNestingItselfEnds) {
    test::LogLines log;
    std::string inner = folder.write("inner.json", layout(""));
    std::string outer = folder.write("outer.json", layout(R"({"ctype": "ProjectNodeObjectData", "Name": "n",
        "FileData": {"Path": ")" + inner + R"("}})"));
    // The path is put together before the file is written, because the file's own text has to
    // contain it.
    std::string self = folder.path() + "self.json";
    folder.write("self.json", layout(R"({"ctype": "ProjectNodeObjectData", "Name": "n", "FileData": {"Path": ")" + self +
                                     R"("}})"));
    int outerMarker = 0;
    preloader->asyncPreload(outer.c_str(), &outerMarker, {});
    // Only one request is made here; the second completion belongs to inner.json, whose start
    // carries nullptr instead of the outer marker.
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(starts, (std::vector<void*>{&outerMarker, nullptr})) << "the nested layout starts when the outer is picked up";
    EXPECT_EQ(completions.size(), 2u);

    preloader->asyncPreload(self.c_str(), nullptr, {});
    // The counts run on from the first half: two earlier requests plus this one make three. A
    // fourth start would mean that the nested reference to itself had been queued as well.
    ASSERT_TRUE(waitForCompletions(3));
    EXPECT_EQ(starts.size(), 3u) << "the layout itself, not its copy inside";
    EXPECT_TRUE(log.contains("nests itself"));
}

TEST_F(Preload, TwoRequestsInOneFrameAreReadInParallelAndHandledOneAfterTheOther) {
    std::string a = copyAsset(folder, "game/05_UI/button/last.png", "a.png");
    std::string b = copyAsset(folder, "game/05_UI/button/left.png", "b.png");
    std::vector<std::string> order;
    preloader->asyncPreload(folder.write("a.json", layout(sprite(a))).c_str(), nullptr,
                            [&](const std::string&, void*) { order.push_back("a"); });
    preloader->asyncPreload(folder.write("b.json", layout(sprite(b))).c_str(), nullptr,
                            [&](const std::string&, void*) { order.push_back("b"); });
    ASSERT_TRUE(waitForCompletions(2));
    // Only the number of callbacks is checked, so either request may finish first.
    EXPECT_EQ(order.size(), 2u);
    auto* textures = engine::Director::getInstance()->getTextureCache();
    EXPECT_TRUE(textures->getTextureForKey(a));
    EXPECT_TRUE(textures->getTextureForKey(b));
}

// Loading threads upload on contexts of their own where the view gives them, and leave it to the
// main thread where it does not; either way everything must be in place on the view's context.
class PreloadUploads : public Preload, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Preload::SetUp();
        if (IsSkipped()) return;
        // Has to happen after the base SetUp has made the view and before any request, so that the
        // whole load takes the chosen path.
        if (!GetParam()) gl.useViewWithoutUploadContexts();
        // Makes sure the view really offers what the parameter says; otherwise both variants could
        // run the same upload path and still pass.
        ASSERT_EQ(engine::Director::getInstance()->getOpenGLView()->getUploadContext(0) != nullptr, GetParam());
    }
};

TEST_P(PreloadUploads, TheDressingScenesWholeResourceSetIsInTheCachesByCompletion) {
    if (!std::filesystem::exists(kAssets + "/game/json/game01.json")) SKIP_OUTSIDE_CI("no asset pack");
    engine::FileUtils::getInstance()->addSearchPath(kAssets, true);
    auto tree = ZKLayerJson::readJsonFromFile("game/json/game01.json");
    ASSERT_TRUE(tree);
    // The expected set comes from the same collector that is tested on its own below, run here on
    // the test's thread. What this test adds is that everything collected also reaches the caches.
    PreloadJsonResourceInfo expected;
    ZKLayerJson2x::parseJsonPreloadRoot(*tree, expected);
    // With empty sets the loops at the end would check nothing and pass, so the sets must have
    // content, and a few known names are checked as well.
    ASSERT_FALSE(expected._images.empty());
    ASSERT_FALSE(expected._skeletons.empty());
    EXPECT_TRUE(expected._images.count("game/05_UI/bg/game01.png"));
    // This page is listed in the model's atlas, so finding it shows that collecting goes on from a
    // skeleton to its atlas and on to the pictures.
    EXPECT_TRUE(expected._images.count("game/skeleton/model/model.png")) << "an atlas page";
    EXPECT_EQ(expected._skeletons.at("game/skeleton/model/model.json"), "game/skeleton/model/model.atlas");

    preloader->asyncPreload("game/json/game01.json", nullptr, {});
    // The hair skeleton is requested apart from the layout, so it is looked up separately at the
    // end rather than through the expected set.
    preloader->asyncPreloadSpine("game/skeleton/hairBack/hairBack.json", "game/skeleton/hairBack/hairBack.atlas",
                                 nullptr, {});
    ASSERT_TRUE(waitForCompletions(2));
    auto* textures = engine::Director::getInstance()->getTextureCache();
    for (const std::string& image : expected._images)
        EXPECT_TRUE(textures->getTextureForKey(image)) << image;
    for (const auto& [json, atlas] : expected._skeletons)
        EXPECT_TRUE(ZKSkeletonDataCache::getInstance()->getSkeletonData(json.c_str())) << json;
    EXPECT_TRUE(ZKSkeletonDataCache::getInstance()->getSkeletonData("game/skeleton/hairBack/hairBack.json"));
}

TEST_P(PreloadUploads, APictureDrawsOnTheView) {
    // Wider than one upload band, so that the main thread's upload takes several.
    constexpr int kWidth = 1024, kHeight = 300;
    // Full alpha, so that blending leaves the colour unchanged and the pixels read back can be
    // compared with it directly.
    const engine::Color4B colour{200, 40, 90, 255};
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < kWidth * kHeight; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    engine::RefPtr<engine::Image> picture(new engine::Image());
    // The new image starts with one reference and the RefPtr takes another. Releasing the first
    // leaves the RefPtr as the only owner, so the image is freed at the end of the scope.
    picture->release();
    ASSERT_TRUE(picture->initWithRawData(pixels.data(), kWidth, kHeight, true));
    const std::string file = folder.path() + "wide.png";
    ASSERT_TRUE(picture->saveToFile(file));

    preloader->asyncPreload(folder.write("wide.json", layout(sprite(file))).c_str(), nullptr, {});
    ASSERT_TRUE(waitForCompletions(1));
    engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->getTextureForKey(file);
    ASSERT_NE(texture, nullptr);
    engine::Sprite* shown = engine::Sprite::createWithTexture(texture);
    shown->setPosition({test::GLTestEnvironment::kDesignWidth / 2, test::GLTestEnvironment::kDesignHeight / 2});
    engine::Director::getInstance()->getRunningScene()->addChild(shown);
    gl.step();
    // The picture is 300 high and centred, so its edges lie 150 from the middle. Sampling at -140,
    // 0 and 140 looks near both edges and at the centre, where a band that was not uploaded would
    // show another colour.
    for (float dy : {-140.f, 0.f, 140.f})
        EXPECT_TRUE(test::colorNear(gl.readPixel({test::GLTestEnvironment::kDesignWidth / 2,
                                                  test::GLTestEnvironment::kDesignHeight / 2 + dy}),
                                    colour))
            << "row offset " << dy;
}

// Runs each PreloadUploads test with false and true, and the function gives the two runs readable
// names instead of indices.
INSTANTIATE_TEST_SUITE_P(Threads, PreloadUploads, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& parameter) {
                             return parameter.param ? "OnLoadingThreads" : "OnTheMainThread";
                         });

// In the first case one.png follows an empty line and is a page, "size: 4,4" follows a non-empty
// line and is not, and the blank line before two.png starts the next page. With Windows line ends,
// a line holding only a carriage return counts as empty, and the page name loses its own.
TEST(PreloadCollect, AtlasPagesAreNonEmptyLinesAfterAnEmptyOneAndMustExist) {
    test::TempFolder folder;
    // Pages only have to exist to be collected; nothing decodes them here, so one byte will do. In
    // the last case missing.png is named but absent from the folder, and is left out.
    folder.write("pack/one.png", "x");
    folder.write("pack/two.png", "x");
    struct Case {
        const char* text;
        std::set<std::string> pages;
    } cases[] = {
        {"\none.png\nsize: 4,4\nfilter: Linear,Linear\n\ntwo.png\nsize: 2,2\n", {"one.png", "two.png"}},
        {"one.png\nsize: 4,4\n\ntwo.png\n", {"two.png"}},  // the first line never names a page
        {"\r\none.png\r\nsize: 4,4\r\n", {"one.png"}},
        {"\none.png", {}},  // a last line without its line feed does not count
        {"\nmissing.png\nsize: 1,1\n\ntwo.png\n", {"two.png"}},
    };
    for (const Case& c : cases) {
        std::string atlas = folder.write("pack/test.atlas", c.text);
        PreloadJsonResourceInfo result;
        EXPECT_TRUE(ZKLayerJsonPreload::parseAtlasFile(atlas, result));
        std::set<std::string> expected;
        // Page names are resolved against the atlas's own folder, so one.png is expected as
        // pack/one.png.
        for (const std::string& page : c.pages) expected.insert(folder.path() + "pack/" + page);
        EXPECT_EQ(result._images, expected) << c.text;
    }
    PreloadJsonResourceInfo none;
    // An absent atlas also returns true and just adds nothing, so the return value does not tell
    // whether the file was found.
    EXPECT_TRUE(ZKLayerJsonPreload::parseAtlasFile(folder.path() + "absent.atlas", none));
    EXPECT_TRUE(none._images.empty());
}

TEST(PreloadCollect, VersionTwoLayoutsNameTheirPicturesSkeletonsAndNestedLayouts) {
    test::TempFolder folder;
    auto file = [&](const char* name) { return folder.write(name, "x"); };
    std::string editorOnlyChild = file("editor-child.png"), layoutOnly = file("layout-only.png");
    std::string normal = file("normal.png"), pressed = file("pressed.png"), font = file("font.png");
    std::string panel = file("panel.png"), image = file("image.png"), frame = file("frame.png");
    std::string atlasPage = file("skel.png");
    // The leading line feed matters: without an empty line before it, skel.png would not be read
    // as a page.
    folder.write("skel.atlas", "\nskel.png\nsize: 1,1\n");
    // The skeleton file itself is never written, yet it is expected in the result, so a skeleton
    // is listed by name without its JSON having to exist.
    std::string skeleton = folder.path() + "skel.json";
    auto path = [](const std::string& p) { return R"({"Path": ")" + p + R"("})"; };
    // The layout mixes entries to be collected with entries to be passed over: children of an
    // EditorOnly node, a LayoutOnly sprite, a disabled picture that does not exist, a particle
    // file, an empty path, and a TextureFile in a Position timeline. The button names normal.png
    // too, so that picture is expected whatever happens to the EditorOnly sprite.
    std::string text = layout(
        R"({"ctype": "SpriteObjectData", "EditorOnly": true, "FileData": )" + path(normal) +
            R"(, "Children": [)" + sprite(editorOnlyChild) + R"(]},
        {"ctype": "SpriteObjectData", "LayoutOnly": true, "FileData": )" + path(layoutOnly) + R"(},
        {"ctype": "ButtonObjectData", "NormalFileData": )" + path(normal) + R"(, "PressedFileData": )" + path(pressed) +
            R"(, "DisabledFileData": )" + path(folder.path() + "no-such.png") + R"(},
        {"ctype": "TextBMFontObjectData", "LabelBMFontFile_CNB": )" + path(folder.path() + "font.fnt") + R"(},
        {"ctype": "PanelObjectData", "FileData": )" + path(panel) + R"(, "Children": [
            {"ctype": "ImageViewObjectData", "FileData": )" + path(image) + R"(}]},
        {"ctype": "QZSpineObjectData", "JsonFile": )" + path(skeleton) + R"(},
        {"ctype": "ProjectNodeObjectData", "FileData": )" + path("game/json/inner.json") + R"(},
        {"ctype": "ParticleObjectData", "FileData": )" + path(file("p.plist")) + R"(},
        {"ctype": "SpriteObjectData", "FileData": {"Path": ""}})",
        R"([{"ActionTag": 1, "Property": "FileData", "Frames": [{"TextureFile": )" + path(frame) + R"(}]},
            {"ActionTag": 2, "Property": "Position", "Frames": [{"TextureFile": )" + path(editorOnlyChild) + R"(}]}])");
    auto tree = Json_parse(text.data(), text.size(), "collect");
    ASSERT_TRUE(tree);
    PreloadJsonResourceInfo result;
    ZKLayerJson2x::parseJsonPreloadRoot(*tree, result);
    // Whole sets are compared, so an extra entry fails as surely as a missing one. The font's
    // picture is found as font.png although the layout names font.fnt, and frame.png comes from
    // the FileData timeline.
    EXPECT_EQ(result._images, (std::set<std::string>{normal, pressed, font, panel, image, frame, atlasPage}));
    // The layout gives only the skeleton's JSON path; the atlas is expected beside it under the
    // same base name.
    EXPECT_EQ(result._skeletons, (std::map<std::string, std::string>{{skeleton, folder.path() + "skel.atlas"}}));
    EXPECT_EQ(result._subLayouts, std::set<std::string>{"game/json/inner.json"});
}

}  // namespace
