#pragma once
// The game-level hooks the screens call: banner, interstitial, exit
// confirmation, sharing and the camera. Static members only.
#include <string>

#include "core/Object.h"

namespace eng {
class Sprite;
class Node;
}  // namespace eng

// Receives the camera's picture path and hands the picture to the screen's corner-menu owner.
class CameraCallBackObject : public eng::Object {
public:
    static CameraCallBackObject* shared();
    void sendCameraResult(int tag, const std::string& path);
    ~CameraCallBackObject() override;
};

class JNICommon {
public:
    static constexpr const char* kBannerNotification = "BannerAds_NOTIFICATION";

    static void showInterstitial(int unused);
    static void showBanner();
    static void hideBanner();
    static bool isBannerShown();
    static float getBannerHeight();
    // What a banner notification (kBannerNotification, an integer value: 1
    // shown, 2 hidden) asks of a screen's frame: the banner's height to move
    // down by when shown, 0 when hidden. False for any other notice.
    static bool bannerOffsetFor(eng::Object* notice, float& offset);
    static void exitAppConfirm();
    static void shareByActivityView(eng::Sprite* sprite);
    static void showCamera(eng::Sprite* sprite);
    static void saveToAppSucess();

    // Hooks that do nothing in this game.
    static void showMoreGameButton() {}
    static void hideMoreGameButton() {}
    static void showMoreGameDialog() {}
    static void showAwardDialog() {}
    static void showForParentsDialog() {}
    static void showRateDialog() {}
    static void gotoLikeUs() {}
    static void sendContact() {}
    static void saveAlbum(eng::Sprite*) {}
    static void sendMail(eng::Sprite*) {}
    static void sendContest(eng::Sprite*) {}
    static void resetAlert(int, void*) {}

    // Renders a node into a picture file at `path`; false when nothing was written.
    static bool captureToFile(eng::Node* node, const std::string& path);
    // Forgets the banner flag (tests, a new process).
    static void resetState();
};
