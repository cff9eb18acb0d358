// Skeleton JSON reading: every section of a 3.7 export and the same skeleton in 3.8 shape
// (skins as a list, curves as numbers, missing times), scaling, and malformed files.
#include "skeletal/Animation.h"
#include "skeletal/SkeletonJson.h"

#include "tests/skeletal/SkeletalFixture.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

using namespace skeletal;
using skeletal::testing::loadSkeleton;

namespace {

// Copies a whole file from the skeletal test data into a string through its stream buffer. The
// path is built from the VELORINE_TEST_DATA macro, which must expand to something a std::string
// can be built from. A file that cannot be opened gives empty text instead of an exception, and
// the malformed-file table below shows that loadSkeleton answers empty text with "not JSON". A
// wrong path therefore shows up as a parse error in the test that asked for it.
std::string readData(const std::string& name) {
    std::ifstream file(std::string(VELORINE_TEST_DATA) + "/skeletal/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Walks the timelines in their stored order and returns the first one of the wanted kind, so with
// several bones or slots keyed the same way the later ones are not seen. The pointer is borrowed
// from the animation and must not outlive it. Null means that no timeline of that kind exists.
const Timeline* findTimeline(const Animation& animation, PropertyKind kind) {
    for (const auto& timeline : animation.getTimelines())
        if (timeline->getProperty().kind == kind) return timeline.get();
    return nullptr;
}

}  // namespace

// The parameter is a file name below the skeletal test data. The fixture adds no state, so each
// run loads its own copy of the skeleton.
class SkeletonJsonExport : public ::testing::TestWithParam<const char*> {};

// Both files must produce the same objects, so the expected numbers are written once and hold for
// either notation. A change to one data file has to be matched in the other.
TEST_P(SkeletonJsonExport, ReadsEverySection) {
    auto loaded = loadSkeleton(readData(GetParam()));
    // This has to be an ASSERT: the next line dereferences the data, and a failed read leaves it
    // null with the reason in the error text.
    ASSERT_TRUE(loaded.data) << loaded.error;
    const SkeletonData& data = *loaded.data;

    ASSERT_EQ(data.bones.size(), 4u);
    const BoneData& body = *data.findBone("body");
    // Parents are compared by address, so the bone must point at the very object that findBone
    // returns and not at an equal copy.
    EXPECT_EQ(body.parent, data.findBone("root"));
    EXPECT_EQ(body.x, 10);
    EXPECT_EQ(body.y, 20);
    EXPECT_EQ(body.rotation, 90);
    EXPECT_EQ(body.length, 50);
    EXPECT_EQ(data.findBone("head")->transformMode, TransformMode::NoScale);
    const BoneData& hand = *data.findBone("hand");
    EXPECT_EQ(hand.transformMode, TransformMode::OnlyTranslation);
    EXPECT_EQ(hand.scaleX, 2);
    EXPECT_EQ(hand.scaleY, 0.5f);
    EXPECT_EQ(hand.shearX, 5);
    EXPECT_EQ(hand.shearY, -5);

    const SlotData& head = *data.findSlot("head");
    EXPECT_EQ(head.boneData, data.findBone("head"));
    // 128 / 255 has no exact float value, so the comparison allows for rounding. Numbers such as
    // 10 or 0.5 are exact in binary, which is why the bone checks above can use EXPECT_EQ.
    EXPECT_FLOAT_EQ(head.color.a, 128 / 255.f);
    EXPECT_TRUE(head.hasDarkColor);
    EXPECT_FLOAT_EQ(head.darkColor.g, 0x20 / 255.f);
    EXPECT_EQ(head.blendMode, BlendMode::Additive);
    EXPECT_EQ(head.attachmentName, "face");
    EXPECT_FLOAT_EQ(data.findSlot("hand")->color.a, 1) << "six-digit colours are opaque";
    EXPECT_EQ(data.findSlot("hand")->blendMode, BlendMode::Screen);
    EXPECT_FALSE(data.findSlot("body")->hasDarkColor);

    ASSERT_EQ(data.ikConstraints.size(), 1u);
    const IkConstraintData& reach = *data.ikConstraints[0];
    // The constraint refers to its bones by pointer. Comparing with a one-element vector checks
    // the count and the identity of the bone in one step.
    EXPECT_EQ(reach.bones, std::vector<const BoneData*>{&hand});
    EXPECT_EQ(reach.target, data.findBone("head"));
    EXPECT_EQ(reach.mix, 0.5f);
    EXPECT_EQ(reach.bendDirection, -1);

    // Skins: the placeholder key maps to an attachment with its own name and picture path.
    ASSERT_TRUE(data.defaultSkin);
    const Skin& red = *data.findSkin("red");
    int bodySlot = data.findSlotIndex("body"), headSlot = data.findSlotIndex("head"),
        handSlot = data.findSlotIndex("hand"), hitSlot = data.findSlotIndex("hit");
    // The dynamic_cast gives null for a missing attachment as well as for one of another type, so
    // the assertion that follows covers both before the pointer is used. The same pattern repeats
    // for the other attachment types below.
    auto* torso = dynamic_cast<RegionAttachment*>(data.defaultSkin->getAttachment(bodySlot, "torso"));
    ASSERT_TRUE(torso);
    EXPECT_EQ(torso->getName(), "box");
    // The region must be the atlas's own object, found under the name "box" and not under the
    // placeholder key "torso".
    EXPECT_EQ(torso->getRegion(), loaded.atlas->findRegion("box"));
    EXPECT_EQ(torso->rotation, -90);
    EXPECT_EQ(torso->width, 64);
    auto* redTorso = dynamic_cast<RegionAttachment*>(red.getAttachment(bodySlot, "torso"));
    ASSERT_TRUE(redTorso);
    // Three names are in play here: the skin key "torso", the attachment name "red/torso" and the
    // picture path "box". Mixing up name and path would look for the wrong picture in the atlas.
    EXPECT_EQ(redTorso->getName(), "red/torso");
    EXPECT_EQ(redTorso->path, "box");

    auto* face = dynamic_cast<MeshAttachment*>(data.defaultSkin->getAttachment(headSlot, "face"));
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->isWeighted());
    // The length counts floats, two for each vertex, so 8 means four corners. The 6 triangle
    // indices on the next line split that quad into two triangles.
    EXPECT_EQ(face->getWorldVerticesLength(), 8);
    EXPECT_EQ(face->triangles.size(), 6u);
    EXPECT_EQ(face->hullLength, 4);
    auto* glove = dynamic_cast<MeshAttachment*>(data.defaultSkin->getAttachment(handSlot, "glove"));
    ASSERT_TRUE(glove);
    EXPECT_TRUE(glove->isWeighted());
    // The list is a run of groups, one per vertex: a bone count followed by that many bone
    // indices. Here {1, 1} binds the first vertex to bone 1, {2, 1, 3} binds the second to bones 1
    // and 3, and {1, 2} binds the third to bone 2.
    EXPECT_EQ(glove->bones, (std::vector<int>{1, 1, 2, 1, 3, 1, 2}));
    // One weight per influence in the same order as the bone indices: 1 for the first vertex, 0.5
    // and 0.5 for the second, 1 for the third. That makes four weights for three vertices.
    EXPECT_EQ(glove->weights, (std::vector<float>{1, 0.5f, 0.5f, 1}));
    // Weighted positions are stored per influence, not per vertex. The four x, y pairs are (0, 0),
    // then (0, 0) and (10, 0) for the two bones of the second vertex, then (5, 5).
    EXPECT_EQ(glove->vertices, (std::vector<float>{0, 0, 0, 0, 10, 0, 5, 5}));
    // The world length depends on the vertex count and not on the number of influences: three
    // vertices times two floats is 6, although eight floats are stored above.
    EXPECT_EQ(glove->getWorldVerticesLength(), 6);
    auto* mark = dynamic_cast<PointAttachment*>(data.defaultSkin->getAttachment(handSlot, "mark"));
    ASSERT_TRUE(mark) << "point attachments are read";
    EXPECT_FLOAT_EQ(mark->x, 3);
    EXPECT_FLOAT_EQ(mark->y, 4);
    auto* hitbox = dynamic_cast<BoundingBoxAttachment*>(data.defaultSkin->getAttachment(hitSlot, "hitbox"));
    ASSERT_TRUE(hitbox);
    EXPECT_EQ(hitbox->getWorldVerticesLength(), 6);

    auto* linked = dynamic_cast<MeshAttachment*>(red.getAttachment(headSlot, "face"));
    ASSERT_TRUE(linked);
    // The link in the "red" skin finds its parent mesh in the default skin, so resolving a parent
    // has to reach across skins.
    EXPECT_EQ(linked->getParentMesh(), face);
    EXPECT_FALSE(linked->inheritDeform);
    // With inheritDeform off, the linked mesh is its own deform source, so deform keys made for
    // the parent do not apply to it. The linked-mesh test further down covers the other case,
    // where the source is the mesh at the root of the chain.
    EXPECT_EQ(linked->getDeformSource(), linked);
    EXPECT_EQ(linked->triangles, face->triangles);
    EXPECT_EQ(linked->getRegion(), loaded.atlas->findRegion("tall"));
    EXPECT_NE(linked->getUVs(), face->getUVs()) << "same mesh, its own picture";

    const EventData& step = *data.findEvent("step");
    EXPECT_EQ(step.intValue, 3);
    EXPECT_EQ(step.floatValue, 0.5f);
    EXPECT_EQ(step.stringValue, "left");
    EXPECT_EQ(data.findEvent("blink")->volume, 1);

    const Animation& walk = *data.findAnimation("walk");
    EXPECT_FLOAT_EQ(walk.getDuration(), 2);
    // The idle animation must still be found although its duration is 0.
    EXPECT_EQ(data.findAnimation("idle")->getDuration(), 0);
    // EXPECT inside the loop lets all missing kinds be reported in one run. The kind is streamed
    // as an integer to tell which one failed.
    for (PropertyKind kind : {PropertyKind::Rotate, PropertyKind::Translate, PropertyKind::Color,
                              PropertyKind::TwoColor, PropertyKind::Attachment, PropertyKind::Ik,
                              PropertyKind::Deform, PropertyKind::DrawOrder, PropertyKind::Event})
        EXPECT_TRUE(findTimeline(walk, kind)) << int(kind);
    ASSERT_EQ(walk.getEventTimelines().size(), 1u);
    const auto& events = walk.getEventTimelines()[0]->getEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].intValue, 3) << "unkeyed values come from the event's setup";
    // This key brings its own integer and string, while its float equals the 0.5 of the "step"
    // setup checked above. Overriding one value must leave the others at their setup values.
    EXPECT_EQ(events[1].intValue, 7);
    EXPECT_EQ(events[1].stringValue, "right");
    EXPECT_EQ(events[1].floatValue, 0.5f);

    // The bezier from the first key eases in and out: a quarter of the way is less than a quarter.
    const auto& rotate = static_cast<const ValueTimeline&>(*findTimeline(walk, PropertyKind::Rotate));
    float angle;
    // sample writes the angle through the pointer and reports success by its return value.
    // Asserting on that result keeps the uninitialised variable from being compared.
    ASSERT_TRUE(rotate.sample(0.5f, &angle));
    // An ease that is symmetric around its middle passes through half the value at half the time,
    // so 45 degrees is expected at 0.5. The half-degree margin leaves room for a curve that is
    // evaluated approximately.
    EXPECT_NEAR(angle, 90 * 0.5f, 0.5f);
    ASSERT_TRUE(rotate.sample(0.25f, &angle));
    // Linear interpolation would give 22.5 degrees at a quarter of the way. Asking for less than
    // 17.5 makes the test fail if the curve is dropped and the segment is read as linear.
    EXPECT_LT(angle, 90 * 0.25f - 5);
    // The time lies inside the animation, which ends at 2, and not beyond its last key. That way
    // the held value of 90 comes from the stepped curve and not from clamping at the end.
    ASSERT_TRUE(rotate.sample(1.5f, &angle));
    EXPECT_EQ(angle, 90) << "stepped holds the key";
}

