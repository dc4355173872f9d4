// Preferences: defaults, persistence across a restart, kinds, damaged files.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "core/Log.h"
#include "services/Files.h"
#include "services/Plist.h"
#include "services/Prefs.h"

using namespace eng;

namespace {

// Prefs::shared() is one store for the whole process, and it takes its path from the writable
// folder. So the folder is set before the store is dropped, and the next shared() call reads from
// this test's own folder. A test plays an app restart by calling resetShared() again.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::reset();
        Files::setWritableFolder(dir_.path());
        Prefs::resetShared();
    }
    void TearDown() override {
        Prefs::resetShared();
        Files::reset();
    }
    std::string file() const { return dir_ / Prefs::kFileName; }
    svc::TempDir dir_;
};

TEST_F(PrefsTest, AbsentKeysAnswerTheirDefaultsAndStoreNothing) {
    Prefs& p = Prefs::shared();
    EXPECT_EQ(p.filePath(), file());
    // The game's keys with their defaults.
    struct BoolKey {
        const char* key;
        bool fallback;
    } bools[] = {{"_firstRun2", true}, {"_firstRun", true}, {"isFirstPlay", true}, {"boughtGold_1_2_3", false}};
    // The fallbacks differ from key to key, true and false here and 0, 1 and -1 below, so a fixed
    // answer for absent keys would not pass.
    for (const auto& k : bools) EXPECT_EQ(p.getBool(k.key, k.fallback), k.fallback) << k.key;
    struct IntKey {
        const char* key;
        int fallback;
    } ints[] = {{"IsNewNuvraAndroidNativeVersion", 0}, {"goldCoins_nums_byRvt", 0}, {"heart_nums_byRvt_model-1", 0},
                {"needHearts_byRvt_model2", 1}, {"LanguageType", -1}, {"isBGMusicMute", 0}, {"isEffectMute", 0}};
    for (const auto& k : ints) EXPECT_EQ(p.getInt(k.key, k.fallback), k.fallback) << k.key;
    EXPECT_FLOAT_EQ(p.getFloat("volume", 0.75f), 0.75f);
    EXPECT_DOUBLE_EQ(p.getDouble("ratio", 0.125), 0.125);
    EXPECT_EQ(p.getString("name", "none"), "none");
    EXPECT_FALSE(p.has("LanguageType"));
    // Reading a default must not store it. Otherwise the store would be dirty and the flush below
    // would create a file.
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(p.flush());
    EXPECT_FALSE(svc::fileExists(file()));  // nothing changed: nothing written
}

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        // The block ends the use of this reference before the store behind it is dropped.
        Prefs& p = Prefs::shared();
        p.setBool("_firstRun", false);
        p.setInt("goldCoins_nums_byRvt", 1250);
        p.setInt("LanguageType", -1);
        p.setFloat("volume", 0.1f);
        p.setDouble("ratio", 1.0 / 3);
        // Multi-byte UTF-8 and the characters that XML reserves, so the text has to be escaped on
        // writing and restored on reading.
        p.setString("name", "\xE5\x85\xAC\xE4\xB8\xBB <&>");
        EXPECT_TRUE(p.dirty());
        ASSERT_TRUE(p.flush());
        EXPECT_FALSE(p.dirty());
    }
    Prefs::resetShared();  // the app restarts
    Prefs& p = Prefs::shared();
    EXPECT_FALSE(p.getBool("_firstRun", true));
    EXPECT_EQ(p.getInt("goldCoins_nums_byRvt", 0), 1250);
    // The fallback 5 differs from the stored -1, so a lost key cannot pass for a saved one.
    EXPECT_EQ(p.getInt("LanguageType", 5), -1);
    // Compared exactly, not approximately: the written text must have enough digits to give back
    // the same float, and the same goes for the double below.
    EXPECT_EQ(p.getFloat("volume", 0), 0.1f);
    EXPECT_EQ(p.getDouble("ratio", 0), 1.0 / 3);
    EXPECT_EQ(p.getString("name"), "\xE5\x85\xAC\xE4\xB8\xBB <&>");
    // The file is a readable plist dictionary.
    Retained<Dictionary> d = Plist::readDict(file());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->stringFor("volume"), "0.1");
}

