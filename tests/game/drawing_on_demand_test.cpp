// The harness draws a frame only when the screen is read. Nothing the game does
// may depend on the scene having been drawn: the same route played with every
// frame drawn and with none drawn must leave the same node tree and the same
// saved files. The route goes from the hub into the makeup, paints a brush
// stroke through the tools strip, takes a photo through the corner menu (the
// game's own drawing into a render texture), and goes back to the hub.
#include "home_fixture.h"

#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>

#include "activities/MakeupLayer.h"
#include "activities/MakeupModel.h"
#include "panels/MainMenu.h"
#include "panels/PropDetailPanle.h"
#include "panels/ShareMenu.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "scene/CellList.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {

// One line per node, depth first: what a player could see of it and where.
void describe(Node* n, int depth, std::ostringstream& out) {
    out << std::string(size_t(depth), ' ') << n->typeName() << " '" << n->name() << "' tag " << n->tag() << " z "
        << n->zOrder() << std::fixed << std::setprecision(3) << " at " << n->position().x << "," << n->position().y
        << " scale " << n->scaleX() << "," << n->scaleY() << " rot " << n->rotation() << " vis " << n->isVisible()
        << " op " << int(n->opacity());
    if (auto* s = dynamic_cast<Sprite*>(n)) out << " tex " << s->textureFile();
    out << "\n";
    for (Node* c : n->children()) describe(c, depth + 1, out);
}

// Every file of a folder, by its path inside it.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[std::filesystem::relative(e.path(), folder).string()] = gt::readFile(e.path().string());
    return files;
}

struct Outcome {
    std::string tree;
    std::map<std::string, std::string> files;
};

class DrawingOnDemandTest : public home_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartLayer::resetProcessState();
    }
    void TearDown() override {
        PropDetailPanle::resetProcessState();
        StartLayer::resetProcessState();
        ScreenTest::TearDown();
    }

    // A harness on the pack at half the design frame (the route's logic is the
    // same at any frame; the drawn run costs a quarter of the fill).
    void openWith(bool drawEveryFrame) {
        eng::Harness::Options options;
        options.width = 384;
        options.height = 576;
        options.assetRoot = home_test::packDir();
        options.drawEveryFrame = drawEveryFrame;
        // Half the frames of a device: the drawn run is the costly one.
        options.frameInterval = 1.0 / 30;
        harness_.reset();
        harness_ = std::make_unique<eng::Harness>(options);
        ASSERT_TRUE(harness_->ok());
        MultiResolutionSupport::setMultiResolutionEnable();
        ZKUtils::start();
        ZKUtils::installHostReceiver();
        EffectMenuItemSprite::resetLastActivationTime();
    }

    void gesture(Vec2 from, const std::vector<Vec2>& moves) {
        h().touchDown(from);
        h().step();
        Vec2 last = from;
        for (Vec2 m : moves) {
            last = from + m;
            h().touchMove(last);
            h().step();
        }
        h().touchUp(last);
        h().step();
    }

    Outcome play(bool drawEveryFrame) {
        openWith(drawEveryFrame);
        DataCenterHander::setEnterModelIdx(0);
        auto* hub = new StartLayer(-1);
        hub->init();
        hub->autorelease();
        hub->setBackActive(true);
        Scene* scene = Scene::create();
        scene->addChild(hub);
        h().showScene(scene);
        h().advanceSeconds(3.5);
        MiniGameNode* entry = hub->entry(3);
        if (!entry) {
            ADD_FAILURE() << "no makeup entry";
            return {};
        }
        h().tap(worldOf(entry));
        h().advanceSeconds(3.2);
        auto* layer = h().find<MakeupLayer>();
        if (!layer) {
            ADD_FAILURE() << "the makeup did not open";
            return {};
        }
        ToolsPanel* panel = layer->toolsPanel();

        // The rouge brush on page 2: turn the page, open the tool, pick a colour.
        gesture(panel->getBgImg()->position() + Vec2(100, 0), {Vec2(-60, 0), Vec2(-150, 0)});
        h().advanceSeconds(0.3);
        EXPECT_EQ(panel->getCurrentPage(), 2);
        ToolSprite* rouge = panel->toolAt(2);
        if (!rouge) {
            ADD_FAILURE() << "no rouge tool";
            return {};
        }
        h().tap(panel->getSeledToolNestParent()->toWorld(rouge->position()));
        h().advanceSeconds(2.0);
        PropDetailPanle* detail = panel->getPropDetailPanle();
        if (!detail || !detail->getTableView()->cellAt(3)) {
            ADD_FAILURE() << "no detail panel";
            return {};
        }
        h().tap(detail->getTableView()->cellAt(3)->toWorld(Vec2(45, 60)));
        h().step();
        RenderTexture* out = layer->model()->getMakeupOutput(ModelBase::MakeupLayer::Rouge);
        EXPECT_NE(out, nullptr);
        const Vec2 cheek = out ? layer->model()->toWorld(out->position()) : centre();
        h().touchDown(cheek + Vec2(-20, -60));
        h().step();
        for (int i = 1; i <= 10; ++i) {
            h().touchMove(cheek + Vec2(-20 + 4.0f * float(i), -60));
            h().step();
        }
        h().touchUp(cheek + Vec2(20, -60));
        h().advanceSeconds(1.2);
        EXPECT_GT(layer->doneSteps().count(100 + int(MakeupPenType_Rouge)), 0u) << "the stroke painted";

        // A photo through the corner menu, then the share menu closed again.
        MainMenu* menu = layer->mainMenu();
        if (!menu) {
            ADD_FAILURE() << "no corner menu";
            return {};
        }
        h().tap(worldOf(menu->openButton()));
        h().advanceSeconds(0.5);
        h().tap(worldOf(menu->cameraButton()));
        h().advanceSeconds(0.9);
        EXPECT_NE(h().find<ShareMenu>(), nullptr);
        h().pressBack();
        h().advanceSeconds(0.5);

        // Back to the hub through the curtain.
        h().pressBack();
        h().advanceSeconds(3.5);
        EXPECT_NE(h().find<StartLayer>(), nullptr);

        Outcome o;
        std::ostringstream tree;
        describe(h().scene(), 0, tree);
        o.tree = tree.str();
        o.files = filesUnder(h().writableFolder());
        return o;
    }
};

TEST_F(DrawingOnDemandTest, ARouteLeavesTheSameTreeAndFilesWithAndWithoutDrawing) {
    const Outcome drawn = play(true);
    PropDetailPanle::resetProcessState();
    StartLayer::resetProcessState();
    DataCenterHander::resetProcessState();
    KVAudio::sound.reset();
    const Outcome undrawn = play(false);
    ASSERT_FALSE(drawn.tree.empty());
    EXPECT_EQ(drawn.tree, undrawn.tree);
    ASSERT_FALSE(drawn.files.empty());
    EXPECT_TRUE(drawn.files.count("modelInfos.plist")) << "the look was saved";
    EXPECT_TRUE(drawn.files.count("rougeBrush0.png")) << "the canvas was saved";
    std::vector<std::string> names, otherNames;
    for (const auto& [name, data] : drawn.files) names.push_back(name);
    for (const auto& [name, data] : undrawn.files) otherNames.push_back(name);
    EXPECT_EQ(names, otherNames);
    for (const auto& [name, data] : drawn.files) {
        auto it = undrawn.files.find(name);
        if (it != undrawn.files.end()) {
            EXPECT_TRUE(data == it->second) << name << " differs";
        }
    }
}

}  // namespace