// Creates one run of the parameterised test for each file name. Without this instantiation the
// TEST_P body above would not run at all.
INSTANTIATE_TEST_SUITE_P(BothSkinForms, SkeletonJsonExport,
                         ::testing::Values("hero-3.7.json", "hero-3.8.json"));

TEST(SkeletonJson, ThreeEightFieldsAndTheTwoCurveNotationsAgree) {
    auto old = loadSkeleton(readData("hero-3.7.json"));
    auto current = loadSkeleton(readData("hero-3.8.json"));
    // Both error texts are printed because either load can be the one that failed.
    ASSERT_TRUE(old.data && current.data) << old.error << current.error;
    // These values are checked on the 3.8 file alone: the version string, the skeleton's own x and
    // the list of bones that belongs to a skin.
    EXPECT_EQ(current.data->version, "3.8.99");
    EXPECT_EQ(current.data->x, -60);
    EXPECT_EQ(current.data->findSkin("red")->bones,
              std::vector<const BoneData*>{current.data->findBone("hand")});
    // Samples the first rotate timeline of "walk". The value -1 stands both for a missing timeline
    // and for a sample that wrote nothing; the parameterised test above already checks that the
    // two files do have this timeline.
    auto sampleAt = [](const SkeletonData& data, float time) {
        const auto& timelines = data.findAnimation("walk")->getTimelines();
        for (const auto& t : timelines)
            if (t->getProperty().kind == PropertyKind::Rotate) {
                float v = -1;
                static_cast<const ValueTimeline&>(*t).sample(time, &v);
                return v;
            }
        return -1.f;
    };
    // All five times fall on the eased stretch between the first key and the stepped one, where
    // the two files write the curve differently. The values near 0 and 1 matter most, as a misread
    // control point bends the curve there.
    for (float time : {0.f, 0.1f, 0.3f, 0.7f, 0.95f})
        EXPECT_FLOAT_EQ(sampleAt(*old.data, time), sampleAt(*current.data, time));
}

