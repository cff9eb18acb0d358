// ModelFixture.h — the princess model on the pack's dressing layout in a running scene on the
// headless view, with fingers fed through the view, and what a test reads back: the picture a
// slot shows and the world place of a bound node.
#pragma once

#include "tests/support/SkipOutsideCI.h"
#include "engine/io/FileUtils.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "game/ModelLayer.h"
#include "game/TJUtils.h"
#include "skeletal/Atlas.h"
#include "skeletal/Attachment.h"
#include "skeletal/Slot.h"
#include "tests/framework/touch/TouchFixture.h"

#include <filesystem>
#include <string>

namespace modeltest {

class ModelTest : public touchtest::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/json"))
            SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
        engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
        // Throttles of earlier tests lie behind.
        waitMs(2000);
        build(1);
    }
    void TearDown() override {
        if (layout) layout->removeFromParent();
        if (model) model->removeFromParent();
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        TJUtils::clearAlphaCache();
        engine::AutoreleasePool::current().clear();
    }

    // The dressing layout of princess `princess` with her model, as the dressing scene builds them.
    void build(int princess) {
        if (layout) layout->removeFromParent();
        if (model) model->removeFromParent();
        g_selectPrincess = princess;
        layout = ZKLayerJson::create(("game/json/game" + std::string(princess < 10 ? "0" : "") +
                                      std::to_string(princess) + ".json").c_str());
        ASSERT_TRUE(layout);
        scene->addChild(layout);
        model = ModelLayer::create(layout);
        ASSERT_TRUE(model);
        scene->addChild(model, 100);
        body = model->getModelSkeleton();
        ASSERT_TRUE(body);
    }

    // The file a slot's picture came from; the attachment's name for the skeleton's own pictures;
    // empty for an empty slot.
    static std::string picture(ZKSkeletonAnimation* skeleton, const char* slotName) {
        skeletal::Slot* slot = skeleton ? skeleton->findSlot(slotName) : nullptr;
        if (!slot || !slot->getAttachment()) return {};
        const skeletal::Attachment* attachment = slot->getAttachment();
        if (attachment->getName() != "zkattachment" || attachment->getType() != skeletal::AttachmentType::Region)
            return attachment->getName();
        const auto* region = static_cast<const skeletal::RegionAttachment*>(attachment)->getRegion();
        return region && region->page ? region->page->name : std::string();
    }

    static engine::Vec2 world(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    ZKLayerJson* layout = nullptr;
    ModelLayer* model = nullptr;
    ZKSkeletonAnimation* body = nullptr;
};

}  // namespace modeltest
