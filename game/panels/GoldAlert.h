#pragma once
// The gold alert: a dimmed full-screen dialog that exchanges the player's gold
// coins for a locked tool or variant, or tells that the gold is not enough.
// The price and the purchase mark land in the preferences together, so a
// purchase is never half stored.
#include <string>

#include "core/Retained.h"
#include "scene/ColorLayer.h"

namespace eng {
class Sprite;
}
class GoldAlertDelegate;
class ToolSprite;

class GoldAlert : public eng::ColorLayer {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr float kDialogRise = 80;
    static constexpr float kButtonY = 18.5f;
    static constexpr float kButtonGap = 8.5f;

    // index: -1 for a tool, the variant's index for a variant.
    static GoldAlert* create(int index, ToolSprite* tool, int price, GoldAlertDelegate* delegate);
    bool init(int index, ToolSprite* tool, int price, GoldAlertDelegate* delegate);
    ~GoldAlert() override;

    void buyAlert();
    void noEnoughAlert();
    void callBoughtBtn(eng::Object* sender = nullptr);
    void callCancelBtn(eng::Object* sender = nullptr);
    void hidden();

    bool onTouchDown(eng::Touch*) override { return true; }
    void onBackKey() override;

    int getIndex() const { return index_; }
    ToolSprite* getTool() const { return tool_.get(); }
    int getPrice() const { return price_; }
    GoldAlertDelegate* getDelegate() const { return delegate_; }
    eng::Sprite* getDialog() const { return dialog_; }
    bool isNotEnough() const { return notEnough_; }

    const char* typeName() const override { return "GoldAlert"; }

private:
    eng::Sprite* makeDialog(const char* plain);
    void addButton(eng::Sprite* dialog, const char* plain, float x, void (GoldAlert::*handler)(eng::Object*));
    // The preference key that records the purchase, or "" when unknown.
    std::string purchaseKey() const;
    // Takes the price and records the purchase in one write; false when the gold is short.
    bool payPrice();

    int index_ = -1;
    eng::Retained<ToolSprite> tool_;
    int price_ = 0;
    GoldAlertDelegate* delegate_ = nullptr;
    eng::Retained<eng::Object> delegateKeep_;  // the delegate stays alive while the alert may call it
    eng::Sprite* dialog_ = nullptr;
    bool notEnough_ = false;
    bool closing_ = false;
};
