// LayerIndexTest.cpp — the layout layer's index of named nodes: first entry of a name wins, index
// bounds, typed look-ups by node kind, replacing, adding and removing entries, click set-up, the
// base part of reading, and the static file helpers.
#include "tests/support/SkipOutsideCI.h"
#include "framework/layout/ZKLayerJson.h"

#include "framework/layout/ZKLayerJson1x.h"
#include "framework/layout/ZKLayerJson2x.h"

#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/io/FileUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"
#include "framework/touch/ZKSpriteImageView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The index and factory of the common layer, without a reader's animations.
class PlainLayerJson : public ZKLayerJson {
public:
    static PlainLayerJson* create() { return engine::createAutoreleased<PlainLayerJson>(); }
    // The animation calls do nothing here, so the tests see the index and the factory alone.
    ZKActionTimeline* playAllAnimation(bool, bool, engine::Node*, const AnimationCallback&) override { return nullptr; }
    ZKActionTimeline* playAnimation(const char*, bool, bool, engine::Node*, const AnimationCallback&) override {
        return nullptr;
    }
    void stopAllAnimation() override {}
    float getAnimationDuration(const char*) override { return 0; }

    // Builds as a reader would: node into the tree and into the index.
    template <class T>
    T* put(const char* name, T* node, engine::Node* parent = nullptr) {
        node->setName(name);
        (parent ? parent : this)->addChild(node);
        // The index is separate from the tree: a node put under another parent is still entered in
        // this layer's list, as "label" is, which hangs below "inner".
        addSubNode(name, node);
        return node;
    }
};

// A layer filled with nodes of the kinds the look-ups tell apart, plus a second node named
// "sprite" to test what a repeated name does.
class LayerIndex : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // A skip in the base SetUp only returns from that function; without this line the nodes
        // would still be created although the base had given the test up.
        if (IsSkipped()) return;
        layer = PlainLayerJson::create();
        // The order sets the index numbers the tests use: sprite 0, image 1, inner 2, label 3,
        // plain 4, twin 5, button 6, list 7.
        sprite = layer->put("sprite", ZKSprite::create());
        image = layer->put("image", ZKSpriteImageView::create());
        inner = layer->put("inner", PlainLayerJson::create());
        label = layer->put("label", engine::Label::create(), inner);
        plain = layer->put("plain", engine::Node::create());
        twin = layer->put("sprite", ZKSprite::create());
        button = layer->put("button", ZKButton::create());
        list = layer->put("list", ZKVScrollLayer::create());
    }
    // Runs before the members are destroyed, so the layer still holds its tree; autoreleased nodes
    // that a test made and put nowhere are let go here.
    void TearDown() override { engine::AutoreleasePool::current().clear(); }

    // Only the layer is held. The plain pointers below last as long as the tree keeps their nodes,
    // so a test that takes one out and still looks at it holds it in a RefPtr first.
    engine::RefPtr<PlainLayerJson> layer;
    ZKSprite* sprite = nullptr;
    ZKSpriteImageView* image = nullptr;
    PlainLayerJson* inner = nullptr;
    engine::Label* label = nullptr;
    engine::Node* plain = nullptr;
    ZKSprite* twin = nullptr;
    ZKButton* button = nullptr;
    ZKVScrollLayer* list = nullptr;
};

