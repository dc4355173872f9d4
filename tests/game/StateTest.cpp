// Player data centre and language selection.
#include <functional>
#include <regex>

#include "GameTestSupport.h"
#include "core/Application.h"
#include "core/Value.h"
#include "render/Image.h"
#include "scene/GlyphLabel.h"
#include "scene/TextLabel.h"
#include "services/Plist.h"

using namespace eng;

namespace {

// The tests work on static functions of DataCenterHander and on Prefs::shared(), so state outlives
// a single call. Calling restart() between a change and a check tells a stored value from one that
// was merely still in memory.
class StateTest : public gt::GameTest {
protected:
    // A restart of the app: memory forgotten, preferences and files kept.
    void restart() { gt::resetGameProcess(); }

    // Removes whitespace between one tag's > and the next <, so a search text can span
    // neighbouring tags whatever indentation the writer uses. Blanks next to other text stay, but
    // an element holding nothing except blanks would lose them.
    static std::string squeeze(const std::string& xml) { return std::regex_replace(xml, std::regex(">\\s+<"), "><"); }
};

// A change that would take the balance below zero is refused and leaves it as it was. From 10,
// taking 11 fails while taking 10 succeeds, so zero is a legal balance.
TEST_F(StateTest, GoldLimitsAndPersistence) {
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 0);
    EXPECT_FALSE(DataCenterHander::fluctuationGoldCoins(-1));
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(10));
    EXPECT_FALSE(DataCenterHander::fluctuationGoldCoins(-11));
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 10);
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(-10));
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 0);
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(25));

    restart();
    EXPECT_EQ(DataCenterHander::getGoldCoins(), 25) << "the balance is flushed at every change";
    // Reads the stored key directly, with -1 as the fallback, so a missing key cannot pass for a
    // balance. The key text is part of the save format: a renamed key would no longer find
    // balances already stored.
    EXPECT_EQ(Prefs::shared().getInt("goldCoins_nums_byRvt", -1), 25);
}

TEST_F(StateTest, HeartCycleTable) {
    // One row is a start state, a number of pending adds and a single call of fluctuationHearts.
    // With add true the call commits the pending hearts; with add false it spends the hearts on
    // the prom, which needs them to have reached need.
    struct Case {
        const char* name;
        int hearts, need, preAdds;
        bool add;
        bool result;
        int heartsAfter, needAfter;
    };
    // In the first row 2 - 1 leaves room for one heart, so three pending adds count as one and the
    // commit ends at 2. Joining the prom sets hearts to 0 and raises need from 1 to 2, but a need
    // of 3 stays at 3. Committing with nothing pending still returns true; a full count or a prom
    // joined too early returns false and changes neither number.
    const Case cases[] = {
        {"pending capped by need", 1, 2, 3, true, true, 2, 2},
        {"commit without pending", 0, 1, 0, true, true, 0, 1},
        {"already full: refused", 2, 2, 1, true, false, 2, 2},
        {"prom consumes, need rises", 1, 1, 0, false, true, 0, 2},
        {"prom at the top need", 3, 3, 0, false, true, 0, 3},
        {"prom before full: refused", 1, 2, 0, false, false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The chosen index picks the preference keys, here those ending in _model2. The counts are
        // written after the choice, so the rows pass only if hearts and need are not frozen when
        // the princess is chosen.
        DataCenterHander::setEnterModelIdx(2);
        Prefs::shared().setInt("heart_nums_byRvt_model2", c.hearts);
        Prefs::shared().setInt("needHearts_byRvt_model2", c.need);
        Prefs::shared().flush();
        for (int i = 0; i < c.preAdds; ++i) DataCenterHander::updatePreAddHearts(true);
        // An upper bound for the pending count: with 1 heart of 2 it is 1, with 2 of 2 it is 0.
        // The max keeps the bound from going negative if hearts should exceed need.
        EXPECT_LE(DataCenterHander::getPreAddHearts(), std::max(c.need - c.hearts, 0));
        EXPECT_EQ(DataCenterHander::fluctuationHearts(c.add), c.result);
        EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0) << "pending hearts are always cleared";
        EXPECT_EQ(DataCenterHander::getHearts(), c.heartsAfter);
        EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), c.needAfter);
        restart();  // what was written survives
        // The index is chosen again because the checks below read the keys of princess 2, and the
        // choice itself belongs to the memory that restart() drops.
        DataCenterHander::setEnterModelIdx(2);
        EXPECT_EQ(DataCenterHander::getHearts(), c.heartsAfter);
        EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), c.needAfter);
    }
}

