// The desktop host's command line, frame presets and first window size.
#include <gtest/gtest.h>

#include "desktop/HostOptions.h"

using host::FrameSize;
using host::HostOptions;

namespace {

// The list holds the flags alone, with no program name in front, so an empty list is a valid
// command line.
bool parse(std::vector<std::string> args, HostOptions* o, std::string* error) {
    return host::parseArguments(args, o, error);
}

}  // namespace

TEST(HostOptions, DefaultsWithoutFlags) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, &o, &error)) << error;
    EXPECT_EQ(o.frame, (FrameSize{768, 1152}));
    EXPECT_EQ(o.language, eng::Language::English);
    EXPECT_FLOAT_EQ(o.dpi, 160);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.assetDir.empty());
    // The flag tells a missing --seed from --seed=0, which the seed's value alone could not; the
    // second parse of EveryFlagInBothForms relies on it.
    EXPECT_FALSE(o.seeded);
    EXPECT_FALSE(o.mute);
}

// The table mixes preset names with explicit sizes and holds both ends of the accepted range, 1
// and 16384, each inclusive. An upper-case X separates the sides as well as a lower-case one.
TEST(HostOptions, FramePresetsAndExplicitSizes) {
    struct Case {
        const char* text;
        FrameSize want;
    } cases[] = {
        {"phone", {768, 1152}},   {"tall", {1080, 2340}},  {"tablet", {1536, 2048}},
        {"720x1280", {720, 1280}}, {"1X1", {1, 1}},        {"16384x16384", {16384, 16384}},
    };
    for (const Case& c : cases) {
        FrameSize f;
        std::string error;
        EXPECT_TRUE(host::parseFrame(c.text, &f, &error)) << c.text << ": " << error;
        EXPECT_EQ(f, c.want) << c.text;
    }
    // The tall preset is a 9:19.5 phone, the tablet 3:4.
    FrameSize tall, tablet;
    std::string e;
    host::framePreset("tall", &tall);
    host::framePreset("tablet", &tablet);
    // The cast makes this a floating-point division. 1080 / 2340 and 9 / 19.5 both reduce to 6 /
    // 13, so the two doubles agree; 1536 / 2048 is exactly 0.75.
    EXPECT_DOUBLE_EQ(double(tall.width) / tall.height, 9.0 / 19.5);
    EXPECT_DOUBLE_EQ(double(tablet.width) / tablet.height, 3.0 / 4.0);
}

// The inputs cover a missing side, a zero or negative side, 16385 as the first size past the
// limit, a third part, an exponent, an unknown name and a leading space, which is not trimmed.
TEST(HostOptions, BadFramesAreRefused) {
    for (const char* bad : {"", "x", "768", "768x", "x1152", "0x100", "100x0", "-5x10", "16385x10", "12x34x5",
                            "1e3x100", "watch", " 768x1152"}) {
        // None of the inputs could yield 1x2, so a write to the frame before the refusal would
        // show in the last check.
        FrameSize f{1, 2};
        std::string error;
        EXPECT_FALSE(host::parseFrame(bad, &f, &error)) << "'" << bad << "'";
        EXPECT_NE(error.find("--frame"), std::string::npos) << bad;
        EXPECT_EQ(f, (FrameSize{1, 2})) << "a refused frame leaves the value alone";
    }
}

TEST(HostOptions, EveryFlagInBothForms) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--frame", "tall", "--lang", "zh", "--dpi", "320", "--data-dir", "/tmp/d", "--assets", "pack",
                       "--seed", "42", "--mute", "--frames", "10", "--shot", "s.png", "--stand-in", "--no-adverts"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.frame, (FrameSize{1080, 2340}));
    EXPECT_EQ(o.language, eng::Language::Chinese);
    EXPECT_FLOAT_EQ(o.dpi, 320);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetDir, "pack");
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.quitAfterFrames, 10);
    EXPECT_EQ(o.screenshotOnQuit, "s.png");
    EXPECT_TRUE(o.standIn);
    EXPECT_TRUE(o.noAdverts);
    // This one cannot join the list above, because the parser refuses --no-adverts together with
    // --every-advert; it gets a parse of its own at the end.
    EXPECT_FALSE(o.everyAdvert);

    HostOptions p;
    ASSERT_TRUE(parse({"--frame=tablet", "--lang=en", "--dpi=96", "--seed=0"}, &p, &error)) << error;
    EXPECT_EQ(p.frame, (FrameSize{1536, 2048}));
    EXPECT_FLOAT_EQ(p.dpi, 96);
    EXPECT_TRUE(p.seeded);
    EXPECT_EQ(p.seed, 0u);
    EXPECT_FALSE(p.standIn) << "the game runs unless the stand-in is asked for";
    EXPECT_FALSE(p.noAdverts) << "adverts are paced, not off, by default";
    EXPECT_FALSE(p.everyAdvert);
    HostOptions q;
    ASSERT_TRUE(parse({"--every-advert"}, &q, &error)) << error;
    EXPECT_TRUE(q.everyAdvert);
}

TEST(HostOptions, MistakesGiveOneLineAndChangeNothing) {
    // The second field is a piece of text the message must contain: the flag at fault, or the kind
    // of mistake.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--lang", "fr"}, "--lang"},     {{"--lang"}, "needs a value"},   {{"--dpi", "0"}, "--dpi"},
        {{"--dpi", "12.5"}, "--dpi"},     {{"--dpi", "abc"}, "--dpi"},     {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1x"}, "--seed"},     {{"--mute=1"}, "takes no value"}, {{"--colour"}, "unknown option"},
        {{"stray"}, "unknown option"},    {{"--data-dir", ""}, "--data-dir"}, {{"--frames", "0"}, "--frames"},
        {{"--frame", "huge"}, "--frame"},
        {{"--no-adverts", "--every-advert"}, "contradict"}, {{"--no-adverts=1"}, "takes no value"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        // 77 is neither the default of 160 nor a value in the table, so both a reset to defaults
        // and a partly applied command line would be noticed.
        o.dpi = 77;
        std::string error;
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args[0] << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FLOAT_EQ(o.dpi, 77) << "a failed parse must not half-fill the options";
    }
}

// The frame shrinks by the tighter of the two ratios and is never enlarged, and fractions are cut
// off. For 768x1152 on 1280x1024 the height decides: 768 * 1024 / 1152 = 682.67, which gives 682.
TEST(HostOptions, FirstWindowFitsTheScreenKeepingTheShape) {
    struct Case {
        FrameSize frame, screen, want;
    } cases[] = {
        {{768, 1152}, {1920, 1200}, {768, 1152}},   // fits as it is
        {{768, 1152}, {1280, 1024}, {682, 1024}},   // too tall: scaled to the height
        {{1080, 2340}, {1920, 1080}, {498, 1080}},  // tall phone on a wide screen
        {{1536, 2048}, {1000, 3000}, {1000, 1333}}, // too wide: scaled to the width
        {{768, 1152}, {0, 0}, {768, 1152}},         // unknown screen
        {{16384, 16384}, {1, 1}, {1, 1}},           // never below one pixel
    };
    for (const Case& c : cases) {
        FrameSize got = host::fitToScreen(c.frame, c.screen);
        EXPECT_EQ(got, c.want) << c.frame.width << "x" << c.frame.height << " on " << c.screen.width << "x"
                               << c.screen.height << " gave " << got.width << "x" << got.height;
        // An unknown screen has width 0, so the frame's own width has to serve as the bound there.
        EXPECT_LE(got.width, std::max(c.screen.width, c.frame.width));
    }
}
