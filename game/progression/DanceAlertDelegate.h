#pragma once
// What the owner of the prom alert hears when the player confirms it: the prom
// when the heart meter is full, otherwise a random makeover activity. Both do
// nothing by default.
class DanceAlertDelegate {
public:
    virtual ~DanceAlertDelegate() = default;
    virtual void gotoDance() {}
    virtual void gotoMiniGame() {}
};