// Loads the file that the section test reads unscaled, so the expected lengths are half of the
// values there: x goes from 10 to 5 and length from 50 to 25. Rotation stays at 90, as an angle
// does not change with size.
TEST(SkeletonJson, ScaleMultipliesLengthsButNotAngles) {
    auto loaded = loadSkeleton(readData("hero-3.7.json"), 0.5f);
    ASSERT_TRUE(loaded.data) << loaded.error;
    const SkeletonData& data = *loaded.data;
    EXPECT_EQ(data.findBone("body")->x, 5);
    EXPECT_EQ(data.findBone("body")->length, 25);
    EXPECT_EQ(data.findBone("body")->rotation, 90);
    auto* face =
        static_cast<MeshAttachment*>(data.defaultSkin->getAttachment(data.findSlotIndex("head"), "face"));
    // Mesh vertices are lengths too, so -8 here corresponds to -16 in the file. Missing this
    // scaling would leave meshes at full size on a half-size skeleton.
    EXPECT_EQ(face->vertices[0], -8);
    auto* torso =
        static_cast<RegionAttachment*>(data.defaultSkin->getAttachment(data.findSlotIndex("body"), "torso"));
    // The width shrinks from 64 to 32, and the region's offset from its bone is scaled as well, so
    // picture and bone keep their relative places.
    EXPECT_EQ(torso->width, 32);
    EXPECT_EQ(torso->x, 0.5f);
}

