#pragma once
// The detail panel: the variants of a tool (colours of a lipstick, shapes of a
// hairdo, patterns of a sticker) in a vertical list that slides in from the
// right edge. A tap on a variant applies it, a pull to the left takes it out of
// the list to drop it on the princess; a variant priced in gold opens the gold
// alert instead. Everything is reported to the owner (the tools strip or the
// option panel) through PropDetailPanleDelegate.
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "panels/GoldAlertDelegate.h"
#include "panels/PromDetailIcon.h"
#include "scene/CellList.h"
#include "scene/Layer.h"
#include "state/DataCenterHander.h"

namespace eng {
class Array;
class Dictionary;
class Sprite;
}  // namespace eng
class PropDetailPanleDelegate;
class ToolSprite;

class PropDetailPanle : public eng::Layer, public eng::CellSource, public eng::CellListener, public GoldAlertDelegate {
public:
    static constexpr int kTouchPriority = 1;
    static constexpr float kCellWidth = 90;
    static constexpr float kCellHeight = 136;
    static constexpr float kViewHeight = 546;
    static constexpr eng::Vec2 kTablePos{42, 40};
    static constexpr int kIconTag = 66;
    static constexpr int kBadgeTag = 3;
    static constexpr int kBadgeZ = 3;
    static constexpr int kTipZ = -2;
    static constexpr int kDragIconZ = 88;
    static constexpr int kParticleTag = 888;
    static constexpr int kParticleZ = 888;
    static constexpr int kGoldAlertZ = 777;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kFirstScrollSeconds = 0.8f;
    static constexpr uint8_t kDimOpacity = 180;
    // A list longer than this is cut (the configuration is damaged).
    static constexpr int kMaxVariants = 1000;

    static PropDetailPanle* createWithTool(ToolSprite* tool, PropDetailPanleDelegate* delegate, int toolType);
    bool initWithTool(ToolSprite* tool, PropDetailPanleDelegate* delegate, int toolType);
    ~PropDetailPanle() override;

    ToolSprite* getOwnTool() const { return ownTool_; }
    eng::Sprite* getBgImg() const { return bg_; }

    void delayShowPDP(float delay);
    void showPDP();
    // Slides out and removes the panel; the time it takes (0.5 s).
    float removePDP();
    void setDisplay(bool show);
    void tableViewInitAnimal();

    // CellSource
    int cellCount(eng::CellList* list) override;
    eng::Size cellSize(eng::CellList* list) override;
    eng::Cell* cellAt(eng::CellList* list, int index) override;
    // CellListener
    void cellTouched(eng::CellList* list, eng::Cell* cell) override;
    void cellHighlighted(eng::CellList* list, eng::Cell* cell) override;
    void cellUnhighlighted(eng::CellList* list, eng::Cell* cell) override;

    // The variant's price; unless `configured`, 0 once it was bought.
    int getNeedGoldes(int index, bool configured) const;
    void boughtByGold(int index);
    // The preference key of a variant's gold purchase.
    std::string getBoughtKey(int index) const;
    // The special icon's image of a variant, or "".
    std::string getSpecialIcon(int index) const;
    // The icon ("icn_" image) or the full image of a variant, or "".
    std::string getDetailFile(int index, bool icon) const;
    eng::Array* getGoldArr() const;
    void setupParaments();
    void playSoundWhenHande(int index);

    // GoldAlertDelegate
    void callBought(int index, ToolSprite* tool) override;

    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;

    // Read-only views for the owners and tests.
    PropDetailPanleDelegate* getDelegate() const { return delegate_; }
    eng::CellList* getTableView() const { return table_; }
    bool isShown() const { return shown_; }
    int getDetailLockType() const { return detailLockType_; }
    int getVariantCount() const { return variantCount_; }
    bool isDragAble() const { return dragAble_; }
    bool isColorMode() const { return colourIcons_ != nullptr; }
    eng::Array* getColorIcons() const { return colourIcons_.get(); }
    PromDetailIcon* getDragIcon() const { return dragIcon_.get(); }
    eng::Sprite* getSeledTip() const { return seledTip_.get(); }
    int getSeledTipIndex() const { return seledTipIdx_; }
    eng::Size getCellSize() const { return cellSize_; }
    eng::Vec2 shownPosition() const;
    eng::Vec2 hiddenPosition() const;

    // Forgets which panels have been opened in this process (a new start).
    static void resetProcessState();

    const char* typeName() const override { return "PropDetailPanle"; }

private:
    void enableTouches(float dt = 0);
    void prepareColorIcons(eng::Dictionary* colours);
    void dragMove(eng::Vec2 point);
    void touchEnded(eng::Touch* touch);
    void restoreCell(eng::Cell* cell);
    eng::Node* activity() const;

    ToolSprite* ownTool_ = nullptr;                // not owned; lives in the strip
    PropDetailPanleDelegate* delegate_ = nullptr;  // not owned
    int toolType_ = -1;
    eng::Sprite* bg_ = nullptr;                    // child, z 0
    bool shown_ = false;
    eng::Size cellSize_{kCellWidth, kCellHeight};
    eng::CellList* table_ = nullptr;               // child of the background
    eng::Retained<eng::Sprite> seledTip_;
    int seledTipIdx_ = -1;
    int detailLockType_ = 0;
    int variantCount_ = 0;
    bool dragAble_ = false;
    eng::Retained<eng::Array> colourIcons_;
    eng::Retained<PromDetailIcon> dragIcon_;
    eng::Retained<eng::Cell> highlightedCell_;
    eng::Vec2 touchStart_;
    eng::Retained<eng::Dictionary> info_;
    bool removing_ = false;
};
