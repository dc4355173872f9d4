/*
 * Carries out what the screens ask of the phone: showing or hiding the banner, rendering a node to
 * a picture, and handing a camera picture back to the scene. showBanner and hideBanner go through
 * one process-wide flag and post a notification of 1 or 2, which a screen turns into a vertical
 * shift with bannerOffsetFor. Sharing and the camera both save the node to the host's temporary
 * path first, and stop when that fails. The camera's answer arrives later at one shared receiver,
 * which searches the scene current at that moment.
 */
#include "platform/JNICommon.h"

#include <algorithm>
#include <cmath>

#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Value.h"
#include "platform/HostBridge.h"
#include "panels/MainMenuDelegate.h"
#include "platform/ZKUtils.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Notifications.h"

namespace {
const char* const kTag = "JNICommon";
// Records what the game last asked for, not what the host displays; it makes repeated show or hide
// calls do nothing.
bool s_bannerShown = false;

void postBanner(int value) {
    eng::Retained<eng::Integer> object = eng::newValue<eng::Integer>(value);
    eng::Notifications::instance().post(JNICommon::kBannerNotification, object.get());
}

bool endsWith(const std::string& s, const char* suffix) {
    std::string x(suffix);
    // The size test must come first: for a shorter s the unsigned subtraction would wrap. Case
    // matters, so ".JPG" does not match ".jpg".
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// The temporary picture path from the host with the node saved there, or "".
std::string captureForHost(eng::Node* node) {
    std::string path = game::bridge::host().shotTempPath();
    if (path.empty()) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "the host gave no temporary picture path; capture ends");
        return std::string();
    }
    if (!JNICommon::captureToFile(node, path)) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "saving the capture to %s failed", path.c_str());
        return std::string();
    }
    return path;
}
}  // namespace

// --- camera result -------------------------------------------------------------------------

CameraCallBackObject* CameraCallBackObject::shared() {
    // Created once and kept for the process.
    static CameraCallBackObject* object = new CameraCallBackObject();
    return object;
}

// The bridge keeps a plain pointer to its target, so the registration must go before the object
// does.
CameraCallBackObject::~CameraCallBackObject() { ZKUtils::unregisterCallback(this); }

void CameraCallBackObject::sendCameraResult(int, const std::string& path) {
    // A picture cached earlier under the same path would otherwise be shown in place of the new
    // file.
    eng::TextureCache::instance().remove(path);
    eng::Scene* scene = eng::Director::instance().currentScene();
    MainMenuDelegate* delegate = nullptr;
    if (scene) {
        // Looks at direct children only. A failed cast sets delegate back to null, so it is still
        // null after a search without a match.
        for (eng::Node* child : scene->children()) {
            if ((delegate = dynamic_cast<MainMenuDelegate*>(child))) break;
        }
    }
    if (!delegate) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "camera picture %s dropped: no corner-menu owner on screen",
                         path.c_str());
        return;
    }
    eng::Sprite* picture = path.empty() ? nullptr : eng::Sprite::create(path);
    if (!picture) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "camera picture '%s' unreadable; dropped", path.c_str());
        return;
    }
    delegate->callBackForMagicOK(picture);
    KVAudio::sound.play("Common:popup");
}

// --- hooks --------------------------------------------------------------------------------------

void JNICommon::showInterstitial(int) { ZKUtils::showChartboost(0); }

void JNICommon::showBanner() {
    if (s_bannerShown) return;
    if (ZKUtils::isAdsDisabled()) return;
    // The negative position is sent to the host unconverted, because showAds converts coordinates
    // from 0 upwards only.
    ZKUtils::showAds("", '5', -2, -1, 0, 0, 0, eng::Size(0, 0));
    postBanner(1);
    s_bannerShown = true;
}

void JNICommon::hideBanner() {
    if (!s_bannerShown) return;
    ZKUtils::hideAds();
    postBanner(2);
    s_bannerShown = false;
}

bool JNICommon::isBannerShown() { return s_bannerShown; }

bool JNICommon::bannerOffsetFor(eng::Object* notice, float& offset) {
    auto* value = dynamic_cast<eng::Value*>(notice);
    if (!value || value->kind() != eng::Value::Kind::Integer) return false;
    const int64_t state = value->asInt64();
    if (state == 1) {
        offset = getBannerHeight();
        return true;
    }
    if (state == 2) {
        offset = 0;
        return true;
    }
    return false;
}

float JNICommon::getBannerHeight() {
    float h = ZKUtils::getAdsSize('5').height;
    eng::log::print("getAdomHeight old admobHeight = %f", static_cast<double>(h));
    const eng::View& view = eng::Director::instance().view();
    float sy = view.scaleY();
    // Half the height by which the scaled view exceeds the frame, in design units; negative when
    // the frame is taller. With a visible height of 320, scale 2 and frame height 680 it is (640 -
    // 680) / 2 / 2 = -10, so a banner of 50 counts as 40. With frame height 600 it is +10 and the
    // 50 stays.
    float offset = sy != 0 ? (view.visibleSize().height * sy - view.frameSize().height) / 2 / sy : 0;
    float result = offset < 0 ? h + offset : h;
    // Never off the screen, whatever the view's numbers are.
    if (!std::isfinite(result)) return 0;
    return std::min(std::max(result, 0.0f), std::max(view.visibleSize().height, 0.0f));
}

// This only sends the request; the game quits when the host calls back with action 16, in
// ZKUtils::onHostCallback.
void JNICommon::exitAppConfirm() { ZKUtils::callaction_void(16, ""); }

bool JNICommon::captureToFile(eng::Node* node, const std::string& path) {
    if (!node) return false;
    eng::Rect box = node->bounds();
    int w = static_cast<int>(box.size.width), h = static_cast<int>(box.size.height);
    if (w <= 0 || h <= 0) return false;
    eng::RenderTexture* rt = eng::RenderTexture::create(w, h);
    if (!rt) return false;
    // Drawn at the texture's centre, then put back.
    eng::Vec2 pos = node->position();
    eng::Vec2 anchorOffset(node->anchor().x * box.size.width, node->anchor().y * box.size.height);
    rt->beginCleared(0, 0, 0, 0);
    // The two centre terms cancel and leave the anchor offset: a 200x100 node anchored at (0.5,
    // 0.5) is placed at (100, 50), so its box starts at the texture's origin.
    node->setPosition(eng::Vec2(w / 2.0f, h / 2.0f) + anchorOffset - eng::Vec2(w * 0.5f, h * 0.5f));
    node->visit(eng::Affine::identity());
    rt->end();
    // Restored before saving, so a failed save still leaves the node where it was.
    node->setPosition(pos);
    bool jpeg = endsWith(path, ".jpg") || endsWith(path, ".jpeg");
    return rt->save(path, jpeg ? eng::ImageFormat::JPEG : eng::ImageFormat::PNG);
}

void JNICommon::shareByActivityView(eng::Sprite* sprite) {
    std::string path = captureForHost(sprite);
    if (path.empty()) return;
    ZKUtils::facebookUploadPhoto(path.c_str(), nullptr, nullptr);
}

void JNICommon::showCamera(eng::Sprite* sprite) {
    std::string path = captureForHost(sprite);
    if (path.empty()) return;
    ZKUtils::showARCamera(0, path.c_str(), true, false, false, true, CameraCallBackObject::shared(),
                          &CameraCallBackObject::sendCameraResult, true, nullptr);
}

void JNICommon::saveToAppSucess() { ZKUtils::showMessage("图片已经保存到游戏相册!"); }

void JNICommon::resetState() { s_bannerShown = false; }
