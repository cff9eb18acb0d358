// GalleryTest.cpp — the nine-slot photo gallery over "photoSavedSequence": filling it, the tenth
// photo overwriting the oldest, a new photo listed only once it is whole in its place, deleting
// for good and refilling, stored texts that are not what the game writes or are missing (each
// read as the nearest valid list, repaired on the next write, no photo lost), and a folder that
// cannot be written, which changes nothing.
#include "app/PBase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unwritable.h"

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Slots = std::vector<int>;

class Gallery : public apptest::SandboxTest {
protected:
    // What the dressing scene does, with `picture` as the photo; the number it took, 0 when none.
    static int saveNewPhoto(const std::string& picture = "picture") {
        if (!PBase::saveNewPhoto([&](const std::string& path) {
                return engine::FileUtils::getInstance()->writeStringToFile(picture, path);
            }))
            return 0;
        const Slots now = PBase::getSavedPhotoSequenceVector();
        auto newest = std::find(now.begin(), now.end(), 0);
        return newest == now.begin() ? 0 : *(newest - 1);
    }
    void writePhotoFile(int number, int ageSeconds = 0) {
        std::string path = PBase::getSavedPhotoPath(number);
        std::ofstream(path) << "picture";
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(1000 - ageSeconds));
    }
    bool photoFileExists(int number) const { return std::filesystem::exists(PBase::getSavedPhotoPath(number)); }
    static std::string picture(int number) {
        return test::TempFolder::read(PBase::getSavedPhotoPath(number));
    }
    static std::string stored() {
        return engine::UserDefault::getInstance()->getStringForKey(PBase::kPhotoSequenceKey, "(none)");
    }
    // The gallery as the settings file on disk has it: what a crash now would leave.
    std::string storedOnDisk() const {
        const std::string file = test::TempFolder::read((writable / engine::UserDefault::kFileName).string());
        const std::string key = std::string("\"") + PBase::kPhotoSequenceKey + "\">";
        const size_t at = file.find(key);
        return at == std::string::npos ? "(none)" : file.substr(at + key.size(), 27);
    }
    static void store(const std::string& text) {
        engine::UserDefault::getInstance()->setStringForKey(PBase::kPhotoSequenceKey, text);
    }
    static Slots slots(std::initializer_list<int> used) {
        Slots all(used);
        all.resize(PBase::kGallerySlots, 0);
        return all;
    }
    // Files in the writable folder other than the settings.
    std::vector<std::string> photoFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(writable))
            if (entry.path().filename().string().rfind("savedPhoto", 0) == 0)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Gallery, FillsNineSlotsThenTheTenthPhotoOverwritesTheOldest) {
    EXPECT_FALSE(PBase::isShowPhotoButton());
    EXPECT_EQ(PBase::getSavedToAppPhotoPath(), writable.string() + "/savedPhoto001.png");
    EXPECT_EQ(stored(), "(none)") << "asking for the path records nothing";
    EXPECT_EQ(saveNewPhoto(), 1);
    EXPECT_EQ(stored(), "01!00!00!00!00!00!00!00!00!");
    EXPECT_TRUE(PBase::isShowPhotoButton());

    for (int expected = 2; expected <= 9; ++expected) EXPECT_EQ(saveNewPhoto(), expected);
    EXPECT_EQ(stored(), "01!02!03!04!05!06!07!08!09!");

    EXPECT_EQ(saveNewPhoto("tenth"), 1) << "all nine used: the oldest number again";
    EXPECT_EQ(picture(1), "tenth");
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), (Slots{2, 3, 4, 5, 6, 7, 8, 9, 1}));
    EXPECT_EQ(saveNewPhoto(), 2);
    EXPECT_EQ(stored(), "03!04!05!06!07!08!09!01!02!");
}

