#pragma once
// Shared set-up of the prom cycle's tests (prom ball, contest, results,
// grading reached through play): the asset pack, a chosen princess, screens
// staged as the loading curtain stages them, and the moves of a player through
// each screen (strips and choices, the skipped announcement, likes, the
// podium's next button).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/LoadingLayer.h"
#include "home_fixture.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/MainMenu.h"
#include "panels/ShareMenu.h"
#include "progression/GradeLayer.h"
#include "progression/MarkLayer.h"
#include "progression/PromLayer.h"
#include "progression/PromModel.h"
#include "progression/RandomModel.h"
#include "progression/ResultLayer.h"
#include "progression/StartLayer.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace prom_test {

using Scores = std::array<int, DataCenterHander::kMiniGameCount>;
// Every activity at its maximum: the total is 22000.
constexpr Scores kAllMax = {2000, 2000, 4000, 4000, 3000, 4000, 3000};

class PromFixture : public home_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartLayer::resetProcessState();
    }
    void TearDown() override {
        StartLayer::resetProcessState();
        ScreenTest::TearDown();
    }

    // A new device with princess `princess` chosen; nothing shown yet.
    void prepare(int princess = 1, eng::Language language = eng::Language::English, int width = 768,
                 int height = 1152, const std::string& assetRoot = home_test::packDir()) {
        harness_.reset();
        gt::resetGameProcess();
        host_->clearRecords();
        open(width, height, language, assetRoot);
        DataCenterHander::setEnterModelIdx(princess);
    }

    static void setScores(const Scores& scores) {
        for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i)
            if (scores[size_t(i)] != 0) DataCenterHander::addScoreAndSave(i, scores[size_t(i)]);
    }

    // A screen initialised as the curtain does it, as the running scene's only screen.
    template <class T>
    T* stage(T* layer) {
        layer->init();
        layer->autorelease();
        layer->setBackActive(true);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        h().showScene(scene);
        h().step();
        return layer;
    }

    // The curtain's whole hand-over (1.9 s) and a little more.
    void throughCurtain() { h().advanceSeconds(2.0); }
    LoadingLayer* loading() { return h().find<LoadingLayer>(); }
    size_t count(const char* type) {
        return h().findAll([type](eng::Node* n) { return std::string(n->typeName()) == type; }).size();
    }

    // A tap on a node's anchor point.
    void tapOn(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        h().tap(worldOf(n));
    }
    // A tap on the centre of a node's box.
    void tapCentre(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        const eng::Rect box = n->bounds();
        const eng::Vec2 c(box.midX(), box.midY());
        h().tap(n->parent() ? n->parent()->toWorld(c) : c);
    }

    // --- prom ball ---------------------------------------------------------------------
    // Opens an option's strip (taps its button) and lets the fade settle.
    void openStrip(PromLayer* prom, int option) {
        tapOn(prom->optionButton(option));
        h().advanceSeconds(0.45);
    }
    // Taps choice i of an open strip.
    void choose(PromLayer* prom, int option, int i) {
        tapOn(prom->choice(option, i));
        h().advanceSeconds(0.45);
    }
    static std::string iconOf(EffectMenuItemSprite* item) {
        auto* s = item ? dynamic_cast<eng::Sprite*>(item->normalImage()) : nullptr;
        if (!s) return "<none>";
        const std::string f = s->textureFile();
        return f.substr(f.rfind('/') + 1);
    }
    // Opens the corner menu, takes the photo and waits for the share menu.
    ShareMenu* takePhoto(MainMenu* menu) {
        if (!menu) return nullptr;
        h().tap(worldOf(menu->openButton()));
        h().advanceSeconds(0.5);
        h().tap(worldOf(menu->cameraButton()));
        h().advanceSeconds(0.9);
        return h().find<ShareMenu>();
    }

    // --- contest -------------------------------------------------------------------------
    // Past the announcement's locked first second, a tap skips the rest.
    void skipAnnouncement(MarkLayer* mark) {
        h().advanceSeconds(1.1);
        h().tap(eng::Vec2(60, 60) + eng::Director::instance().visibleOrigin());
        h().step();
        ASSERT_EQ(mark->step(), 2);
    }
    // Waits for the next pair of rivals to stand still.
    void awaitPair(MarkLayer* mark) {
        for (int i = 0; i < 120 && !(mark->leftRival() && mark->leftRival()->actionCount() == 0); ++i) h().step();
        ASSERT_NE(mark->leftRival(), nullptr);
    }
    // A like: pressed and released on a rival's like frame.
    void like(RandomModel* rival) {
        ASSERT_NE(rival, nullptr);
        ASSERT_NE(rival->likeFrame(), nullptr);
        tapOn(rival->likeFrame());
    }
    // Three likes, alternating sides, then the contest runs to its end.
    void likeThree(MarkLayer* mark) {
        for (int i = 0; i < 3; ++i) {
            awaitPair(mark);
            like(i % 2 ? mark->rightRival() : mark->leftRival());
            h().step();
            ASSERT_EQ(mark->likes(), i + 1);
        }
    }

    // --- results ---------------------------------------------------------------------
    // The results' show until the next button can be pressed (4.2 s from init).
    void awaitNextButton(ResultLayer* results) {
        for (int i = 0; i < 400 && !(results->nextButton() && results->nextButton()->isEnabled()); ++i) h().step();
        ASSERT_TRUE(results->nextButton()->isEnabled());
    }
};

}  // namespace prom_test
