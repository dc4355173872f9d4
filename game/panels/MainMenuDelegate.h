#pragma once
// What the corner menu's owner hears: home and camera presses and the camera
// results. Every operation does nothing by default.
namespace eng {
class Sprite;
}

class MainMenuDelegate {
public:
    virtual ~MainMenuDelegate() = default;
    virtual void callBackForHome() {}
    virtual void callBackForOpened() {}
    virtual void callBackForCamera() {}
    virtual bool callBackForMagic() { return false; }
    virtual void callBackForMagicCancel() {}
    virtual void callBackForMagicOK(eng::Sprite* sprite) { (void)sprite; }
};