// While the index is -1, changes are dropped quietly and the current record is a null pointer, so
// callers have to test getCurrentEnterModelInfo() before using it.
TEST_F(StateTest, NoPrincessChosenChangesNothing) {
    ASSERT_EQ(DataCenterHander::getEnterModelIdx(), -1);
    DataCenterHander::updatePreAddHearts(true);
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0);
    EXPECT_FALSE(DataCenterHander::fluctuationHearts(true));
    EXPECT_FALSE(DataCenterHander::fluctuationHearts(false));
    EXPECT_EQ(DataCenterHander::getCurrentEnterModelInfo(), nullptr);
    DataCenterHander::addScoreAndSave(0, 100);
    DataCenterHander::saveModelChange(2, DataCenterHander::convertIntToCCString(4));
    EXPECT_EQ(DataCenterHander::getScore(0), 0);
    EXPECT_EQ(DataCenterHander::getModelChange(2), nullptr);
    // Appending the index to the key without checking it first would create this key with the
    // suffix -1.
    EXPECT_FALSE(Prefs::shared().has("heart_nums_byRvt_model-1"));
    EXPECT_TRUE(DataCenterHander::shareModelInfosDic()->empty()) << "no record under emInfoKey_-1";

    // Out-of-range indices are refused, not stored or read past the tables.
    DataCenterHander::setEnterModelIdx(4);
    EXPECT_EQ(DataCenterHander::getEnterModelIdx(), -1);
    // A valid princess is chosen first, so that the refusals below come from the score index and
    // not from the missing choice.
    DataCenterHander::setEnterModelIdx(0);
    DataCenterHander::addScoreAndSave(7, 100);
    DataCenterHander::addScoreAndSave(-1, 100);
    EXPECT_EQ(DataCenterHander::getScore(7), 0);
    EXPECT_EQ(DataCenterHander::getMaxScore(7), 0);
    // The record pointer is no longer null, yet the record is empty: indices 7 and -1 left no
    // cmgScore_ key behind. Valid score indices run from 0 to 6.
    EXPECT_TRUE(DataCenterHander::getCurrentEnterModelInfo()->empty());
}

TEST_F(StateTest, PendingHeartsCommittedAtExitOnlyWhenSome) {
    DataCenterHander::setEnterModelIdx(0);
    // With nothing pending the exit commit must not even write a zero, which is why the key's
    // presence is checked and not its value.
    DataCenterHander::commitPendingHeartsAtExit();
    EXPECT_FALSE(Prefs::shared().has("heart_nums_byRvt_model0")) << "nothing pending, nothing written";
    DataCenterHander::updatePreAddHearts(true);
    DataCenterHander::commitPendingHeartsAtExit();
    restart();
    DataCenterHander::setEnterModelIdx(0);
    EXPECT_EQ(DataCenterHander::getHearts(), 1);
    // No need was set for this princess, so one heart reading as 100 percent fits a starting need
    // of 1.
    EXPECT_FLOAT_EQ(DataCenterHander::getHeartPercentage(), 100.0f);
}

// Each score index has its own maximum, and the seven add up to 22000. Adding clamps the sum
// between 0 and that maximum: 5000 onto index 0 gives 2000, and 10 more leaves it there.
TEST_F(StateTest, ScoresClampAndTotal) {
    DataCenterHander::setEnterModelIdx(1);
    EXPECT_EQ(DataCenterHander::getTotalScore(), 0);
    int sum = 0;
    for (int i = 0; i < 7; ++i) sum += DataCenterHander::getMaxScore(i);
    EXPECT_EQ(sum, 22000);
    DataCenterHander::addScoreAndSave(0, 5000);
    EXPECT_EQ(DataCenterHander::getScore(0), 2000);
    DataCenterHander::addScoreAndSave(0, 10);
    EXPECT_EQ(DataCenterHander::getScore(0), 2000);
    // The lower clamp turns 0 - 50 back into 0. As that equals the old score, no key appears in
    // the record.
    DataCenterHander::addScoreAndSave(3, -50);
    EXPECT_EQ(DataCenterHander::getScore(3), 0);
    EXPECT_FALSE(DataCenterHander::getCurrentEnterModelInfo()->has("cmgScore_3")) << "an unchanged score is not written";
    DataCenterHander::addScoreAndSave(5, 120);
    // 2000 from index 0 plus 120 from index 5; the refused -50 on index 3 takes nothing off the
    // total.
    EXPECT_EQ(DataCenterHander::getTotalScore(), 2120);
    auto* s = DataCenterHander::getCurrentEnterModelInfo()->getAs<eng::String>("cmgScore_5");
    ASSERT_NE(s, nullptr) << "scores are stored as text";
    EXPECT_EQ(s->value(), "120");
}

