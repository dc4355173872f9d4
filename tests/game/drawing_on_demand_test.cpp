// The harness draws a frame only when the screen is read. Nothing the game does
// may depend on the scene having been drawn: the same route played with every
// frame drawn and with none drawn must leave the same node tree and the same
// saved files. The route goes from the hub into the makeup, paints a brush
// stroke through the tools strip, takes a photo through the corner menu (the
// game's own drawing into a render texture), and goes back to the hub.
#include "ActivityFixture.h"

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

class DrawingOnDemandTest : public gt::ActivityTest {
protected:
    Outcome play(bool drawEveryFrame) {
        // Half the design frame and half a device's frames: the route's logic is
        // the same, and the drawn run, the costly one, costs an eighth.
        eng::Harness::Options options;
        options.width = 384;
        options.height = 576;
        options.assetRoot = home_test::packDir();
        options.drawEveryFrame = drawEveryFrame;
        options.frameInterval = 1.0 / 30;
        open(options);
        auto* layer = enterThroughHub<MakeupLayer>(3);
        if (!layer) return {};

        // The rouge brush on page 2, a colour picked, one stroke over her cheek.
        tapTool(2);
        h().advanceSeconds(2.0);
        PropDetailPanle* detail = panel()->getPropDetailPanle();
        eng::Cell* colour = detail ? detail->getTableView()->cellAt(3) : nullptr;
        if (!colour) {
            ADD_FAILURE() << "no colour list";
            return {};
        }
        h().tap(colour->toWorld(Vec2(45, 60)));
        h().step();
        RenderTexture* out = layer->model()->getMakeupOutput(ModelBase::MakeupLayer::Rouge);
        EXPECT_NE(out, nullptr);
        const Vec2 cheek = out ? layer->model()->toWorld(out->position()) : centre();
        const Vec2 offset = gt::penOffset(layer->model(), layer, MakeupLayer::kPenZ);
        brushStroke(cheek + Vec2(-20, 0), cheek + Vec2(20, 0), offset);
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
    TearDown();
    SetUp();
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
