// GalleryTest.cpp — the nine-slot photo gallery over "photoSavedSequence": filling it, the tenth
// photo overwriting the oldest, deleting and refilling, and stored texts that are not what the
// game writes or are missing (each read as the nearest valid list, repaired on the next write, no
// photo lost).
#include "app/PBase.h"
#include "tests/app/AppTestSupport.h"

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Slots = std::vector<int>;

class Gallery : public apptest::SandboxTest {
protected:
    // What the dressing scene does: ask for the path, then write the picture there.
    int saveNewPhoto() {
        std::string path = PBase::getSavedToAppPhotoPath();
        std::ofstream(path) << "picture";
        return numberOf(path);
    }
    void writePhotoFile(int number, int ageSeconds = 0) {
        std::string path = PBase::getSavedPhotoPath(number);
        std::ofstream(path) << "picture";
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(1000 - ageSeconds));
    }
    bool photoFileExists(int number) const { return std::filesystem::exists(PBase::getSavedPhotoPath(number)); }
    static int numberOf(const std::string& path) { return std::stoi(path.substr(path.size() - 7, 3)); }
    static std::string stored() {
        return engine::UserDefault::getInstance()->getStringForKey(PBase::kPhotoSequenceKey, "(none)");
    }
    static void store(const std::string& text) {
        engine::UserDefault::getInstance()->setStringForKey(PBase::kPhotoSequenceKey, text);
    }
    static Slots slots(std::initializer_list<int> used) {
        Slots all(used);
        all.resize(PBase::kGallerySlots, 0);
        return all;
    }
};

TEST_F(Gallery, FillsNineSlotsThenTheTenthPhotoOverwritesTheOldest) {
    EXPECT_FALSE(PBase::isShowPhotoButton());
    EXPECT_EQ(PBase::getSavedToAppPhotoPath(), writable.string() + "/savedPhoto001.png");
    EXPECT_EQ(stored(), "01!00!00!00!00!00!00!00!00!");
    std::ofstream(PBase::getSavedPhotoPath(1)) << "picture";
    EXPECT_TRUE(PBase::isShowPhotoButton());

    for (int expected = 2; expected <= 9; ++expected) EXPECT_EQ(saveNewPhoto(), expected);
    EXPECT_EQ(stored(), "01!02!03!04!05!06!07!08!09!");

    EXPECT_EQ(saveNewPhoto(), 1) << "all nine used: the oldest number again";
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), (Slots{2, 3, 4, 5, 6, 7, 8, 9, 1}));
    EXPECT_EQ(saveNewPhoto(), 2);
    EXPECT_EQ(stored(), "03!04!05!06!07!08!09!01!02!");
}

TEST_F(Gallery, DeletingFreesTheNumberAndTheNextPhotoTakesIt) {
    for (int i = 0; i < 3; ++i) saveNewPhoto();
    Slots list = PBase::getSavedPhotoSequenceVector();
    PBase::removeSequenceNo(list, 1);
    EXPECT_EQ(list, slots({1, 3}));
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), slots({1, 3})) << "a deleted photo does not come back";
    EXPECT_TRUE(photoFileExists(2)) << "its file stays until the number is used again";
    EXPECT_EQ(saveNewPhoto(), 2);
    EXPECT_EQ(PBase::getSavedPhotoSequenceVector(), slots({1, 3, 2}));

    list = PBase::getSavedPhotoSequenceVector();
    PBase::removeSequenceNo(list, 9);  // no such slot
    EXPECT_EQ(list, slots({1, 3, 2}));
    for (int i = 0; i < 3; ++i) {
        list = PBase::getSavedPhotoSequenceVector();
        PBase::removeSequenceNo(list, 0);
    }
    EXPECT_FALSE(PBase::isShowPhotoButton());
    EXPECT_EQ(saveNewPhoto(), 1);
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
        {"garbage", {7, 4}, slots({7, 4}), 1},    // files that no slot lists are kept, oldest first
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