TEST_F(Gallery, ANewPhotoIsListedOnlyOnceItIsWholeInItsPlace) {
    struct Case {
        int before;  // photos already saved
        int number;  // the one the new photo takes
        Slots after;
    };
    for (const Case& c : {Case{3, 4, slots({1, 2, 3, 4})}, Case{9, 1, {2, 3, 4, 5, 6, 7, 8, 9, 1}}}) {
        SCOPED_TRACE(c.before);
        for (int number = 1; number <= c.before; ++number)
            ASSERT_EQ(saveNewPhoto("photo " + std::to_string(number)), number);
        const std::string listed = storedOnDisk();

        // A write that fails changes nothing, not even in a full gallery.
        EXPECT_FALSE(PBase::saveNewPhoto([](const std::string&) { return false; }));
        EXPECT_EQ(storedOnDisk(), listed);
        EXPECT_EQ(picture(1), "photo 1");

        std::string seenWhileWriting, pictureWhileWriting;
        EXPECT_TRUE(PBase::saveNewPhoto([&](const std::string& path) {
            seenWhileWriting = storedOnDisk();
            pictureWhileWriting = picture(c.number);
            return engine::FileUtils::getInstance()->writeStringToFile("new", path);
        }));
        EXPECT_EQ(seenWhileWriting, listed) << "nothing is listed or let go before the picture is written";
        EXPECT_EQ(pictureWhileWriting, c.before == 9 ? "photo 1" : "")
            << "the old picture is not touched meanwhile";
        EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), c.after);
        EXPECT_EQ(picture(c.number), "new");
        std::vector<std::string> files;
        for (int number : c.after)
            if (number) files.push_back(ZKUtils::createFileName("savedPhoto", number, 3, ".png"));
        std::sort(files.begin(), files.end());
        EXPECT_EQ(photoFiles(), files) << "no file beside the listed photos";

        for (int number = 1; number <= PBase::kGallerySlots; ++number)
            std::filesystem::remove(PBase::getSavedPhotoPath(number));
        engine::UserDefault::getInstance()->deleteValueForKey(PBase::kPhotoSequenceKey);
    }
}

TEST_F(Gallery, DeletingFreesTheNumberAndTheNextPhotoTakesIt) {
    for (int i = 0; i < 3; ++i) saveNewPhoto();
    Slots list = PBase::getSavedPhotoSequenceVector();
    EXPECT_TRUE(PBase::removeSequenceNo(list, 1));
    EXPECT_EQ(list, slots({1, 3}));
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), slots({1, 3})) << "a deleted photo does not come back";
    EXPECT_EQ(saveNewPhoto(), 2);
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), slots({1, 3, 2}));

    list = PBase::getSavedPhotoSequenceVector();
    EXPECT_FALSE(PBase::removeSequenceNo(list, 9));  // no such slot
    EXPECT_EQ(list, slots({1, 3, 2}));
    for (int i = 0; i < 3; ++i) {
        list = PBase::getSavedPhotoSequenceVector();
        PBase::removeSequenceNo(list, 0);
    }
    EXPECT_FALSE(PBase::isShowPhotoButton());
    EXPECT_EQ(saveNewPhoto(), 1);
}

TEST_F(Gallery, ADeletedPhotoIsGoneEvenWhenTheSettingsAreLostLater) {
    for (int i = 0; i < 3; ++i) saveNewPhoto();
    Slots list = PBase::getSavedPhotoSequenceVector();
    ASSERT_TRUE(PBase::removeSequenceNo(list, 1));
    EXPECT_FALSE(photoFileExists(2)) << "its file goes once the list no longer names it";

    // A crash between storing the list and removing the file leaves the file: the next read,
    // beside the intact list, removes it.
    writePhotoFile(2);
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), slots({1, 3}));
    EXPECT_FALSE(photoFileExists(2));

    // The settings lost afterwards: the photos on disk come back, the deleted one is not there.
    engine::UserDefault::getInstance()->deleteValueForKey(PBase::kPhotoSequenceKey);
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), slots({1, 3}));
}

