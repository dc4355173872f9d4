#pragma once
// Content loader tests: the drawing fixture plus the scratch folder as the
// asset root of Files, and helpers that write the small data files the tests
// generate (property lists, packed containers, random and cut bytes).
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "render/PackedTexture.h"
#include "scene/Armature.h"
#include "services/Files.h"

namespace eng::test {

class ContentTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Files::reset();
        Files::setAssetRoot(path(""));
    }

    void TearDown() override {
        ArmatureLibrary::purge();
        RenderTest::TearDown();
        Files::reset();
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << name;
    }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        writeFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // A property list whose root dictionary has the given inner XML.
    static std::string plist(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
               "</dict>\n</plist>\n";
    }
    static std::string key(const std::string& k, const std::string& s) {
        return "<key>" + k + "</key><string>" + s + "</string>\n";
    }
    static std::string real(const std::string& k, double v) {
        return "<key>" + k + "</key><real>" + std::to_string(v) + "</real>\n";
    }

    // A packed container of straight colours from a pixel function.
    static std::vector<uint8_t> packed(int w, int h, const std::function<Color4B(int, int)>& px,
                                       bool premultipliedFlag) {
        Retained<Image> img = Image::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img->setPixel(x, y, px(x, y));
        std::vector<uint8_t> out;
        EXPECT_TRUE(PackedTexture::encode(*img, premultipliedFlag, out));
        return out;
    }

    static std::string randomBytes(size_t n, unsigned seed) {
        std::mt19937 gen(seed);
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(gen() & 0xff);
        return s;
    }

    // The three damaged forms every loader is fed: empty, cut in the middle, random.
    static std::vector<std::pair<std::string, std::string>> damagedForms(const std::string& good) {
        return {{"empty", ""}, {"cut", good.substr(0, good.size() / 2)}, {"random", randomBytes(4096, 7)}};
    }
};

}  // namespace eng::test