TEST(SkeletonJson, MalformedFilesGiveAnErrorAndNoData) {
    // The failures below are expected, so stderr logging is switched off to keep them out of the
    // test output. The setting is global to the process and has to be switched back on at the end.
    // The loop uses EXPECT and not ASSERT, so a failing case does not jump over that restore.
    engine::setLogToStderr(false);
    // Two valid bones: "root" is index 0 and "arm" index 1. The cases about bone indices and
    // unknown names depend on there being just these two.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
    const std::string slots = R"("slots": [{"name": "s", "bone": "arm"}])";
    // Wraps a fragment in a document whose bones and slots are valid, so the error must come from
    // the fragment itself. The fragment is written without outer braces and may hold several
    // top-level keys.
    auto with = [&](const std::string& rest) { return "{" + bones + ", " + slots + ", " + rest + "}"; };
    // A valid mesh with three vertices, that is six vertex values. The deform cases need a correct
    // target, otherwise they would stop at the mesh and not reach the check they are meant for.
    const std::string mesh =
        R"({"type": "mesh", "path": "disc", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2], "vertices": [0,0, 1,0, 1,1]})";
    const std::string meshSkin = R"("skins": {"default": {"s": {"m": )" + mesh + "}}}";

    // Pairs a document with a fragment of the expected message. In the weighted cases the list
    // starts with a bone count, then bone, x, y and weight: [1, 9, 0, 0, 1] names bone 9 where two
    // exist, [2, 0, 0, 0, 1] announces two bones but holds one, and a trailing 7 belongs to no
    // vertex. The deform case writes 3 values from offset 4, ending at 7 where the mesh has 6.
    // With a single slot, an offset of 3 moves it outside the draw order.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not JSON"},
        {"{\"bones\": [", "not JSON"},
        {"[]", "top level"},
        {"{}", "no bones"},
        {R"({"bones": []})", "no bones"},
        {R"({"bones": [{"x": 1}]})", "no name"},
        {R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "twice"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "parent 'c'"},
        {R"({"bones": [{"name": "a"}, {"name": "b"}]})", "no parent"},
        {R"({"bones": [{"name": "a", "x": "far"}]})", "'x' must be a number"},
        {R"({"bones": [{"name": "a", "transform": "sideways"}]})", "unknown transform"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "bone 'b' not found"},
        {with(R"("slots2": 1, "ik": [{"name": "i", "bones": [], "target": "arm"}])"), "one or two bones"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "blend": "overlay"}]})", "unknown blend"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "color": "12345"}]})", "colour"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "color": "zz3456"}]})", "hex"},
        {with(R"("skins": {"default": {"nope": {}}})"), "slot 'nope'"},
        {with(R"("skins": {"default": {"s": {"a": {"path": "missing"}}}})"), "not in the atlas"},
        {with(
             R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "disc", "uvs": [0,0,1,0,1,1], "triangles": [0,1,3], "vertices": [0,0,1,0,1,1]}}}})"),
         "triangle"},
        {with(
             R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "disc", "uvs": [0,0,1,0,1,1], "triangles": [0,1,2], "vertices": [0,0,1,0]}}}})"),
         "fewer vertices"},
        {with(
             R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "disc", "uvs": [0,0], "triangles": [], "vertices": [1, 9, 0, 0, 1]}}}})"),
         "bone index"},
        {with(
             R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "disc", "uvs": [0,0], "triangles": [], "vertices": [2, 0, 0, 0, 1]}}}})"),
         "bone count"},
        {with(
             R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "disc", "uvs": [0,0], "triangles": [], "vertices": [1, 0, 0, 0, 1, 7]}}}})"),
         "left over"},
        {with(
             R"("skins": {"default": {"s": {"b": {"type": "boundingbox", "vertexCount": 5, "vertices": [0, 0]}}}})"),
         "fewer vertices"},
        {with(
             R"("skins": {"default": {"s": {"l": {"type": "linkedmesh", "path": "disc", "parent": "ghost"}}}})"),
         "parent mesh 'ghost'"},
        {with(R"("skins": 3)"), "object or an array"},
        {with(
             meshSkin +
             R"(, "animations": {"a": {"deform": {"default": {"s": {"m": [{"offset": 4, "vertices": [1, 2, 3]}]}}}}})"),
         "more values"},
        {with(meshSkin + R"(, "animations": {"a": {"deform": {"default": {"s": {"nothing": [{}]}}}}})"),
         "not an attachment with vertices"},
        {with(R"("animations": {"a": {"events": [{"name": "ghost"}]}})"), "event 'ghost'"},
        {with(R"("animations": {"a": {"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})"),
         "time order"},
        {with(R"("animations": {"a": {"bones": {"arm": {"rotate": [{"curve": [0.1, 0.2, 0.3]}]}}}})"),
         "four numbers"},
        {with(R"("animations": {"a": {"bones": {"arm": {"wobble": []}}}})"), "unknown timeline"},
        {with(R"("animations": {"a": {"bones": {"leg": {"rotate": []}}}})"), "bone 'leg'"},
        {with(R"("animations": {"a": {"slots": {"s": {"color": [{"color": 5}]}}}})"), "colour"},
        {with(R"("animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 3}]}]}})"),
         "draw order"},
        {with(
             R"("animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 0}, {"slot": "s", "offset": 0}]}]}})"),
         "draw order"},
        {with(R"("animations": {"a": {"ik": {"none": []}}})"), "IK constraint 'none'"},
        {with(R"("events": {"e": {"int": 1.5}})"), "integer"},
        {with(R"("transform": [{"name": "t", "bones": ["arm"], "target": "ghost"}])"), "target 'ghost'"},
        {with(R"("transform": [{"name": "t", "bones": ["arm", "arm"], "target": "root"}])"), "listed twice"},
        {with(R"("transform": [{"name": "t", "target": "root"}])"), "has no bones"},
        {with(R"("path": [{"name": "p", "bones": ["arm"], "target": "nowhere"}])"), "target slot 'nowhere'"},
        {with(R"("path": [{"name": "p", "bones": ["arm"], "target": "s", "rotateMode": "spin"}])"),
         "rotate mode"},
        {with(R"("path": [{"name": "p", "bones": ["arm"], "target": "s", "spacingMode": "wide"}])"),
         "spacing mode"},
        {with(
             R"("skins": {"default": {"s": {"c": {"type": "clipping", "end": "gone", "vertexCount": 0, "vertices": []}}}})"),
         "end slot 'gone'"},
        {with(
             R"("skins": {"default": {"s": {"p": {"type": "path", "vertexCount": 2, "vertices": [0, 0, 1, 1]}}}})"),
         "three vertices a knot"},
        {with(
             R"("skins": {"default": {"s": {"p": {"type": "path", "vertexCount": 70000, "vertices": []}}}})"),
         "vertexCount"},
        {with(R"("skins": [{"name": "x", "transform": ["none"]}])"), "'transform' is not found"},
        {with(R"("animations": {"a": {"transform": {"none": []}}})"), "transform constraint 'none'"},
        {with(
             R"("path": [{"name": "p", "bones": ["arm"], "target": "s"}], "animations": {"a": {"paths": {"p": {"twist": []}}}})"),
         "unknown timeline 'twist'"},
        {with(R"("animations": {"a": {"path": {"none": {}}}})"), "path constraint 'none'"},
    };
    // The document is streamed with both checks, as the loop gives no other hint about which row
    // failed.
    for (const auto& [json, message] : cases) {
        auto loaded = loadSkeleton(json);
        EXPECT_FALSE(loaded.data) << json;
        // Searching for a fragment lets the full message carry more context, such as names or
        // positions, without breaking the test. It also proves that the intended check fired and
        // not an earlier one.
        EXPECT_NE(loaded.error.find(message), std::string::npos) << json << "\n  gave: " << loaded.error;
    }
    engine::setLogToStderr(true);
}