// Loads a hand-written file to pin the format from the reading side. Looks entries come in four
// shapes: a file name, a number written as text, an array of dictionaries and a dictionary, so a
// caller must check the type of what getModelChange returns.
TEST_F(StateTest, FixtureLooksFileReadsAsDescribed) {
    gt::writeFile(writable("modelInfos.plist"), R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>emInfoKey_1</key>
  <dict>
    <key>cmgScore_3</key><string>1500</string>
    <key>cmgScore_6</key><string>3000</string>
    <key>modCaePoint_2</key><string>hairBrush1.png</string>
    <key>modCaePoint_5</key><string>3</string>
    <key>modCaePoint_40</key>
    <array>
      <dict><key>trimAttri_idx</key><string>4</string><key>trimAttri_pos</key><string>{120.5,300}</string></dict>
    </array>
    <key>modCaePoint_41</key><dict><key>1</key><string>ring3</string></dict>
  </dict>
  <key>emInfoKey_2</key><dict><key>cmgScore_0</key><string>700</string></dict>
</dict>
</plist>
)");
    // The file is in place before the first DataCenterHander call of the test, so whichever call
    // loads the looks will find it.
    DataCenterHander::setEnterModelIdx(1);
    EXPECT_EQ(DataCenterHander::getScore(3), 1500);
    EXPECT_EQ(DataCenterHander::getTotalScore(), 4500);
    auto* hair = as<eng::String>(DataCenterHander::getModelChange(2));
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->value(), "hairBrush1.png");
    // Both this entry and the hair entry are <string> elements in the file. The text decides the
    // type: "3" comes back as a Value, while "hairBrush1.png" stays a String although it contains
    // a digit.
    auto* number = as<eng::Value>(DataCenterHander::getModelChange(5));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->asInt(), 3);
    auto* stickers = as<eng::Array>(DataCenterHander::getModelChange(40));
    ASSERT_NE(stickers, nullptr);
    ASSERT_EQ(stickers->count(), 1u);
    EXPECT_EQ(stickers->atAs<eng::Dictionary>(0)->stringFor("trimAttri_pos"), "{120.5,300}");
    auto* rings = as<eng::Dictionary>(DataCenterHander::getModelChange(41));
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->stringFor("1"), "ring3");
    EXPECT_EQ(DataCenterHander::getModelChange(3), nullptr);

    // Deleting her record keeps the others and her preferences.
    Prefs::shared().setInt("heart_nums_byRvt_model1", 1);
    Prefs::shared().flush();
    // No saveModelInfosDic call stands between the deletion and the restart, so the deletion has
    // to reach the file by itself.
    DataCenterHander::deleteCurrentEnterModelInfo();
    restart();
    DataCenterHander::setEnterModelIdx(1);
    EXPECT_EQ(DataCenterHander::getTotalScore(), 0);
    EXPECT_EQ(DataCenterHander::getModelChange(2), nullptr);
    // Hearts live in the preferences and not in the looks file, so they outlast the deleted
    // record.
    EXPECT_EQ(DataCenterHander::getHearts(), 1);
    DataCenterHander::setEnterModelIdx(2);
    // Princess 2 still has her 700, which shows that one record was taken out and not the whole
    // file.
    EXPECT_EQ(DataCenterHander::getScore(0), 700);
}

