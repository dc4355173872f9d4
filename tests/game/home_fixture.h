#pragma once
// Shared set-up of the home and selection screen tests: the generated asset
// pack as the asset root, the game's search folders and design resolution, a
// started utility layer and a recording host, and small helpers to read the
// screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "app/MultiResolutionSupport.h"
#include "core/Director.h"
#include "panels/EffectMenuItemSprite.h"
#include "platform/ZKUtils.h"
#include "progression/Entrance.h"
#include "scene/Armature.h"
#include "scene/Scene.h"

#ifndef GAME_ASSET_PACK_DIR
#error "the game tests need the asset pack folder (GAME_ASSET_PACK_DIR)"
#endif

namespace home_test {

// The three frames of the host: the design frame, a 9:19.5 phone and a 3:4 tablet.
struct Frame {
    const char* name;
    int width, height;
};
constexpr Frame kFrames[] = {{"768x1152", 768, 1152}, {"phone", 540, 1170}, {"tablet", 768, 1024}};

inline std::string packDir() { return GAME_ASSET_PACK_DIR; }

class ScreenTest : public gt::GameTest {
protected:
    // A touch from `from` through `moves` (relative to from), ended at the last point.
    void gesture(eng::Vec2 from, const std::vector<eng::Vec2>& moves) {
        h().touchDown(from);
        h().step();
        eng::Vec2 last = from;
        for (eng::Vec2 m : moves) {
            last = from + m;
            h().touchMove(last);
            h().step();
        }
        h().touchUp(last);
        h().step();
    }

    // A harness on the asset pack, set up as the game's launch sets itself up.
    eng::Harness& open(int width = 768, int height = 1152, eng::Language language = eng::Language::English,
                       const std::string& assetRoot = packDir()) {
        eng::Harness::Options options;
        options.width = width;
        options.height = height;
        options.language = language;
        options.assetRoot = assetRoot;
        return open(options);
    }
    eng::Harness& open(const eng::Harness::Options& options) {
        const std::string& assetRoot = options.assetRoot;
        // The old harness goes first: its teardown resets the process state the new one sets up.
        harness_.reset();
        harness_ = std::make_unique<eng::Harness>(options);
        EXPECT_TRUE(harness_->ok()) << "no headless GL context";
        if (assetRoot == packDir()) {
            EXPECT_TRUE(gt::exists(packDir() + "/image/hs_bg.jpg")) << "asset pack missing at " << packDir();
        }
        MultiResolutionSupport::setMultiResolutionEnable();
        ZKUtils::start();
        ZKUtils::installHostReceiver();
        EffectMenuItemSprite::resetLastActivationTime();
        return *harness_;
    }

    // A harness on the asset pack with nothing set up: the game's launch does the rest.
    eng::Harness& openForLaunch(int width = 768, int height = 1152, eng::Language language = eng::Language::English) {
        eng::Harness::Options options;
        options.width = width;
        options.height = height;
        options.language = language;
        options.assetRoot = packDir();
        // The old harness goes first: its teardown resets the process state the new one sets up.
        harness_.reset();
        harness_ = std::make_unique<eng::Harness>(options);
        EXPECT_TRUE(harness_->ok()) << "no headless GL context";
        ZKUtils::installHostReceiver();
        EffectMenuItemSprite::resetLastActivationTime();
        return *harness_;
    }

    eng::Harness& h() { return *harness_; }

    // The visible centre in design units.
    static eng::Vec2 centre() {
        eng::Director& d = eng::Director::instance();
        return d.visibleOrigin() + eng::Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
    }

    // Whether a sound key has been played since the controller was reset.
    static bool played(const std::string& key) { return KVAudio::sound.stateOf(key) != nullptr; }

    // The world position of a node's anchor point.
    static eng::Vec2 worldOf(eng::Node* node) { return node->parent() ? node->parent()->toWorld(node->position()) : node->position(); }

    // A point that picks princess i: on her own opaque pixels, under no princess
    // in front of her.
    static eng::Vec2 pointOn(Entrance* e, int i) {
        eng::Armature* a = e->princess(i);
        const eng::Rect box = a->boundingBox();
        for (float y = box.midY(); y > box.minY(); y -= 5)
            for (float dx = 0; dx < box.size.width / 2; dx += 5)
                for (float x : {box.midX() + dx, box.midX() - dx})
                    if (e->princessAt(eng::Vec2(x, y)) == a) return eng::Vec2(x, y);
        ADD_FAILURE() << "no point on princess " << i;
        return box.origin;
    }
};

}  // namespace home_test

namespace home_test {
// The effect id of a key's last play (-1 before any): a new play gives a new id.
inline int effectIdOf(const std::string& key) {
    const SoundPlayState* s = KVAudio::sound.stateOf(key);
    return s ? s->effectId : -1;
}
}  // namespace home_test