// The byte order mark sits in an ordinary string literal in front of the raw one, because escapes
// such as \xEF are not processed inside a raw literal. The compiler joins the two into one text.
TEST(SkeletonJson, ToleratesWhatRealExportsContain) {
    engine::setLogToStderr(false);
    // A byte order mark, older inherit flags, whole numbers written as decimals, constraints, clipping,
    // unknown attachment types and an old "draworder" key all read without an error.
    auto loaded = loadSkeleton(
        "\xEF\xBB\xBF"
        R"({
        "skeleton": {"spine": "3.5.51"},
        "bones": [{"name": "root"}, {"name": "a", "parent": "root", "inheritRotation": false},
                  {"name": "b", "parent": "a", "inheritScale": false, "inheritRotation": false}],
        "slots": [{"name": "s", "bone": "a", "attachment": null}],
        "transform": [{"name": "t", "bones": ["b"], "target": "a"}],
        "skins": {"default": {"s": {"clip": {"type": "clipping", "end": "s", "vertexCount": 0, "vertices": []},
                                    "odd": {"type": "sparkles"}}}},
        "events": {"e": {"int": 2.0}},
        "animations": {"a": {"draworder": [{"time": 0}], "transform": {"t": [{"time": 0}]}}}
    })");
    ASSERT_TRUE(loaded.data) << loaded.error;
    // The two old flags combine into one mode: "a" only turns off rotation, while "b" turns off
    // scale and rotation and so keeps nothing but the translation.
    EXPECT_EQ(loaded.data->findBone("a")->transformMode, TransformMode::NoRotationOrReflection);
    EXPECT_EQ(loaded.data->findBone("b")->transformMode, TransformMode::OnlyTranslation);
    // A decimal that is a whole number passes as an integer, while 1.5 in the same place is
    // refused in the malformed-file table.
    EXPECT_EQ(loaded.data->findEvent("e")->intValue, 2);
    // A JSON null for the attachment means an empty slot and reads as an empty name, not as an
    // error.
    EXPECT_TRUE(loaded.data->findSlot("s")->attachmentName.empty());
    engine::setLogToStderr(true);
}

