// TextureCacheTest.cpp — sharing by full path, removal of unused textures, and asynchronous loads
// that decode once on the worker and call back on the main thread only when the scheduler ticks.
#include "engine/textures/TextureCache.h"

#include "engine/base/BackgroundWork.h"
#include "engine/base/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/Image.h"

#include "PngWriter.h"
#include "TextureReadback.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using engine::Image;
using engine::RefPtr;
using engine::Scheduler;
using engine::Texture2D;
using engine::TextureCache;

// Exercises a TextureCache on small PNG files in a temporary folder, with real GL textures and a
// scheduler that the tests tick by hand. Requests go in by name or full path; a worker decodes the
// asynchronous ones, and their results reach callbacks only during a scheduler update, which lets
// a test look at the state before and after a tick. The fixture points the process-wide FileUtils
// at its folder and puts the old settings back afterwards. The cache is built on the fixture's
// scheduler, so the scheduler has to exist first and go last.
class TextureCacheTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        // Both settings are read before they are overwritten, since FileUtils is shared with the
        // other tests in the process.
        savedRoot = files->getDefaultResourceRootPath();
        savedPaths = files->getSearchPaths();
        files->setDefaultResourceRootPath(assets.path());
        // With no search paths, a bare name such as red.png can resolve only through the root set
        // above, which is the temporary folder.
        files->setSearchPaths({});
        // Red at about half alpha, 2 × 2 pixels. The blue one differs in size, 3 × 1, and is
        // opaque.
        writePicture("red.png", solidPng(2, 2, 0xFF000080));
        writePicture("blue.png", solidPng(3, 1, 0x0000FFFF));
        // The start of a PNG signature and nothing more: the file is found, but decoding fails.
        // That is a different failure from a missing file.
        writePicture("broken.png", {0x89, 'P', 'N', 'G'});
    }
    void TearDown() override {
        files->setDefaultResourceRootPath(savedRoot);
        files->setSearchPaths(savedPaths);
        // Drops remembered lookups, so that names resolved into this temporary folder do not carry
        // over to later tests.
        files->purgeCachedEntries();
    }

    std::string writePicture(const std::string& name, const std::vector<uint8_t>& png) {
        return assets.write(name, std::string(png.begin(), png.end()));
    }

    // Ticks the scheduler until `done` holds (the worker needs wall time to decode); false after 5 s.
    bool pumpUntil(const std::function<bool()>& done) {
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < std::chrono::seconds(5);) {
            // Lets queued background work finish first, so the tick that follows has results to
            // deliver. The condition is checked after the tick because callbacks run inside it.
            engine::BackgroundWork::runUntilIdle(std::chrono::seconds(5));
            scheduler->update(1.f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Waits until the worker has had every chance to finish, without ticking.
    static void letTheWorkerRun() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    test::TempFolder assets;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    // The new object starts with one reference and the RefPtr adds a second; the release leaves
    // the RefPtr as the only owner.
    RefPtr<Scheduler> scheduler = [] {
        auto* created = new Scheduler();
        RefPtr<Scheduler> held(created);
        created->release();
        return held;
    }();
    // Declared after the scheduler on purpose: members are built in order and destroyed in
    // reverse, so the cache never holds a pointer to a scheduler that is gone.
    std::unique_ptr<TextureCache> cache = std::make_unique<TextureCache>(scheduler.get());
};

TEST_F(TextureCacheTest, SharesOneTexturePerFullPath) {
    Texture2D* red = cache->addImage("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_NE(red->getName(), 0u);
    EXPECT_EQ(red->getPixelsWide(), 2);
    EXPECT_TRUE(red->hasPremultipliedAlpha());
    // A bare name and its full path lead to the same entry, because the key is the resolved path.
    EXPECT_EQ(cache->addImage(assets.path() + "red.png"), red);
    EXPECT_EQ(cache->getTextureForKey("red.png"), red);
    EXPECT_EQ(cache->getTextureForKey(assets.path() + "red.png"), red);
    // Looking up a key does not load the file, even though blue.png exists in the folder.
    EXPECT_EQ(cache->getTextureForKey("blue.png"), nullptr);

    // The switch is static and affects later PNG loads everywhere, so it is put back right after
    // this one.
    Image::setPNGPremultipliedAlphaEnabled(false);
    Texture2D* blue = cache->addImage("blue.png");
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_NE(blue, nullptr);
    EXPECT_FALSE(blue->hasPremultipliedAlpha());

    Image* shot = new Image();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(shot->initWithRawData(pixel, 1, 1, true));
    // An image made in memory is stored under a key that names no file. Its pixels are in the
    // texture by then, so the image can be released before the lookup.
    Texture2D* fromImage = cache->addImage(shot, "_K_ZK_SC");
    shot->release();
    ASSERT_NE(fromImage, nullptr);
    EXPECT_EQ(cache->getTextureForKey("_K_ZK_SC"), fromImage);
    EXPECT_EQ(fromImage->getPixelsWide(), 1);
}

TEST_F(TextureCacheTest, ATextureMadeElsewhereIsSharedUnderItsKeyAndTheFirstOneStays) {
    auto made = [] {
        RefPtr<Texture2D> texture(new Texture2D());
        texture->release();
        EXPECT_TRUE(texture->initWithSize(Texture2D::PixelFormat::RGBA8888, 4, 2, false));
        return texture;
    };
    RefPtr<Texture2D> first = made();
    RefPtr<Texture2D> second = made();
    EXPECT_EQ(cache->addTexture(first.get(), "made"), first.get());
    // An existing key wins: the caller gets the first texture back and must use that one, not the
    // one it passed in.
    EXPECT_EQ(cache->addTexture(second.get(), "made"), first.get());
    EXPECT_EQ(cache->getTextureForKey("made"), first.get());
    // One texture of 4 × 2 pixels at 4 bytes each is 32 bytes. The second texture was not stored
    // and adds nothing.
    EXPECT_EQ(cache->getTextureBytes(), 4u * 2 * 4);

    test::LogLines logs;
    EXPECT_EQ(cache->addTexture(nullptr, "none"), nullptr);
    EXPECT_EQ(cache->addTexture(second.get(), ""), nullptr);
    EXPECT_TRUE(logs.contains("addTexture: no texture or no key"));
}

TEST_F(TextureCacheTest, FailedLoadsAreLoggedAndNotCached) {
    test::LogLines logs;
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_TRUE(logs.contains("cannot decode " + assets.path() + "broken.png"));
    // A failure leaves no entry behind, which is what lets the repaired file below load under the
    // same name.
    EXPECT_EQ(cache->getTextureForKey("broken.png"), nullptr);

    writePicture("broken.png", solidPng(1, 1, 0xFFFFFFFF));  // repaired: a later load tries again
    EXPECT_NE(cache->addImage("broken.png"), nullptr);
}

TEST_F(TextureCacheTest, RemovesUnusedTexturesAndKeepsHeldOnes) {
    // This reference comes on top of the cache's own and marks the texture as used. The plain
    // pointer to the blue one below adds none.
    RefPtr<Texture2D> held = cache->addImage("red.png");
    Texture2D* unused = cache->addImage("blue.png");
    ASSERT_TRUE(held && unused);
    // Read now because the object is destroyed by the removal below, after which the pointer must
    // not be followed.
    GLuint unusedName = unused->getName();

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("red.png"), held.get());
    EXPECT_EQ(cache->getTextureForKey("blue.png"), nullptr);
    EXPECT_FALSE(glIsTexture(unusedName));

    // Removal by key or by texture drops only the cache's reference.
    cache->removeTextureForKey("red.png");
    EXPECT_EQ(cache->getTextureForKey("red.png"), nullptr);
    EXPECT_TRUE(glIsTexture(held->getName()));
    Texture2D* again = cache->addImage("red.png");
    // The old texture is still alive through the RefPtr, so its address cannot be reused and
    // differing pointers really mean a new load.
    EXPECT_NE(again, held.get());
    cache->removeTexture(again);
    EXPECT_EQ(cache->getTextureForKey("red.png"), nullptr);

    cache->addImage("blue.png");
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureForKey("blue.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteOnTheMainThreadOnlyWhenTheSchedulerTicks) {
    const std::thread::id mainThread = std::this_thread::get_id();
    Texture2D* loaded = nullptr;
    std::thread::id calledOn;
    cache->addImageAsync("red.png", [&](Texture2D* texture) {
        loaded = texture;
        calledOn = std::this_thread::get_id();
        EXPECT_NE(texture->getName(), 0u);  // uploaded before the callback
    });
    // The decode has time to finish here, yet without a tick nothing may be delivered.
    letTheWorkerRun();
    EXPECT_EQ(loaded, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return loaded != nullptr; }));
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(cache->getTextureForKey("red.png"), loaded);
    EXPECT_TRUE(loaded->hasPremultipliedAlpha());

    // Already cached: still never inside the call, but on the next tick.
    Texture2D* cached = nullptr;
    cache->addImageAsync("red.png", [&](Texture2D* texture) { cached = texture; });
    EXPECT_EQ(cached, nullptr);
    // One update is enough and the worker is not needed, since the texture is already there.
    scheduler->update(1.f / 60);
    EXPECT_EQ(cached, loaded);
}

