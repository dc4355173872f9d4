#pragma once
// The tools strip at the bottom of a makeover activity: a background with a
// horizontally paged area of tools, a row of page dots and, when the
// configuration allows, a button that slides the strip down and back. The
// strip does all touch handling itself: paging by swipe, tapping a tool,
// pulling a tool up out of the strip onto the princess, and, while a brush
// variant is chosen in the detail panel, turning touches outside the strip
// into brush strokes. What the strip holds comes from the activity's TPS
// property list; what a tool does is the activity's, told through
// ToolsPanelDelegate.
#include <string>

#include "core/Types.h"
#include "panels/GoldAlertDelegate.h"
#include "panels/PropDetailPanleDelegate.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanelDelegate.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "state/DataCenterHander.h"

namespace eng {
class Dictionary;
class Menu;
class Scroller;
}  // namespace eng
class EffectMenuItemSprite;
class MainMenu;
class PropDetailPanle;

// Style of the page dots; every style shows the same two pictures.
typedef int PageTipType;

// One dot of the page row.
class PageTipSprite : public eng::Sprite {
public:
    static PageTipSprite* create(int page, PageTipType type);
    bool initWithPage(int page, PageTipType type);
    // "def_page_sel.png" when selected, else "def_page.png".
    static std::string getFile(PageTipType type, bool selected);
    void switchSelStatus(bool selected);

    int getPage() const { return page_; }
    PageTipType getTipType() const { return type_; }
    bool isSelected() const { return selected_; }
    const char* typeName() const override { return "PageTipSprite"; }

private:
    int page_ = 1;
    PageTipType type_ = 0;
    bool selected_ = false;
};

class ToolsPanel : public eng::Layer, public PropDetailPanleDelegate, public GoldAlertDelegate {
public:
    static constexpr int kTouchPriority = 10;
    // Z-orders: the detail panel in the strip, the gold alert in the activity.
    static constexpr int kDetailPanelZ = 1;
    static constexpr int kGoldAlertZ = 777;
    // Touch modes.
    enum TouchMode { kTouchNone = 0, kTouchStrip = 1, kTouchDrag = 2, kTouchBrush = 3 };
    // A swipe of this length turns a page; under kTapDistance it is a tap.
    static constexpr float kPageSwipe = 100;
    static constexpr float kTapDistance = 10;
    // The strip's touches wait for the opening glide.
    static constexpr float kOpeningGlide = 1.0f;
    static constexpr float kTouchDelay = 1.1f;
    static constexpr float kPageGlide = 0.15f;
    static constexpr float kHideSeconds = 0.1f;
    static constexpr float kResetSeconds = 0.5f;

    // Two-phase; null when the configuration of the activity cannot be used.
    static ToolsPanel* createWithToolType(MiniGameIdxType type, MainMenu* menu, ToolsPanelDelegate* delegate);
    bool initWithToolType(MiniGameIdxType type, MainMenu* menu, ToolsPanelDelegate* delegate);
    ~ToolsPanel() override;

    // The TPS file of an activity, or "" for one without a strip.
    static std::string getTPSFileName(MiniGameIdxType type);
    std::string getCurrentTPSFileName() const { return getTPSFileName(toolType_); }
    int getCurrentPage() const { return currentPage_; }
    int getPageCount() const { return pageCount_; }
    int getToolCount() const { return toolCount_; }

    void setPropDetailShow(bool show);
    void setWholeShow(bool show);
    void bgUp(eng::Object* sender = nullptr);
    void bgDown(eng::Object* sender = nullptr);
    bool isTouchInPanel(eng::Vec2 world);
    void refreshSeledToolStatus(ToolSprite* tool);
    // Leaves brush mode and closes the detail panel; its slide-out time, or 0.
    float removePropDetailPanle();
    eng::Node* getSeledToolNestParent() const { return container_; }

    // Paging and its timers.
    void adjustScroll(float dx, bool opening);
    void enableScrollWhenInit(float dt);
    void refreshPageTips();

    // Taps, pulls and drags.
    void clickToolHander(bool isDrag, eng::Vec2 point);
    void onToolClicked(ToolSprite* tool);
    void dragBegin(eng::Vec2 point);
    void dragMove(eng::Vec2 previous, eng::Vec2 current);
    void dragEnd(eng::Vec2 point);
    void resetDragTool();
    void NoDraging();

    // PropDetailPanleDelegate
    void pdpClick(ToolSprite* tool, PromDetailIcon* icon) override;
    void pdpDragStart(ToolSprite* tool, PromDetailIcon* icon) override;
    void pdpDraging(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) override;
    bool pdpDragEnd(ToolSprite* tool, PromDetailIcon* icon) override;
    // GoldAlertDelegate
    void callBought(int index, ToolSprite* tool) override;

    // Touches.
    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;

    // Read-only views for the activities and tests.
    MainMenu* getMainMenu() const { return mainMenu_; }
    ToolsPanelDelegate* getDelegate() const { return delegate_; }
    PropDetailPanle* getPropDetailPanle() const { return detailPanel_; }
    MiniGameIdxType getToolType() const { return toolType_; }
    eng::Sprite* getBgImg() const { return bg_; }
    eng::Scroller* getScrollView() const { return scroll_; }
    ToolSprite* getTouchedTool() const { return touchedTool_; }
    EffectMenuItemSprite* getHideButton() const { return hideButton_; }
    bool isDraging() const { return dragging_; }
    int getTouchMode() const { return touchMode_; }
    bool isBrushMode() const { return brushMode_; }
    // Tool of a nest index (null outside the strip).
    ToolSprite* toolAt(int nestIdx) const;
    PageTipSprite* pageTip(int page) const;

    const char* typeName() const override { return "ToolsPanel"; }

private:
    bool assemblyByToolsType();
    void setExternalRef(MainMenu* menu, ToolsPanelDelegate* delegate);
    void deselectAll();
    void touchEnded(eng::Touch* touch);
    eng::Vec2 shownBgPosition() const;
    eng::Vec2 hiddenBgPosition() const;

    MainMenu* mainMenu_ = nullptr;            // not owned
    ToolsPanelDelegate* delegate_ = nullptr;  // not owned
    PropDetailPanle* detailPanel_ = nullptr;  // child, z 1
    MiniGameIdxType toolType_ = -1;
    eng::Sprite* bg_ = nullptr;               // child, z 0
    int toolCount_ = 0;
    int pageCount_ = 0;
    eng::Scroller* scroll_ = nullptr;         // child of the background
    eng::Node* container_ = nullptr;          // the scroll view's container
    int currentPage_ = 1;
    ToolSprite* touchedTool_ = nullptr;       // a tool in the container
    EffectMenuItemSprite* hideButton_ = nullptr;
    bool dragging_ = false;
    int touchMode_ = kTouchNone;
    eng::Vec2 touchStart_;
    float startOffsetX_ = 0;
    bool tapHandled_ = false;
    bool brushMode_ = false;
    bool canHide_ = false;
};