TEST(SkeletonJson, LoadsOnSeveralThreadsAtOnce) {
    // Preloading builds skeleton data on worker threads while the main thread reads too.
    const std::string text = readData("hero-3.8.json");
    // Atomic because the four workers raise it at the same time.
    std::atomic<int> loadedCount{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            // The result is a temporary that is destroyed as soon as the condition has been
            // evaluated, so loads on one thread overlap with both loads and destruction on the
            // others.
            for (int i = 0; i < 20; ++i)
                if (loadSkeleton(text).data) ++loadedCount;
        });
    // The workers capture the text and the counter by reference, so they must finish before either
    // goes out of scope. Destroying a std::thread that is still joinable would also end the
    // process. Joining first makes the count below final.
    for (std::thread& worker : workers) worker.join();
    // Four threads with twenty loads apiece; a lower number means that some load returned no data.
    EXPECT_EQ(loadedCount, 80);
}

TEST(SkeletonJson, LinkedMeshesResolveInAnyOrderAndShareTheRootsDeform) {
    // "b" links to "a" which links to the mesh "m"; "a" is listed after "b".
    auto loaded = loadSkeleton(R"({
        "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {
            "b": {"type": "linkedmesh", "path": "box", "parent": "a"},
            "a": {"type": "linkedmesh", "path": "tall", "parent": "m"},
            "m": {"type": "mesh", "path": "disc", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2], "vertices": [0,0, 1,0, 1,1]}}}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    const Skin& skin = *loaded.data->defaultSkin;
    // Slot index 0 is the document's single slot, "s". The static_cast relies on the text above,
    // where all three entries are mesh types.
    auto* mesh = static_cast<MeshAttachment*>(skin.getAttachment(0, "m"));
    auto* b = static_cast<MeshAttachment*>(skin.getAttachment(0, "b"));
    // The source skips the link in the middle: "b" names "a" as its parent, but "a" passes on to
    // "m". A resolver that stopped after one step, or ran in listed order, would give "a" or
    // nothing.
    EXPECT_EQ(b->getDeformSource(), mesh);
    EXPECT_EQ(b->triangles, mesh->triangles);
    // Geometry comes down the chain, but the picture stays the link's own: "box" from its path,
    // neither "tall" from "a" nor "disc" from "m".
    EXPECT_EQ(b->getRegion(), loaded.atlas->findRegion("box"));
}