TEST_F(LayerIndex, ANameFindsItsFirstEntryAndIndexesOutsideTheListFindNothing) {
    EXPECT_EQ(layer->getSubNodeCount(), 8);
    EXPECT_EQ(layer->getSubNode("sprite"), sprite);
    EXPECT_EQ(layer->getSubNodeIndexByKey("sprite"), 0);
    EXPECT_EQ(layer->getSubNodeIndexByKey("Sprite"), -1) << "names keep their case";
    EXPECT_EQ(layer->getSubNode("nobody"), nullptr);
    EXPECT_EQ(layer->getSubNodeByIndex(-1), nullptr);
    // The count itself is one past the last entry, the first index that must fail at the upper
    // end.
    EXPECT_EQ(layer->getSubNodeByIndex(layer->getSubNodeCount()), nullptr);
    // The second "sprite" is found by its index, as a look-up by name stops at entry 0.
    EXPECT_EQ(layer->getSubNodeByIndex(5), twin);
    EXPECT_STREQ(layer->getSubKeyByIndex(3), "label");
    EXPECT_EQ(layer->getSubKeyByIndex(layer->getSubNodeCount()), nullptr);
    // From node to name the twin is found, though that name leads back to the other node: the two
    // look-ups are not inverses when names repeat.
    EXPECT_STREQ(layer->getSubKeyByNode(twin), "sprite");
    EXPECT_EQ(layer->getSubKeyByNode(layer.get()), nullptr);
}

TEST_F(LayerIndex, TypedLookUpsMatchTheNodeKindAndItsSubclasses) {
    EXPECT_EQ(layer->getSubSprite("image"), image) << "an image view is a sprite";
    EXPECT_EQ(layer->getSubImageView("image"), image);
    EXPECT_EQ(layer->getSubImageView("sprite"), nullptr);
    EXPECT_EQ(layer->getSubLayer("inner"), inner) << "a nested layout is a layer";
    EXPECT_EQ(layer->getSubLayerJson("inner"), inner);
    EXPECT_EQ(layer->getSubLayerJson("sprite"), nullptr);
    EXPECT_EQ(layer->getSubLabel("label"), label);
    EXPECT_EQ(layer->getSubLabel("sprite"), nullptr);
    EXPECT_EQ(layer->getSubSkeleton("sprite"), nullptr);
    EXPECT_EQ(layer->getSubParticle("plain"), nullptr);
    EXPECT_EQ(layer->getSubTMXTiledMap("plain"), nullptr);
    // The touch part is a base class of the sprite and may start at another address, so the
    // pointers are compared as the same type.
    EXPECT_EQ(layer->getSubBase("sprite"), static_cast<ZKBase*>(sprite));
    EXPECT_EQ(layer->getSubBase("plain"), nullptr) << "plain engine nodes have no touch part";
    EXPECT_EQ(layer->getSubSprite("nobody"), nullptr);
    EXPECT_EQ(layer->getSubSprite("button"), button) << "a button is a sprite";
    EXPECT_EQ(layer->getSubButton("button"), button);
    EXPECT_EQ(layer->getSubButton("sprite"), nullptr);
    EXPECT_EQ(layer->getSubScrollLayer("list"), list);
    EXPECT_EQ(layer->getSubLayer("list"), list) << "a scroll layer is a layer";
    EXPECT_EQ(layer->getSubScrollLayer("inner"), nullptr);
}

TEST_F(LayerIndex, TheFactoryMakesTheFrameworkNodeOfEachKind) {
    auto make = [&](JsonNodeType type, bool flag = false) {
        // The RefPtr holds the node for the length of the check and takes a null result as it is,
        // which the checks for kinds not made here rely on.
        return engine::RefPtr<engine::Node>(layer->createJsonNodeByType("n", type, nullptr, nullptr, flag));
    };
    EXPECT_TRUE(dynamic_cast<ZKLayer*>(make(JsonNodeLayer).get()));
    EXPECT_TRUE(dynamic_cast<ZKSprite*>(make(JsonNodeSprite).get()));
    EXPECT_TRUE(dynamic_cast<ZKButton*>(make(JsonNodeButton).get()));
    for (JsonNodeType label : {JsonNodeLabel, JsonNodeBMFontLabel})
        EXPECT_TRUE(dynamic_cast<engine::Label*>(make(label).get())) << label;
    for (JsonNodeType scroll : {JsonNodeScrollView, JsonNodeListView, JsonNodePageView}) {
        // For the three scrolling kinds the flag picks the direction: true gives horizontal, false
        // vertical.
        EXPECT_TRUE(dynamic_cast<ZKHScrollLayer*>(make(scroll, true).get())) << scroll;
        EXPECT_TRUE(dynamic_cast<ZKVScrollLayer*>(make(scroll, false).get())) << scroll;
    }
    // The version-2 kinds are the version-2 reader's to make.
    for (JsonNodeType none : {JsonNodeNone, JsonNodeImageView, JsonNodeParticle, JsonNodeLayerJson, JsonNodeTiledMap})
        EXPECT_EQ(make(none), nullptr) << none;
    test::LogLines quiet;
    EXPECT_EQ(make(JsonNodeSkeleton), nullptr) << "a skeleton needs its files";
}