// Pins the format from the writing side: scores, numbers and flags all go out as <string>
// elements. Changing a key or a form here would make looks files already saved unreadable.
TEST_F(StateTest, WrittenLooksFileHasTheExactKeysAndForms) {
    DataCenterHander::setEnterModelIdx(0);
    DataCenterHander::addScoreAndSave(3, 2000);
    DataCenterHander::saveModelChange(2, eng::String::create("hairBrush0.png"));
    DataCenterHander::saveModelChange(7, DataCenterHander::convertIntToCCString(12));
    eng::Array* stickers = eng::Array::create();
    eng::Dictionary* one = eng::Dictionary::create();
    one->set("trimAttri_flipX", eng::String::create("true"));
    stickers->add(one);
    DataCenterHander::saveModelChange(40, stickers);
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    EXPECT_FALSE(gt::exists(writable("modelInfos.plist.tmp"))) << "the temporary file is renamed away";

    std::string xml = squeeze(gt::readFile(writable("modelInfos.plist")));
    // This search includes the opening of the root dictionary, so emInfoKey_0 must be its first
    // entry. The searches below match single entries and leave the order inside the record free.
    EXPECT_NE(xml.find("<plist version=\"1.0\"><dict><key>emInfoKey_0</key><dict>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<key>cmgScore_3</key><string>2000</string>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<key>modCaePoint_2</key><string>hairBrush0.png</string>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<key>modCaePoint_7</key><string>12</string>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<key>modCaePoint_40</key><array><dict><key>trimAttri_flipX</key><string>true</string>"),
              std::string::npos)
        << xml;

    restart();
    DataCenterHander::setEnterModelIdx(0);
    EXPECT_EQ(DataCenterHander::getScore(3), 2000);
    // The number went out as the text 12 and returns as a Value, not as the String that was saved.
    EXPECT_EQ(as<eng::Value>(DataCenterHander::getModelChange(7))->asInt(), 12);
}

TEST_F(StateTest, DamagedLooksFileIsKeptAsideAndPlayGoesOn) {
    // Three kinds of damage: a file cut off inside a key, bytes that are no XML, and a well-formed
    // plist whose root is an array where a dictionary is needed.
    const std::string garbage = "<plist version=\"1.0\"><dict><key>emInfoKey_0</key><dict><key>cmgSc";
    // The length is passed because the first byte is zero; built from the pointer alone, the
    // string would be empty. Nine counts the three escapes, the blank, the word and the literal's
    // closing zero.
    const std::string cases[] = {garbage, std::string("\x00\x01\xff junk", 9), "<plist><array/></plist>"};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        restart();
        // Clears the copy kept by the previous case. If it stayed, the next damaged file would be
        // kept under a numbered name and the checks below would read the old bytes.
        std::filesystem::remove(writable("modelInfos.plist.bad"));
        gt::writeFile(writable("modelInfos.plist"), bytes);
        // Starts before the first call that loads the looks, or the log line about the kept copy
        // would be missed.
        log::Capture capture;
        DataCenterHander::setEnterModelIdx(0);
        EXPECT_EQ(DataCenterHander::getScore(0), 0);
        EXPECT_TRUE(capture.contains("modelInfos.plist.bad")) << "a log line names the kept copy";
        EXPECT_EQ(gt::readFile(writable("modelInfos.plist.bad")), bytes) << "kept byte for byte";
        // The damaged file is moved and not copied, so its name is free for the next save.
        EXPECT_FALSE(gt::exists(writable("modelInfos.plist")));

        DataCenterHander::addScoreAndSave(1, 300);
        ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
        EXPECT_EQ(gt::readFile(writable("modelInfos.plist.bad")), bytes) << "the next save leaves it alone";
        EXPECT_TRUE(eng::Plist::readDict(writable("modelInfos.plist")));
    }
    // A second damaged file does not overwrite the first kept copy.
    restart();
    gt::writeFile(writable("modelInfos.plist"), "again broken");
    // Asking for the dictionary is enough to load the file and set it aside; no princess has to be
    // chosen. The copy from the last case still exists, so this one gets the suffix -2.
    DataCenterHander::shareModelInfosDic();
    EXPECT_TRUE(gt::exists(writable("modelInfos.plist.bad")));
    EXPECT_EQ(gt::readFile(writable("modelInfos.plist.bad-2")), "again broken");
}

// The file holds 100 and memory 200 when the write fails. Neither may be lost: the old file stays
// whole, and the new score waits in memory for the next save.
TEST_F(StateTest, FailedWriteKeepsOldFileAndMemory) {
    DataCenterHander::setEnterModelIdx(0);
    DataCenterHander::addScoreAndSave(0, 100);
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    std::string before = gt::readFile(writable("modelInfos.plist"));
    DataCenterHander::addScoreAndSave(0, 100);
    // Returning false makes a stage fail. Failing at Writing stops the save while the new content
    // is being written, before it can take the place of the old file.
    eng::Files::setWriteHook([](eng::Files::WriteStage stage, const std::string&) {
        return stage != eng::Files::WriteStage::Writing;
    });
    EXPECT_FALSE(DataCenterHander::saveModelInfosDic());
    // The hook has to go before the retry below, which would otherwise fail in the same way.
    eng::Files::setWriteHook(nullptr);
    EXPECT_EQ(gt::readFile(writable("modelInfos.plist")), before);
    EXPECT_EQ(DataCenterHander::getScore(0), 200);
    EXPECT_TRUE(DataCenterHander::saveModelInfosDic());
    restart();
    DataCenterHander::setEnterModelIdx(0);
    EXPECT_EQ(DataCenterHander::getScore(0), 200);
}

