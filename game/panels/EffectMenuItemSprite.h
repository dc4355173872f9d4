#pragma once
// The button of nearly every screen: a sprite item with one normal image that
// shows its own press effect (a scale to 0.9, or a grey tint of the image and
// its children), plays the click sound "Common:button02" when asked, and
// refuses activations that follow the previous attempt by less than its
// minimum interval. The time stamp of the last attempt is shared by all items,
// so a double tap cannot start two screen changes.
#include <utility>

#include "scene/MenuItem.h"

class EffectMenuItemSprite : public eng::SpriteItem {
public:
    // Target-and-handler form: a member function of `target` receiving the item
    // (as eng::Object*, eng::Node*, eng::MenuItem* or EffectMenuItemSprite*).
    template <class T, class Arg>
    static EffectMenuItemSprite* create(eng::Node* normal, T* target, void (T::*handler)(Arg*),
                                        bool scaleEffect, double minInterval, bool sound) {
        Callback cb;
        if (target && handler) {
            cb = [target, handler](eng::MenuItem* item) { (target->*handler)(static_cast<Arg*>(item)); };
        }
        return create(normal, std::move(cb), scaleEffect, minInterval, sound);
    }
    static EffectMenuItemSprite* create(eng::Node* normal, Callback callback, bool scaleEffect,
                                        double minInterval, bool sound);
    bool init(eng::Node* normal, Callback callback, bool scaleEffect, double minInterval, bool sound);

    void press() override;
    void unpress() override;
    void activate() override;

    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    bool soundOn() const { return sound_; }
    double minInterval() const { return minInterval_; }
    bool scaleEffect() const { return scaleEffect_; }

    // The shared time stamp (wall-clock seconds) of the last activation attempt.
    static double lastActivationTime();
    static void resetLastActivationTime(double t = 0);

    const char* typeName() const override { return "EffectMenuItemSprite"; }

private:
    void tintImage(eng::Color3B colour);

    bool sound_ = false;
    int index_ = 0;
    double minInterval_ = 0;
    bool scaleEffect_ = false;
};