TEST_F(LayerIndex, SkeletonsComeFromTheDataCacheWhenItHoldsTheirFile) {
    const std::string assets = VELORINE_ASSETS;
    if (!std::filesystem::exists(assets + "/game/skeleton/model/model.json")) SKIP_OUTSIDE_CI("no asset pack");
    engine::FileUtils::getInstance()->addSearchPath(assets, true);
    const char* json = "game/skeleton/model/model.json";
    const char* atlas = "game/skeleton/model/model.atlas";
    auto* cache = ZKSkeletonDataCache::getInstance();
    ZKSkeletonData* record = cache->addSkeletonData(json, atlas);
    ASSERT_TRUE(record);
    auto* fromCache =
        dynamic_cast<ZKSkeletonAnimation*>(layer->createJsonNodeByType("model", JsonNodeSkeleton, json, atlas, false));
    ASSERT_TRUE(fromCache);
    // The same data pointer shows that the animation took the cached record and did not load the
    // files a second time.
    EXPECT_EQ(fromCache->getSkeletonData(), record->getSkeletonData());
    EXPECT_EQ(fromCache->getSkeletonDataFile(), json);
    EXPECT_EQ(fromCache->getAtlasFile(), atlas);
    cache->removeAllSkeletonData();
    auto* fromFiles =
        dynamic_cast<ZKSkeletonAnimation*>(layer->createJsonNodeByType("model", JsonNodeSkeleton, json, atlas, false));
    ASSERT_TRUE(fromFiles);
    EXPECT_EQ(fromFiles->getSkeletonDataFile(), json);
    // The autoreleased animations are let go before the cache is emptied. The cache is static, so
    // a record left in it would reach later tests.
    engine::AutoreleasePool::current().clear();
    cache->removeAllSkeletonData();
}