TEST_F(StateTest, GoldLabelFollowsChangesWhileRegistered) {
    harness();
    // A digits-only bitmap font: ten 4 x 6 glyphs side by side.
    Retained<Image> page = Image::create(40, 6);
    page->fill(Color4B(255, 255, 255, 255));
    ASSERT_TRUE(page->save(assets_ / "digits.png"));
    std::string fnt = "glyphfont 1\ntexture digits.png\nmetrics line=6\n";
    // Glyphs are keyed by character code, and 48 is the digit 0: for d = 3 the line reads glyph 51
    // with x=12. The advance of 5 is the glyph width of 4 plus a gap of 1.
    for (int d = 0; d < 10; ++d)
        fnt += "glyph " + std::to_string(48 + d) + " x=" + std::to_string(4 * d) + " y=0 w=4 h=6 ox=0 oy=0 adv=5\n";
    gt::writeFile(assets_ / "digits.fnt", fnt);

    Retained<GlyphLabel> gold = GlyphLabel::create("0", "digits.fnt");
    ASSERT_TRUE(gold);
    Retained<TextLabel> text = TextLabel::create("", "Helvetica", 20);
    ASSERT_TRUE(text);
    // The label is registered as a plain Node, so each row brings a function that reads the text
    // back through the concrete type.
    struct Case {
        Node* label;
        std::function<std::string()> shown;
    };
    const Case cases[] = {{gold.get(), [&] { return gold->string(); }}, {text.get(), [&] { return text->string(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->typeName());
        restart();
        DataCenterHander::fluctuationGoldCoins(40);
        DataCenterHander::setGoldLabBFV(c.label);
        // The registered label is rewritten by the change itself: 40 - 15 shows 25. The refused
        // -30 below leaves both balance and text alone.
        DataCenterHander::fluctuationGoldCoins(-15);
        EXPECT_EQ(c.shown(), "25");
        EXPECT_FALSE(DataCenterHander::fluctuationGoldCoins(-30));
        EXPECT_EQ(c.shown(), "25");
        DataCenterHander::fluctuationGoldCoins(5);
        DataCenterHander::updateGoldLabBFV();
        EXPECT_EQ(c.shown(), "30");
        // The balance goes on to 35 while the label stays at 30, because updateGoldLabBFV has
        // ended the registration.
        DataCenterHander::fluctuationGoldCoins(5);
        EXPECT_EQ(c.shown(), "30") << "unregistered after updateGoldLabBFV";
        // restart() keeps preferences, so the 35 left here would carry over and the second label
        // would show 35 + 40 - 15 = 60 where 25 is expected.
        Prefs::shared().setInt("goldCoins_nums_byRvt", 0);
        Prefs::shared().flush();
    }
}

// Two sources of language are kept apart: the device language, which the setting takes over while
// none has been chosen, and the stored choice, which wins for the language name from then on.
TEST_F(StateTest, LanguageSettingAndLocalisedNames) {
    Application::setCurrentLanguage(Language::Chinese);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), Language::Chinese);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Chinese");
    ConfigLanguageSetting::instance()->setCurLanguage(Language::French);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "French");
    restart();
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "French") << "pinned by LanguageType";
    EXPECT_EQ(ConfigLanguageSetting::localizedFileName("hs_title.png"), "hs_title_cn.png")
        << "pictures follow the device, not the preference";
    // With an English device the name comes back unchanged; the Chinese device put _cn before the
    // extension, even with French as the stored choice.
    Application::setCurrentLanguage(Language::English);
    EXPECT_EQ(ConfigLanguageSetting::localizedFileName("hs_title.png"), "hs_title.png");

    // Takes both ends of the named range, 0 and 12, and the first value beyond each. Numbers
    // outside the range give "Default" and not an error.
    const std::pair<int, const char*> names[] = {{0, "English"}, {1, "Chinese"}, {9, "Japanese"},
                                                 {12, "Arabic"}, {13, "Default"}, {-1, "Default"}};
    for (auto [value, name] : names) EXPECT_EQ(ConfigLanguageSetting::calcLanguageName(value), name) << value;
}

}  // namespace