TEST_F(PrefsTest, SetsWithoutFlushStayInMemoryUntilTheNextFlush) {
    Prefs& p = Prefs::shared();
    p.setInt("goldCoins_nums_byRvt", 10);
    ASSERT_TRUE(p.flush());
    // Payment and purchase mark in one flush: both land together.
    p.setInt("goldCoins_nums_byRvt", 5);
    p.setBool("boughtGold_1_0_2", true);
    EXPECT_EQ(p.getInt("goldCoins_nums_byRvt"), 5);
    {
        // A second store on the same path knows only what is on disk: still 10 coins and no
        // purchase mark, while p already answers 5.
        Prefs other(file());  // what a kill now would leave
        EXPECT_EQ(other.getInt("goldCoins_nums_byRvt"), 10);
        EXPECT_FALSE(other.getBool("boughtGold_1_0_2"));
    }
    ASSERT_TRUE(p.flush());
    Prefs other(file());
    EXPECT_EQ(other.getInt("goldCoins_nums_byRvt"), 5);
    EXPECT_TRUE(other.getBool("boughtGold_1_0_2"));
}

TEST_F(PrefsTest, FlushWithoutChangeLeavesTheFileUntouched) {
    Prefs& p = Prefs::shared();
    p.setInt("isBGMusicMute", 1);
    ASSERT_TRUE(p.flush());
    int writes = 0;
    Files::setWriteHook([&](Files::WriteStage stage, const std::string&) {
        // Adds 1 when a write begins and 0 at other stages; returning true lets the write go on.
        writes += stage == Files::WriteStage::Writing;
        return true;
    });
    p.setInt("isBGMusicMute", 1);  // same value: no change
    EXPECT_TRUE(p.flush());
    // Removing a key that is not there is no change either, so the count stays at 0.
    p.remove("never-set");
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(writes, 0);
    p.setInt("isBGMusicMute", 0);
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(writes, 1);
    p.remove("isBGMusicMute");
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(writes, 2);
    // The fallback 7 comes back only if the key is really gone from the file; the earlier 0 would
    // show as 0.
    EXPECT_EQ(Prefs(file()).getInt("isBGMusicMute", 7), 7);
}

TEST_F(PrefsTest, FailedFlushKeepsChangesForTheNextOne) {
    Prefs& p = Prefs::shared();
    p.setInt("goldCoins_nums_byRvt", 3);
    Files::setWriteHook([](Files::WriteStage, const std::string&) { return false; });
    log::Capture capture;
    EXPECT_FALSE(p.flush());
    // Still dirty, so the second flush writes the 3 without another set.
    EXPECT_TRUE(p.dirty());
    EXPECT_TRUE(capture.contains("Prefs:"));
    Files::setWriteHook(nullptr);
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(Prefs(file()).getInt("goldCoins_nums_byRvt"), 3);
}

TEST_F(PrefsTest, KeysKeepTheirKindAndConvertOnRead) {
    Prefs& p = Prefs::shared();
    p.setInt("n", 2);
    EXPECT_TRUE(p.getBool("n"));
    EXPECT_EQ(p.getString("n"), "2");
    EXPECT_FLOAT_EQ(p.getFloat("n"), 2.0f);
    p.setBool("b", true);
    EXPECT_EQ(p.getInt("b"), 1);
    p.setString("s", "12abc");
    // A text is read as a number up to the first character that does not fit: "12abc" gives 12.
    EXPECT_EQ(p.getInt("s"), 12);
    p.setString("s", "yes");
    EXPECT_TRUE(p.getBool("s"));
    // A set of another kind replaces the kind.
    p.setString("n", "text");
    // The fallback is for absent keys. The key exists, and its text has no leading number, so the
    // answer is 0 and not 9.
    EXPECT_EQ(p.getInt("n", 9), 0);
    ASSERT_TRUE(p.flush());
    Retained<Dictionary> d = Plist::readDict(file());
    ASSERT_TRUE(d);
    // The kind survives in the file as well: n is now a string, although it began as an integer,
    // and b is still a bool.
    EXPECT_NE(d->getAs<String>("n"), nullptr);
    EXPECT_NE(d->getAs<Bool>("b"), nullptr);
}