TEST_F(LayerIndex, ReplacingKeepsTheEntryAndPutsTheNewNodeWhereTheOldOneWas) {
    // Values that differ from the defaults, so that a property carried over and one left alone can
    // be told apart afterwards.
    sprite->setPosition({10, 20});
    sprite->setScale(2);
    sprite->setRotation(30);
    sprite->setOpacity(100);
    sprite->setColor({1, 2, 3});
    sprite->setLocalZOrder(7);
    sprite->setTag(42);
    // A node replaced by itself is a case of its own: taking the old node out first could free the
    // very node that is to go in.
    EXPECT_EQ(layer->replaceSubNode("sprite", sprite, true), 0) << "the same node changes nothing";
    EXPECT_EQ(sprite->getParent(), layer.get());

    // Replacing takes the sprite out of the tree and the index; this reference keeps it alive for
    // the parent check further down.
    engine::RefPtr<engine::Node> old(sprite);
    ZKSprite* fresh = ZKSprite::create();
    fresh->setPosition({5, 5});
    // Without copying, the new node still takes over the entry, the name, the parent, the z order
    // and the tag; position and scale stay its own.
    EXPECT_EQ(layer->replaceSubNode("sprite", fresh, false), 0);
    EXPECT_EQ(layer->getSubNode("sprite"), fresh);
    EXPECT_EQ(fresh->getName(), "sprite");
    EXPECT_EQ(fresh->getParent(), layer.get());
    EXPECT_EQ(fresh->getLocalZOrder(), 7);
    EXPECT_EQ(fresh->getTag(), 42);
    EXPECT_EQ(fresh->getPosition(), engine::Vec2(5, 5)) << "without copying, its own position stays";
    EXPECT_FLOAT_EQ(fresh->getScale(), 1);
    EXPECT_EQ(old->getParent(), nullptr);

    // What is copied comes from the node now in the entry, so the position is the (5, 5) of the
    // second sprite, not the (10, 20) of the first.
    engine::Node* copy = engine::Node::create();
    EXPECT_EQ(layer->replaceSubNode("sprite", copy, true), 0);
    EXPECT_EQ(copy->getPosition(), engine::Vec2(5, 5));
    EXPECT_EQ(layer->replaceSubNode("nobody", engine::Node::create(), true), -1);

    engine::Node* copied = engine::Node::create();
    layer->replaceSubNode("image", copied, false);
    // The replaced image view may be freed by now, so the fixture's pointer to it is cleared.
    image = nullptr;
    engine::Node* again = engine::Node::create();
    copied->setPosition({1, 2});
    copied->setScale(3);
    copied->setRotation(45);
    copied->setOpacity(9);
    copied->setColor({4, 5, 6});
    layer->replaceSubNode("image", again, true);
    EXPECT_EQ(again->getPosition(), engine::Vec2(1, 2));
    EXPECT_FLOAT_EQ(again->getScale(), 3);
    EXPECT_FLOAT_EQ(again->getRotation(), 45);
    EXPECT_EQ(again->getOpacity(), 9);
    EXPECT_EQ(again->getColor(), engine::Color3B(4, 5, 6));
}

TEST_F(LayerIndex, RemovingAnEntryMovesTheLaterOnesUpAndTakesTheNodeOutOfTheTree) {
    engine::RefPtr<engine::Node> removed(image);
    layer->removeSubNode("image", true);
    EXPECT_EQ(removed->getParent(), nullptr);
    // One of eight entries is gone and the later ones move up by one: inner from 2 to 1, plain
    // from 4 to 3.
    EXPECT_EQ(layer->getSubNodeCount(), 7);
    EXPECT_EQ(layer->getSubNodeIndexByKey("image"), -1);
    EXPECT_EQ(layer->getSubNodeIndexByKey("inner"), 1);
    EXPECT_EQ(layer->getSubNodeIndexByKey("plain"), 3);
    layer->removeSubNode("nobody", true);
    EXPECT_EQ(layer->getSubNodeCount(), 7);

    // The entry at 3 now points at the sprite, which is then listed under two names. Nothing is
    // appended, so the next new name gets index 7.
    layer->setSubNode("plain", sprite);
    EXPECT_EQ(layer->getSubNode("plain"), sprite) << "an existing name points elsewhere";
    layer->setSubNode("extra", plain);
    EXPECT_EQ(layer->getSubNodeIndexByKey("extra"), 7) << "a new name is appended";
}

