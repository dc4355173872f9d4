#pragma once
// Shared set-up of the panel tests (and, through ActivityFixture.h, of the
// activity tests): a screen staged on the asset pack as the loading curtain
// stages it, touches through the harness, the cells of a variant list, and
// copies of the pack with some of its files replaced or left out.
#include "home_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "platform/ZKUtils.h"
#include "scene/CellList.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace gt {

// The texture file of a node that is a sprite ("" for anything else).
inline std::string textureOf(eng::Node* n) {
    auto* s = dynamic_cast<eng::Sprite*>(n);
    return s ? s->textureFile() : std::string();
}

inline bool endsWith(const std::string& s, const std::string& tail) { return ZKUtils::endWith(s, tail); }

// The centre of a list cell in the world.
inline eng::Vec2 centreOf(eng::Cell* cell) {
    return cell->toWorld(eng::Vec2(cell->contentSize().width / 2, cell->contentSize().height / 2));
}

// The variant icon a detail-list cell shows (null for none).
inline PromDetailIcon* iconOf(eng::Cell* cell) {
    return cell ? dynamic_cast<PromDetailIcon*>(cell->childWithTag(PropDetailPanle::kIconTag)) : nullptr;
}

// Scrolls an open variant list so that cell i sits in the middle of the view.
inline void scrollTo(PropDetailPanle* p, int i) {
    eng::CellList* t = p->getTableView();
    const float cellH = p->getCellSize().height;
    const float contentH = std::max(t->count() * cellH, t->viewSize().height);
    float y = t->viewSize().height / 2 - (contentH - (float(i) + 0.5f) * cellH);
    y = std::min(0.0f, std::max(t->minOffset().y, y));
    t->setOffset(eng::Vec2(0, y));
}

// The world position of a strip tool's centre by its nest index.
inline eng::Vec2 worldOfTool(ToolsPanel* panel, int nest) {
    ToolSprite* t = panel ? panel->toolAt(nest) : nullptr;
    EXPECT_NE(t, nullptr) << "no tool " << nest;
    return t ? panel->getSeledToolNestParent()->toWorld(t->position()) : eng::Vec2();
}

class PanelTest : public home_test::ScreenTest {
protected:
    void TearDown() override {
        PropDetailPanle::resetProcessState();
        ScreenTest::TearDown();
    }

    // `layer` (constructed, its index set, not initialised) initialised as the
    // loading curtain does and shown as the running scene's only screen, one
    // frame stepped and then `settle` seconds let pass. Whether it initialised.
    bool showScreen(eng::Layer* layer, double settle = 1.2, bool backActive = false) {
        const bool ok = layer->init();
        layer->autorelease();
        if (backActive) layer->setBackActive(true);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        h().showScene(scene);
        h().step();
        if (settle > 0) h().advanceSeconds(settle);
        return ok;
    }

    // A temporary asset root that is the pack except for the files of `folder`
    // named in `replace`: each is written with the given text, or left out
    // when that text is empty.
    std::string packWith(const std::vector<std::pair<std::string, std::string>>& replace,
                         const std::string& folder = "datalist") {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(assets_.path()) / ("pack" + std::to_string(++packs_));
        fs::create_directories(root / folder);
        for (const auto& entry : fs::directory_iterator(home_test::packDir()))
            if (entry.path().filename() != folder)
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(fs::path(home_test::packDir()) / folder)) {
            bool replaced = false;
            for (const auto& r : replace) replaced |= entry.path().filename() == r.first;
            if (!replaced) fs::create_symlink(entry.path(), root / folder / entry.path().filename());
        }
        for (const auto& r : replace)
            if (!r.second.empty()) writeFile(root / folder / r.first, r.second);
        return root.string();
    }

    // A temporary asset root that is the pack without some of its pictures.
    std::string packWithout(const std::vector<std::string>& pictures) {
        std::vector<std::pair<std::string, std::string>> gone;
        for (const auto& p : pictures) gone.emplace_back(p, std::string());
        return packWith(gone, "image");
    }

    int packs_ = 0;
};

}  // namespace gt