TEST_F(TextureCacheTest, TwoRequestsForOneFileDecodeItOnce) {
    std::vector<Texture2D*> results;
    auto collect = [&](Texture2D* texture) { results.push_back(texture); };
    cache->addImageAsync("red.png", collect);
    cache->addImageAsync(assets.path() + "red.png", collect);
    // Both spellings resolve to one path, so the second request joins the decode in progress. No
    // tick has run since, so it still counts as pending.
    EXPECT_EQ(cache->getPendingDecodeCount(), 1u);
    cache->addImageAsync("blue.png", collect);
    EXPECT_EQ(cache->getPendingDecodeCount(), 2u);

    ASSERT_TRUE(pumpUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(cache->getPendingDecodeCount(), 0u);
    // Both red callbacks run and receive the same cached texture, although the file was decoded
    // once.
    EXPECT_EQ(std::count(results.begin(), results.end(), cache->getTextureForKey("red.png")), 2);
    EXPECT_EQ(std::count(results.begin(), results.end(), cache->getTextureForKey("blue.png")), 1);
}

TEST_F(TextureCacheTest, AsyncFailuresCallTheFailureCallback) {
    test::LogLines logs;
    // The first name fails because there is no file, the second because its bytes do not decode.
    // Both must report in the same way.
    for (const char* name : {"missing.png", "broken.png"}) {
        bool failed = false, succeeded = false;
        cache->addImageAsync(
            name, [&](Texture2D*) { succeeded = true; }, [&] { failed = true; });
        EXPECT_FALSE(failed) << name;  // not inside the call either
        // The callbacks refer to flags local to this iteration, so it waits here for the failure
        // before they go out of scope.
        ASSERT_TRUE(pumpUntil([&] { return failed; })) << name;
        EXPECT_FALSE(succeeded) << name;
        EXPECT_EQ(cache->getTextureForKey(name), nullptr) << name;
    }
}

TEST_F(TextureCacheTest, UnboundRequestsAreNeverCalled) {
    int dropped = 0, kept = 0;
    // Success and failure both raise the same counter, so either kind of call after the unbinding
    // would show.
    auto first = cache->addImageAsync(
        "red.png", [&](Texture2D*) { ++dropped; }, [&] { ++dropped; });
    cache->addImageAsync("red.png", [&](Texture2D*) { ++kept; });
    // Drops one listener, not the decode, which the second request for the same file still needs.
    cache->unbindImageAsync(first);
    ASSERT_TRUE(pumpUntil([&] { return kept == 1; }));

    cache->addImageAsync("blue.png", [&](Texture2D*) { ++dropped; });
    // Red is cached by now and blue is not, so unbinding everything has to cover a callback
    // waiting for the next tick as well as one waiting for a decode.
    cache->addImageAsync("red.png", [&](Texture2D*) { ++dropped; });
    cache->unbindAllImageAsync();
    ASSERT_TRUE(pumpUntil([&] { return cache->getPendingDecodeCount() == 0; }));
    // One more tick, so that a callback left in the queue would have its chance to run and be
    // counted.
    scheduler->update(1.f / 60);
    EXPECT_EQ(dropped, 0);
    EXPECT_NE(cache->getTextureForKey("blue.png"), nullptr);  // the decode still lands in the cache
}

TEST_F(TextureCacheTest, AsyncLoadKeepsTheAlphaModeOfItsRequest) {
    Texture2D* loaded = nullptr;
    Image::setPNGPremultipliedAlphaEnabled(false);
    cache->addImageAsync("red.png", [&](Texture2D* texture) { loaded = texture; });
    // Switched back straight after the request, possibly before the worker starts. The result must
    // follow the setting at the time of the request.
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_TRUE(pumpUntil([&] { return loaded != nullptr; }));
    EXPECT_FALSE(loaded->hasPremultipliedAlpha());
}

TEST_F(TextureCacheTest, LoadsFromAnotherThreadUploadOnTheMainThread) {
    Texture2D* fromWorker = nullptr;
    // Joined at once, so the result can be read without a race and no tick happens in between.
    std::thread([&] { fromWorker = cache->addImage("red.png"); }).join();
    ASSERT_NE(fromWorker, nullptr);
    EXPECT_EQ(fromWorker->getName(), 0u);  // no GL off the main thread
    // The size is known from the decoded picture before GL has the texture.
    EXPECT_EQ(fromWorker->getPixelsWide(), 2);

    // The cache holds the only reference, so by the usual rule this texture would be dropped. One
    // that still waits for its upload is spared.
    cache->removeUnusedTextures();  // the loading thread may not have taken its reference yet
    EXPECT_EQ(cache->getTextureForKey("red.png"), fromWorker);
    scheduler->update(1.f / 60);
    EXPECT_NE(fromWorker->getName(), 0u);

    // A main-thread lookup before the tick uploads at once.
    Texture2D* blue = nullptr;
    std::thread([&] { blue = cache->addImage("blue.png"); }).join();
    EXPECT_EQ(cache->getTextureForKey("blue.png"), blue);
    EXPECT_NE(blue->getName(), 0u);
}

TEST_F(TextureCacheTest, DestroyingTheCacheDropsPendingCallbacks) {
    bool called = false;
    cache->addImageAsync(
        "red.png", [&](Texture2D*) { called = true; }, [&] { called = true; });
    cache->addImageAsync("blue.png", [&](Texture2D*) { called = true; });
    // Destroyed while the decodes may still be running. The worker then finishes without a cache
    // to deliver to, and the tick below must find no callback to run.
    cache.reset();
    letTheWorkerRun();
    scheduler->update(1.f / 60);
    EXPECT_FALSE(called);
}

}  // namespace