TEST_F(LayerIndex, ClickSetUpNeedsANodeWithATouchPart) {
    int clicks = 0;
    EXPECT_EQ(layer->setSubNodeOnClick("nobody", [&](engine::Node*, ZKTouchEvent*) { ++clicks; }, -1, 0, true), nullptr);
    EXPECT_EQ(layer->setSubNodeOnClick("plain", [&](engine::Node*, ZKTouchEvent*) { ++clicks; }, -1, 0, true), nullptr);
    ZKBase* base = layer->setSubNodeOnClick("sprite", [&](engine::Node*, ZKTouchEvent*) { ++clicks; }, 0, -3, false);
    ASSERT_EQ(base, static_cast<ZKBase*>(sprite));
    EXPECT_EQ(base->getTouchPriority(), -3);
    EXPECT_FALSE(base->isTouchSwallowsTouches());
    // The click is raised directly, without a real touch; the callback uses neither of its
    // arguments, so a null event will do.
    base->doEventClick(sprite, nullptr);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayerIndex, ReadingAgainDropsEveryChildAndTheWholeIndex) {
    engine::RefPtr<engine::Node> kept(sprite);
    // An object without members is enough to see the clearing. The document is handed over ready,
    // and the path beside it is checked only as the recorded name.
    JsonDocument empty(rapidjson::kObjectType);
    EXPECT_TRUE(layer->initFromJson(empty, "game/json/other.json"));
    EXPECT_EQ(layer->getJsonFileName(), "game/json/other.json");
    EXPECT_EQ(layer->getSubNodeCount(), 0);
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST_F(LayerIndex, CreatePicksTheReaderByFormatVersion) {
    test::TempFolder folder;
    test::LogLines log;
    // The "widgetTree" member marks version 1: the reader is chosen by what the file contains, not
    // by its name.
    std::string v1 = folder.write("v1.json", R"({"widgetTree": {"classname": "Panel", "options": {}, "children": []}})");
    std::string v2 = folder.write("v2.json", R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData"}}}})");
    std::string other = folder.write("other.json", R"({"something": 1})");
    EXPECT_TRUE(dynamic_cast<ZKLayerJson1x*>(ZKLayerJson::create(v1.c_str())));
    EXPECT_TRUE(dynamic_cast<ZKLayerJson2x*>(ZKLayerJson::create(v2.c_str())));
    EXPECT_TRUE(dynamic_cast<ZKLayerJson2x*>(ZKLayerJson::create(other.c_str()))) << "anything else is version 2";
    // A file that does not parse and one that is missing do not fall through to the version-2
    // reader; both give null.
    EXPECT_EQ(ZKLayerJson::create(folder.write("bad.json", "{").c_str()), nullptr);
    EXPECT_EQ(ZKLayerJson::create((folder.path() + "missing.json").c_str()), nullptr);
    ZKLayerJson* created = ZKLayerJson::create(v2.c_str());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getJsonFileName(), v2);
}

TEST(LayerJsonFiles, FormatVersionAndFileReadingFailures) {
    test::TempFolder folder;
    test::LogLines log;
    std::string v1 = folder.write("v1.json", R"({"WidgetTree": {}, "textures": []})");
    std::string v2 = folder.write("v2.json", R"({"Content": {"Content": {}}})");
    std::string broken = folder.write("broken.json", R"({"Content": {"Content": )");
    auto one = ZKLayerJson::readJsonFromFile(v1.c_str());
    auto two = ZKLayerJson::readJsonFromFile(v2.c_str());
    ASSERT_TRUE(one && two);
    // Here the member is spelled "WidgetTree", in the test above "widgetTree"; both count as
    // version 1.
    EXPECT_TRUE(ZKLayerJson::isJson1x(*one)) << "member names ignore case";
    EXPECT_FALSE(ZKLayerJson::isJson1x(*two));
    // Equal sizes mean that the data has the length of the file itself, with no terminating zero
    // counted in.
    EXPECT_EQ(ZKLayerJson::readJsonFileData(v2.c_str()).size(), test::TempFolder::read(v2).size());

    EXPECT_EQ(ZKLayerJson::readJsonFromFile(broken.c_str()), nullptr);
    EXPECT_TRUE(log.contains("broken.json is not JSON"));
    EXPECT_EQ(ZKLayerJson::readJsonFromFile((folder.path() + "missing.json").c_str()), nullptr);
    EXPECT_TRUE(ZKLayerJson::readJsonFileData((folder.path() + "missing.json").c_str()).empty());
    // A null path is accepted and gives the same null result as a missing file.
    EXPECT_EQ(ZKLayerJson::readJsonFromFile(nullptr), nullptr);
}

}  // namespace
