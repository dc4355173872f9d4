#pragma once
// The option panel of dress-up: a column of category buttons (hats, earrings,
// necklaces, dresses, shoes, diamond accessories) riding on the left edge of
// the detail panel at the right of the screen. Pressing a category opens its
// variants in the detail panel; the pressed button shows its "_sel" picture
// until another one is pressed. Exactly one category is open at any time after
// building. The detail panel's events go on to the dress-up layer through
// OptionPanelDelegate.
//
// Each button carries an invisible tool (a ToolSprite of "comm_none") as its
// user object: the category's nest index and its detail description, which
// is what the detail panel is built from.
#include <string>
#include <vector>

#include "core/Retained.h"
#include "core/Types.h"
#include "panels/PropDetailPanleDelegate.h"
#include "scene/Layer.h"

namespace eng {
class Menu;
class MenuItem;
class SpriteItem;
}  // namespace eng

class MainMenu;
class OptionPanelDelegate;
class PropDetailPanle;
class ToolSprite;

class OptionPanel : public eng::Layer, public PropDetailPanleDelegate {
public:
    static constexpr const char* kConfigFile = "DressupOPS.plist";
    // The detail panel's activity index: dress-up (its pad is "op_bg.png").
    static constexpr int kToolType = 4;
    static constexpr int kDetailZ = 1;
    // The category buttons sit on the pad above the variant list.
    static constexpr int kOptionMenuZ = 6;
    // The pressed button turns to its selected picture this long after the press.
    static constexpr float kSelectDelay = 0.01f;
    // The first pad slides in after this delay; later ones appear at once.
    static constexpr float kFirstShowDelay = 0.25f;
    static constexpr const char* kCarrierFile = "comm_none";
    static constexpr const char* kSwitchSound = "Common:001";

    static OptionPanel* createWithRelate(MainMenu* menu, OptionPanelDelegate* delegate);
    bool initWithRelate(MainMenu* menu, OptionPanelDelegate* delegate);
    ~OptionPanel() override;

    // Builds the category buttons from the configuration and opens the first
    // category; false (logged) when the configuration gives no usable category.
    bool assemblyOption();
    // The handler of every category button: opens that category's variants.
    void openDetails(eng::Node* item);
    // The height of the open pad's background; 0 when none is open.
    float getPadBgHeight() const;

    // PropDetailPanleDelegate: passed on to the owner.
    void pdpClick(ToolSprite* tool, PromDetailIcon* icon) override;
    void pdpDragStart(ToolSprite* tool, PromDetailIcon* icon) override;
    void pdpDraging(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) override;
    bool pdpDragEnd(ToolSprite* tool, PromDetailIcon* icon) override;

    // Read-only views for the owner and tests.
    MainMenu* getMainMenu() const { return mainMenu_; }
    OptionPanelDelegate* getDelegate() const { return delegate_; }
    PropDetailPanle* getPropDetailPanle() const { return detail_; }
    eng::Menu* getOptionMenu() const { return optionMenu_.get(); }
    eng::SpriteItem* getSeledButton() const { return seledItem_; }
    // The category buttons by nest index (null for a category that could not be built).
    int optionCount() const { return int(items_.size()); }
    eng::SpriteItem* optionButton(int index) const;
    // The carrier tool of a button (its user object), or null.
    static ToolSprite* carrierOf(eng::Node* item);

    const char* typeName() const override { return "OptionPanel"; }

private:
    void disableSeledButton();

    MainMenu* mainMenu_ = nullptr;               // the corner menu, not owned
    OptionPanelDelegate* delegate_ = nullptr;    // the owner, not owned
    PropDetailPanle* detail_ = nullptr;          // child, z 1
    eng::Retained<eng::Menu> optionMenu_;        // on the open pad's background, z 6
    eng::SpriteItem* seledItem_ = nullptr;       // a child of the option menu
    std::vector<eng::SpriteItem*> items_;        // children of the option menu, by nest index
    bool opened_ = false;                        // a pad has been shown (the first one slides in)
};