TEST_F(PrefsTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
    // Damage is more than broken XML: an empty file counts, and so does a well-formed plist whose
    // root is an array, since the store needs a dictionary.
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"random bytes", svc::randomBytes(512, 3)},
        {"cut in the middle", "<?xml version=\"1.0\"?><plist><dict><key>goldCoins_nums_byRvt</key><integer>5"},
        {"empty", ""},
        {"array root", "<plist><array/></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        svc::TempDir dir;
        Files::setWritableFolder(dir.path());
        Prefs::resetShared();
        std::string path = dir / Prefs::kFileName;
        svc::writeFile(path, c.bytes);
        // Takes the first free name in advance, so the damaged file has to go to .bad-2.
        svc::writeFile(path + ".bad", "an older damaged copy");

        log::Capture capture;
        Prefs& p = Prefs::shared();
        EXPECT_EQ(p.getInt("goldCoins_nums_byRvt", 0), 0);
        EXPECT_TRUE(capture.contains("Prefs: " + path));
        EXPECT_FALSE(svc::fileExists(path));
        // The damaged file sits unchanged beside the older copy, which is kept too.
        EXPECT_EQ(svc::readFile(path + ".bad-2"), c.bytes);
        EXPECT_EQ(svc::readFile(path + ".bad"), "an older damaged copy");

        // Setting the file aside leaves the path free, so the same session can save again.
        p.setInt("goldCoins_nums_byRvt", 40);
        ASSERT_TRUE(p.flush());
        EXPECT_EQ(Prefs(path).getInt("goldCoins_nums_byRvt"), 40);
        EXPECT_EQ(svc::readFile(path + ".bad-2"), c.bytes);
    }
}

// A folder where the preferences file belongs: before the first load and
// appearing in the middle of a session. Either way gold keeps being saved.
TEST_F(PrefsTest, AFolderAtThePreferencesPathIsSetAsideAndSavingGoesOn) {
    for (bool beforeLoad : {true, false}) {
        SCOPED_TRACE(beforeLoad ? "there at launch" : "appears later");
        svc::TempDir dir;
        Files::setWritableFolder(dir.path());
        Prefs::resetShared();
        const std::string path = dir / Prefs::kFileName;
        auto occupy = [&] {
            // Clears the file an earlier flush wrote, as a folder cannot be created over it.
            // Before the first load there is no file, and remove() then does nothing.
            std::filesystem::remove(path);
            std::filesystem::create_directory(path);
            svc::writeFile(path + "/left.txt", "whatever was there");
        };
        if (beforeLoad) occupy();
        log::Capture capture;
        Prefs& p = Prefs::shared();
        EXPECT_EQ(p.getInt("goldCoins_nums_byRvt", 7), 7);
        p.setInt("goldCoins_nums_byRvt", 1);
        ASSERT_TRUE(p.flush());
        if (!beforeLoad) {
            occupy();
            // A new value is needed: setting 1 again would be no change, and the flush would not
            // touch the disk.
            p.setInt("goldCoins_nums_byRvt", 40);
            ASSERT_TRUE(p.flush());
        }
        EXPECT_TRUE(capture.contains("not a regular file"));
        EXPECT_EQ(svc::readFile(path + ".bad/left.txt"), "whatever was there");
        Prefs::resetShared();
        // Read back from disk after a restart: 1 when the folder was there at launch, 40 when it
        // appeared after the first flush.
        EXPECT_EQ(Prefs::shared().getInt("goldCoins_nums_byRvt"), beforeLoad ? 1 : 40);
    }
}

}  // namespace