TEST_F(Gallery, AFolderThatCannotBeWrittenChangesNothingAndSaysWhy) {
    for (int i = 0; i < 3; ++i) saveNewPhoto("photo");
    const Slots before = PBase::getSavedPhotoSequenceVector();
    {
        test::Unwritable readOnly(writable);
        if (!readOnly.holds()) GTEST_SKIP() << "this process writes everywhere";
        EXPECT_EQ(saveNewPhoto(), 0);
        Slots list = before;
        EXPECT_FALSE(PBase::removeSequenceNo(list, 0));
        EXPECT_EQ(list, before);
        EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), before) << "not even in memory";
    }
    for (int number : {1, 2, 3}) EXPECT_EQ(picture(number), "photo") << number;
    EXPECT_TRUE(logged("Permission denied"));
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), before);
}

TEST_F(Gallery, StoredTextIsReadAsTheNearestValidListAndRepairedOnTheNextWrite) {
    struct Case {
        const char* text;  // null: nothing stored (the settings file was lost or corrupt)
        std::vector<int> files;  // photo files present, oldest first
        Slots read;
        int next;  // the number the next photo gets
    };
    const Case cases[] = {
        {"", {}, slots({}), 1},
        {"01!02!", {1, 2}, slots({1, 2}), 3},
        {"ab!03!x!!", {3}, slots({3}), 1},
        {"01!02!03!04!05!06!07!08!09!01!02!", {1, 2, 3, 4, 5, 6, 7, 8, 9}, slots({1, 2, 3, 4, 5, 6, 7, 8, 9}), 1},
        {"05!05!02!", {5, 2}, slots({5, 2}), 1},
        {"00!12!-3!04!0", {4}, slots({4}), 1},
        {"01!02!03!", {1, 3}, slots({1, 3}), 2},  // photo 2's file is gone
        {"garbage", {7, 4}, slots({7, 4}), 1},    // files a damaged text lost are kept, oldest first
        {"03!", {1, 3}, slots({3, 1}), 2},
        {"1!2!3!4!5!6!7!8!9!", {1, 2, 3, 4, 5, 6, 7, 8, 9}, slots({1, 2, 3, 4, 5, 6, 7, 8, 9}), 1},
        {nullptr, {}, slots({}), 1},
        {nullptr, {6, 2}, slots({6, 2}), 1},
    };
    for (const Case& c : cases) {
        for (int number = 1; number <= PBase::kGallerySlots; ++number)
            std::filesystem::remove(PBase::getSavedPhotoPath(number));
        for (size_t age = 0; age < c.files.size(); ++age) writePhotoFile(c.files[age], int(age));
        const std::string text = c.text ? c.text : "(nothing stored)";
        if (c.text)
            store(c.text);
        else
            engine::UserDefault::getInstance()->deleteValueForKey(PBase::kPhotoSequenceKey);
        EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), c.read) << text;
        EXPECT_EQ(PBase::isShowPhotoButton(), c.read.front() != 0) << text;

        EXPECT_EQ(saveNewPhoto(), c.next) << text;
        Slots expected = c.read;
        auto empty = std::find(expected.begin(), expected.end(), 0);
        if (empty != expected.end()) {
            *empty = c.next;
        } else {
            expected.erase(expected.begin());
            expected.push_back(c.next);
        }
        EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), expected) << text;
        std::string repaired;
        for (int number : expected) repaired += ZKUtils::stringAddInt("", number, 2) + "!";
        EXPECT_EQ(stored(), repaired) << text;
        for (int number : c.files)
            EXPECT_TRUE(photoFileExists(number)) << text << ": photo " << number << " lost";
    }
}

TEST_F(Gallery, WritingStoresNineWellFormedSlots) {
    PBase::savedSequenece({4, 0, 4, 11, 2});
    EXPECT_EQ(stored(), "04!02!00!00!00!00!00!00!00!");
    EXPECT_EQ(PBase::getVectorIntByString("07!x!3!!", "!"), (std::vector<int>{7, 0, 3}));
}

}  // namespace