TEST(SkeletonJson, DeformKeysCannotClaimUnboundedMemory) {
    // Every key copies the mesh's whole vertex array: 200 empty keys on a 65535-vertex mesh would
    // take 100 MB from a few kilobytes of keys, so the file is refused instead.
    std::string uvs, vertices, keys;
    // Writes one uv pair and one position pair per vertex, so both arrays end up with the same
    // length. The separator goes in front of all pairs but the first, as JSON allows no trailing
    // comma.
    for (int i = 0; i < 65535; ++i) {
        uvs += i ? ", 0, 0" : "0, 0";
        vertices += i ? ", 1, 1" : "1, 1";
    }
    // An empty object is a valid key, so the cost comes from the copy alone: 65535 vertices times
    // 2 floats times 4 bytes is 524280 bytes per key, and 200 keys make about 105 million bytes.
    for (int i = 0; i < 200; ++i) keys += i ? ", {}" : "{}";
    auto loaded = loadSkeleton(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "path": "disc", "triangles": [0, 1, 2], "uvs": [)" +
                               uvs + R"(], "vertices": [)" + vertices + R"(]}}}},
      "animations": {"a": {"deform": {"default": {"s": {"m": [)" +
                               keys + "]}}}}}}");
    EXPECT_FALSE(loaded.data);
    // Checking the message matters here, because a document this large could also be refused for
    // another reason, and that would prove nothing about the limit on keys.
    EXPECT_NE(loaded.error.find("deform keys hold more vertex values"), std::string::npos) << loaded.error;
}
