// Property lists: round trips, the accepted forms, and refusal of bad files.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Log.h"
#include "services/Files.h"
#include "services/Plist.h"

using namespace eng;

namespace {

// Writes value trees as property lists and reads them back, and feeds the parser hand-made text,
// both good and bad. savedLook builds the shared sample, a dictionary inside a root dictionary
// with each kind of value and some awkward strings. The round-trip test writes it whole, and the
// malformed-file test cuts its serialized text short. Files given by path pass through the file
// services, so their state is reset around each test, and refusals are checked by their log lines.
Retained<Dictionary> savedLook() {
    Retained<Dictionary> look = newValue<Dictionary>();
    look->set("cmgScore_3", newValue<String>(std::string("2000")).get());
    look->set("modCaePoint_2", newValue<String>(std::string("hairBrush0.png")).get());
    Retained<Dictionary> sticker = newValue<Dictionary>();
    sticker->set("trimAttri_pos", newValue<String>(std::string("{1.5,2}")).get());
    sticker->set("trimAttri_flipX", newValue<String>(std::string("true")).get());
    // The 15 adds no entries: the sticker added next is expected at index 0.
    Retained<Array> stickers = newValue<Array>(size_t(15));
    stickers->add(sticker.get());
    look->set("modCaePoint_4", stickers.get());
    look->set("\xE5\x81\xA5\xE5\xBA\xB7\xE6\xB8\xB8\xE6\x88\x8F\xE5\xBF\xA0\xE5\x91\x8A",  // 健康游戏忠告
              newValue<String>(std::string("<a & b>")).get());
    // Below the smallest 32-bit value, -2147483648, so it survives only if integers keep 64 bits
    // all the way.
    look->set("gold", newValue<Integer>(int64_t(-9000000000)).get());
    // 0.1 has no exact binary form, so the writer must print enough digits to get the same double
    // back.
    look->set("ratio", newValue<Real>(0.1).get());
    look->set("sound", newValue<Bool>(false).get());
    // XML parsers turn a raw \r\n into \n, so the carriage return comes back only if the writer
    // escapes it. The outer spaces must not be trimmed either.
    look->set("text with spaces", newValue<String>(std::string("  line one\n\tline two\r\n ")).get());
    look->set("empty", newValue<String>(std::string()).get());
    look->set("emptyList", newValue<Array>(size_t(0)).get());
    Retained<Dictionary> root = newValue<Dictionary>();
    root->set("emInfoKey_0", look.get());
    return root;
}

class PlistTest : public ::testing::Test {
protected:
    void SetUp() override { Files::reset(); }
    void TearDown() override { Files::reset(); }
    svc::TempDir dir_;
};

TEST_F(PlistTest, SavedLookRoundTripsExactly) {
    Retained<Dictionary> original = savedLook();
    std::string path = dir_ / "modelInfos.plist";
    ASSERT_TRUE(Plist::write(path, original.get()));

    Retained<Dictionary> back = Plist::readDict(path);
    ASSERT_TRUE(back);
    // Compares the whole tree. The checks after it pin down types and conversions that a caller
    // depends on.
    EXPECT_TRUE(sameValue(back.get(), original.get()));
    Dictionary* look = back->dictFor("emInfoKey_0");
    ASSERT_NE(look, nullptr);
    // Integers stored as text stay text.
    ASSERT_NE(look->getAs<String>("cmgScore_3"), nullptr);
    // The entry is still a String, and intFor converts "2000" on request. boolFor does the same
    // with "true" below.
    EXPECT_EQ(look->intFor("cmgScore_3"), 2000);
    Dictionary* sticker = look->arrayFor("modCaePoint_4")->atAs<Dictionary>(0);
    ASSERT_NE(sticker, nullptr);
    EXPECT_TRUE(sticker->boolFor("trimAttri_flipX"));
    EXPECT_EQ(look->stringFor("text with spaces"), "  line one\n\tline two\r\n ");
    EXPECT_DOUBLE_EQ(look->getAs<Real>("ratio")->value(), 0.1);

    // Writing what was read gives the same bytes.
    std::string first = svc::readFile(path);
    ASSERT_TRUE(Plist::write(dir_ / "again.plist", back.get()));
    // Equal bytes mean that key order and number formatting depend only on the values, not on how
    // the tree was built.
    EXPECT_EQ(svc::readFile(dir_ / "again.plist"), first);
    EXPECT_FALSE(svc::fileExists(path + ".tmp"));
}

TEST_F(PlistTest, WriterLayoutIsStable) {
    Retained<Dictionary> d = newValue<Dictionary>();
    // Set before "a" but expected after it, because the writer sorts the keys.
    d->set("b", newValue<Integer>(int64_t(1)).get());
    d->set("a", newValue<Array>(size_t(0)).get());
    Retained<Array> list = newValue<Array>(size_t(0));
    list->add(newValue<Bool>(true).get());
    list->add(newValue<Real>(2.5).get());
    d->set("c", list.get());
    std::string text;
    // The expected text fixes one tab per level inside the root <dict>, which itself is not
    // indented, and the short form <array/> for an empty list.
    ASSERT_TRUE(Plist::serialize(d.get(), text));
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n"
              "\t<array/>\n"
              "\t<key>b</key>\n"
              "\t<integer>1</integer>\n"
              "\t<key>c</key>\n"
              "\t<array>\n"
              "\t\t<true/>\n"
              "\t\t<real>2.5</real>\n"
              "\t</array>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST_F(PlistTest, HandWrittenFormsAreAccepted) {
    log::Capture capture;
    Retained<Dictionary> d = Plist::readDict(std::string(SERVICES_FIXTURES) + "/accepted-forms.plist");
    // Shows the parser's last log line when the file is refused, since the returned null alone
    // gives no reason.
    ASSERT_TRUE(d) << (capture.lines().empty() ? "" : capture.lines().back());
    EXPECT_EQ(d->stringFor("entities"), "<a & b> \xE5\x81\xA5\xE5\xBA\xB7 \"q\"");
    EXPECT_EQ(d->stringFor("cdata"), "<raw & text>");
    EXPECT_EQ(d->stringFor("spaces"), "  two  ");
    EXPECT_TRUE(d->has("empty"));
    // The default is returned only for a missing key. Here the key is present with empty text, so
    // "absent" must not appear.
    EXPECT_EQ(d->stringFor("empty", "absent"), "");
    // There is no date type among the values, so a <date> is read as its text.
    EXPECT_EQ(d->stringFor("date"), "2024-01-01T00:00:00Z");
    EXPECT_FALSE(d->has("blob"));  // <data> skipped
    EXPECT_EQ(d->getAs<Integer>("count")->value(), -12);
    EXPECT_DOUBLE_EQ(d->doubleFor("ratio"), 0.001);
    EXPECT_TRUE(d->boolFor("flag"));
    Array* list = d->arrayFor("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_NE(list->atAs<Bool>(0), nullptr);
    EXPECT_NE(list->atAs<Dictionary>(1), nullptr);
    EXPECT_TRUE(capture.contains("<data> entries skipped"));
}

TEST_F(PlistTest, BareDictRootAndDuplicateKeys) {
    log::Capture capture;
    const char text[] = "<dict><key>k</key><string>1</string><key>k</key><string>2</string></dict>";
    // The size leaves out the terminating zero of the array, which would otherwise be parsed as a
    // stray character after the root.
    Retained<Value> v = Plist::parse(text, sizeof text - 1, "dup.plist");
    ASSERT_TRUE(v);
    // The later entry wins, and the repeated key is logged without refusing the file.
    EXPECT_EQ(as<Dictionary>(v.get())->stringFor("k"), "2");
    EXPECT_EQ(capture.count("dup.plist: duplicate key \"k\""), 1u);
}

TEST_F(PlistTest, ControlCharactersAreReplacedSoTheFileStaysReadable) {
    Retained<Dictionary> d = newValue<Dictionary>();
    // The literal is split because \x takes as many hex digits as follow: "\x01b" would be the
    // single character 0x1B.
    d->set("k", newValue<String>(std::string("a\x01" "b")).get());
    log::Capture capture;
    std::string path = dir_ / "ctl.plist";
    ASSERT_TRUE(Plist::write(path, d.get()));
    EXPECT_TRUE(capture.contains("U+FFFD"));
    Retained<Dictionary> back = Plist::readDict(path);
    ASSERT_TRUE(back);
    // EF BF BD is U+FFFD in UTF-8. XML 1.0 does not allow the character 0x01, so the saved text
    // differs from the original here in exchange for a file that can be read again.
    EXPECT_EQ(back->stringFor("k"), "a\xEF\xBF\xBD" "b");
}

TEST_F(PlistTest, NonValueObjectsAreNotWritten) {
    // Derives from Object, so an array accepts it, but it is not one of the types that a property
    // list can hold.
    struct Plain : Object {};
    Retained<Array> a = newValue<Array>(size_t(0));
    Plain* p = new Plain();
    a->add(p);
    // The array holds its own reference, so this gives up the one from new and leaves the array as
    // the owner.
    p->release();
    std::string path = dir_ / "x.plist";
    svc::writeFile(path, "old");
    log::Capture capture;
    EXPECT_FALSE(Plist::write(path, a.get()));
    // A tree that cannot be written in full must leave the existing file as it was.
    EXPECT_EQ(svc::readFile(path), "old");
    EXPECT_TRUE(capture.contains("not a value"));
}

// Builds arrays nested to the given depth inside one <plist>. A depth of 2 gives two opening tags,
// then two closing tags.
std::string nested(int depth) {
    std::string s = "<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s + "</plist>";
}

TEST_F(PlistTest, MalformedFilesGiveNullAndOneLogLine) {
    std::string good;
    // A valid text to cut from, so the truncated cases fail because of the cut alone.
    ASSERT_TRUE(Plist::serialize(savedLook().get(), good));
    // Each case pairs the bytes with a fragment of the expected reason, so a file refused for the
    // wrong cause fails the test as well. The huge integer has 20 digits, more than 64 bits can
    // hold, and must be refused, not clamped. Cases marked "offset" need only report a position.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // fragment of the log line
    } cases[] = {
        {"empty.plist", "", "empty file"},
        {"cut.plist", good.substr(0, good.size() / 2), "offset"},
        {"cut-before-end.plist", good.substr(0, good.rfind("</plist>")), "offset"},
        {"random.plist", svc::randomBytes(4096, 7), "offset"},
        {"key-without-value.plist", "<plist><dict><key>a</key></dict></plist>", "without a value"},
        {"key-then-key.plist", "<plist><dict><key>a</key><key>b</key><string/></dict></plist>", "without a value"},
        {"value-without-key.plist", "<plist><dict><string>x</string></dict></plist>", "without a <key>"},
        {"unknown-element.plist", "<plist><dict><key>a</key><number>1</number></dict></plist>", "unknown element"},
        {"unknown-root.plist", "<html/>", "unknown root"},
        {"two-values.plist", "<plist><dict/><dict/></plist>", "more than one value"},
        {"empty-plist.plist", "<plist></plist>", "empty <plist>"},
        {"bad-integer.plist", "<plist><integer>12x</integer></plist>", "bad <integer>"},
        {"huge-integer.plist", "<plist><integer>99999999999999999999</integer></plist>", "bad <integer>"},
        {"bad-real.plist", "<plist><real>one</real></plist>", "bad <real>"},
        {"element-in-string.plist", "<plist><string>a<b/></string></plist>", "inside <string>"},
        {"text-in-dict.plist", "<plist><dict>stray</dict></plist>", "text inside <dict>"},
        {"deep.plist", nested(40), "nesting deeper than 32"},
        {"text-after-root.plist", "<plist><dict/></plist>junk", "offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir_ / c.name;
        svc::writeFile(path, c.bytes);
        log::Capture capture;
        EXPECT_FALSE(Plist::read(path));
        // Must stop the test when it fails, because the next checks index the first line.
        ASSERT_EQ(capture.lines().size(), 1u);
        // The name has to be in the message, since the caller gets only null and the log is the
        // one place that tells which file was bad.
        EXPECT_NE(capture.lines()[0].find(c.name), std::string::npos) << capture.lines()[0];
        EXPECT_NE(capture.lines()[0].find(c.reason), std::string::npos) << capture.lines()[0];
        // The reader never touches the file it could not read.
        EXPECT_EQ(svc::readFile(path), c.bytes);
    }
    // 32 levels are still fine.
    Retained<Value> ok = Plist::parse(nested(32).data(), nested(32).size(), "32.plist");
    EXPECT_TRUE(ok);
}

TEST_F(PlistTest, RootKindChecksAndSizeLimit) {
    std::string path = dir_ / "array.plist";
    svc::writeFile(path, "<plist><array><string>a</string></array></plist>");
    log::Capture capture;
    // The file itself is well formed. Only the kind of root is wrong for readDict, and readArray
    // accepts the same file below.
    EXPECT_FALSE(Plist::readDict(path));
    EXPECT_EQ(capture.count("array.plist: the root is not a <dict>"), 1u);
    EXPECT_TRUE(Plist::readArray(path));

    capture.clear();
    // The text alone fills the limit, so the 32 bytes of tags around it push the total over.
    std::string big = "<plist><string>" + std::string(Plist::kMaxBytes, 'x') + "</string></plist>";
    EXPECT_FALSE(Plist::parse(big.data(), big.size(), "big.plist"));
    EXPECT_EQ(capture.count("big.plist"), 1u);
    svc::writeFile(dir_ / "big.plist", big);
    // Starts the count again, so the line from parse above is not mistaken for one from read. Both
    // ways in must refuse the size with a single line.
    capture.clear();
    EXPECT_FALSE(Plist::read(dir_ / "big.plist"));
    EXPECT_EQ(capture.count("big.plist"), 1u);
}

TEST_F(PlistTest, RelativeNamesAreLookedUpThroughTheSearchFolders) {
    svc::writeFile(dir_ / "datalist/conf.plist", "<plist><dict><key>v</key><integer>3</integer></dict></plist>");
    Files::setAssetRoot(dir_.path());
    // There is no image folder under this root, so the lookup has to pass over it and go on to
    // datalist.
    Files::setSearchFolders({"image", "datalist"});
    Retained<Dictionary> d = Plist::readDict("conf.plist");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->intFor("v"), 3);
    log::Capture capture;
    EXPECT_FALSE(Plist::read("nothere.plist"));
    // The failed lookup and the failed read together leave one line that names the file, not one
    // from each layer.
    EXPECT_EQ(capture.count("nothere.plist"), 1u);
}

}  // namespace
