/*
 * Runs a one-layer test scene: moving pictures and a grid of nine buttons that send numbered
 * actions to the host bridge. A touch is matched to a button on the way down, and press sends the
 * action only if the finger lifts on that same button. Some answers are returned at once as
 * strings; others arrive through the bridge receiver in onHostCallback, and the outcome is mostly
 * shown in the status label. onLaunch must set the design resolution before it makes the layer,
 * whose layout reads the visible area.
 */
#include "desktop/StandInApp.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "audio/Audio.h"
#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "platform/HostBridge.h"
#include "render/GeneratedArt.h"
#include "render/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextLabel.h"

namespace host {
namespace {

using eng::Vec2;

// The banner's request as the game's banner hook sends it.
const char* const kBannerArgument = "5,-2,-1,0,0,,0,0";
// onHostCallback sorts answers by action, except for tag 15, which it handles first. A tag sent
// with a request must therefore not be 15.
const int kAskTag = 7;
const int kCameraTag = 0;

// The node pointers kept here are to the layer's own children. `buttons_` is filled once in init,
// so an index into it stays valid afterwards.
class StandInLayer : public eng::Layer {
public:
    static StandInLayer* make() { return eng::createObject<StandInLayer>(); }

    bool init() override {
        if (!Layer::init()) return false;
        // Heights near the edges are measured from the visible area, while x is centred on 384,
        // half the design width of 768.
        Vec2 o = eng::Director::instance().visibleOrigin();
        eng::Size vs = eng::Director::instance().visibleSize();

        eng::Sprite* bg = eng::Sprite::createWithTexture(
            eng::art::card(768, 1152, {255, 236, 244}, {214, 196, 240}, "standin:bg"));
        bg->setPosition(384, 576);
        addChild(bg, -10);

        // A ring of bubbles turning around the middle.
        eng::Node* ring = eng::Node::create();
        ring->setPosition(384, o.y + vs.height * 0.64f);
        addChild(ring);
        const eng::Color3B colours[] = {{244, 143, 177}, {206, 147, 216}, {165, 230, 200}, {255, 213, 79}};
        // Twelve bubbles stand 30 degrees apart, and the four colours repeat three times. The
        // colour index is part of the art name, so discs of different colours never share a name.
        // Bubble 3 sits at 90 degrees, that is (0, 110), in the fourth colour.
        for (int i = 0; i < 12; ++i) {
            float a = float(i) / 12 * 6.2831853f;
            eng::Sprite* s = eng::Sprite::createWithTexture(
                eng::art::disc(44, colours[i % 4], ("standin:disc" + std::to_string(i % 4)).c_str()));
            // Relative to the ring, so turning the ring alone carries the bubbles round.
            s->setPosition(110 * std::cos(a), 110 * std::sin(a));
            // Each pulse ends at the scale it started from, so the repeat has no jump.
            s->run(eng::act::forever(eng::act::sequence({eng::act::scaleTo(0.5, 1.3f), eng::act::scaleTo(0.5, 1.0f)})));
            ring->addChild(s);
        }
        ring->run(eng::act::forever(eng::act::rotateBy(4.0, 360)));

        // Hopping hearts along the bottom.
        for (int i = 0; i < 5; ++i) {
            eng::Sprite* h = eng::Sprite::createWithTexture(eng::art::disc(48, {233, 30, 99}, "standin:hop"));
            h->setPosition(144 + 120 * i, o.y + 70);
            // The two delays add up to 0.5 s for every heart, so each cycle lasts 1.1 s and the
            // 0.1 s stagger between neighbours never drifts. The last heart waits 0.4 s, hops for
            // 0.6 s and waits 0.1 s.
            h->run(eng::act::forever(eng::act::sequence(
                {eng::act::delay(0.1 * i), eng::act::jumpBy(0.6, {0, 0}, 50, 1), eng::act::delay(0.5 - 0.1 * i)})));
            addChild(h);
        }

        title_ = place(label("Desktop host: stand-in screen", 30, eng::Size(700, 0), {120, 40, 110}),
                       Vec2(384, o.y + vs.height - 110), 10);
        std::string facts = std::string("Tap a button. Esc or Backspace is Back. (") +
                            (eng::Application::currentLanguage() == eng::Language::Chinese ? "zh" : "en") + ", " +
                            std::to_string(int(eng::Device::dpi())) + " dpi)";
        status_ = place(label(facts, 22, eng::Size(700, 0), {60, 60, 60}),
                        Vec2(384, o.y + vs.height - 165), 10);

        const char* names[] = {"Banner", "Advert", "Message", "Ask", "Share", "Album", "Camera", "Facts", "Exit"};
        // Three columns across the visible width, whatever the frame's shape.
        const float column = vs.width / 3;
        // Taking 12 off each side leaves a gap of 24 between neighbours. A visible width of 768
        // gives columns of 256 and a half width of 116.
        halfWidth_ = column / 2 - 12;
        for (int i = 0; i < 9; ++i) {
            Button b;
            b.name = names[i];
            // The remainder picks the column and the whole-number division the row. With a width
            // of 768, button 5 (Share is 4, Album is 5) lands in column 2, row 1, at (640, 410).
            b.centre = Vec2(384 + column * float(i % 3 - 1), 500 - 90 * float(i / 3));
            b.box = eng::ColorLayer::create(eng::Color4B(255, 255, 255, 215), 2 * halfWidth_, 70);
            // The box is placed by its lower left corner, the label by its centre.
            b.box->setPosition(b.centre.x - halfWidth_, b.centre.y - 35);
            addChild(b.box, 5);
            place(label(b.name, 26, eng::Size(), {150, 50, 120}), b.centre, 6);
            buttons_.push_back(b);
        }

        trail_ = eng::Sprite::createWithTexture(eng::art::disc(64, {255, 255, 255}, "standin:finger"));
        trail_->setOpacity(0);
        addChild(trail_, 20);

        setTouchOptions(15, true);
        setTouchActive(true);
        setBackActive(true);

        // The receiver holds a bare `this`, so it must not outlive the layer; onExit takes it
        // away.
        game::bridge::setReceiver([this](int tag, const std::string& value, int action) {
            onHostCallback(tag, value, action);
        });
        return true;
    }

    void onExit() override {
        game::bridge::setReceiver(nullptr);
        Layer::onExit();
    }

    // A touch on a button dims its box and hides the trail; one elsewhere shows the trail. Both
    // return true, as the trail needs the moves that follow.
    bool onTouchDown(eng::Touch* t) override {
        pressed_ = hit(t->location());
        if (pressed_ >= 0) buttons_[size_t(pressed_)].box->setOpacity(150);
        trail_->setPosition(t->location());
        trail_->setOpacity(pressed_ < 0 ? 160 : 0);
        return true;
    }
    void onTouchMove(eng::Touch* t) override {
        if (pressed_ < 0) trail_->setPosition(t->location());
    }
    void onTouchUp(eng::Touch* t) override {
        // release sets `pressed_` back to -1, so the index is saved first. Sliding from one button
        // to another and lifting there sends nothing.
        int was = pressed_;
        release();
        if (was >= 0 && hit(t->location()) == was) press(buttons_[size_t(was)].name);
    }
    void onTouchCancel(eng::Touch*) override { release(); }

    // Only asks. The loop ends when the answer comes back to onHostCallback with action 16.
    void onBackKey() override {
        setStatus("Back: asking the shell to confirm leaving (action 16)");
        game::bridge::host().actionVoid(16, "");
    }

    const char* typeName() const override { return "StandInLayer"; }

private:
    struct Button {
        std::string name;
        Vec2 centre;
        eng::ColorLayer* box = nullptr;
    };

    // Never null: a label that cannot be made is an empty node's stand-in with no text.
    static eng::TextLabel* label(const std::string& text, float size, eng::Size dims, eng::Color3B c) {
        // Tries the text, then an empty string. The result may still be null, which place passes
        // on and setStatus checks for.
        eng::TextLabel* l = eng::TextLabel::create(text, "Helvetica", size, dims);
        if (!l) l = eng::TextLabel::create("", "Helvetica", size, dims);
        if (l) l->setColor(c);
        return l;
    }

    eng::TextLabel* place(eng::TextLabel* l, Vec2 p, int z) {
        if (!l) return nullptr;
        l->setPosition(p);
        addChild(l, z);
        return l;
    }

    void setStatus(const std::string& text) {
        // The text goes in through "%s", so a percent sign in a host answer is not read as a
        // format.
        eng::log::tagged(eng::log::Level::Info, "StandIn", "%s", text.c_str());
        if (status_) status_->setString(text);
    }

    // Tests the same rectangle that init drew, edges included: half the width each way and 35 up
    // and down. Returns -1 when no button is hit.
    int hit(Vec2 p) const {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const Button& b = buttons_[i];
            if (std::fabs(p.x - b.centre.x) <= halfWidth_ && std::fabs(p.y - b.centre.y) <= 35) return int(i);
        }
        return -1;
    }

    void release() {
        // Must match the alpha the boxes are created with in init. Calling release with nothing
        // pressed only hides the trail.
        if (pressed_ >= 0) buttons_[size_t(pressed_)].box->setOpacity(215);
        pressed_ = -1;
        trail_->setOpacity(0);
    }

    // Draws the running scene into a picture at the design size and saves it.
    bool capture(const std::string& path) {
        eng::Scene* scene = eng::Director::instance().currentScene();
        eng::RenderTexture* rt = eng::RenderTexture::create(768, 1152);
        // An empty path counts as failure, so callers can pass on a host answer without testing it
        // first.
        if (!scene || !rt || path.empty()) return false;
        rt->beginCleared(0, 0, 0, 1);
        // Starts from the identity transform, so scene coordinates map directly onto the picture.
        scene->visit(eng::Affine());
        rt->end();
        return rt->save(path);
    }

    // Chooses by the button's caption, so these strings must stay equal to the names in init. An
    // unknown name does nothing.
    void press(const std::string& name) {
        game::HostBridge& h = game::bridge::host();
        if (name == "Banner") {
            // This flag records only what was last asked for; it is not read back from the shell.
            bannerShown_ = !bannerShown_;
            if (bannerShown_) h.actionVoid(12, kBannerArgument);
            else h.actionVoid(13, "");
            setStatus(bannerShown_ ? "Banner requested (action 12)" : "Banner hidden (action 13)");
        } else if (name == "Advert") {
            h.actionVoid(31, "0");
            setStatus("Full-screen advert requested (action 31)");
        } else if (name == "Message") {
            h.actionVoidCallback(7, -1, "图片已经保存到游戏相册!");
            setStatus("Toast requested (action 7)");
        } else if (name == "Ask") {
            h.actionVoidCallback(3, kAskTag, "Do you like the demo?");
            setStatus("Question asked (action 3, tag 7)");
        } else if (name == "Share") {
            std::string path = h.shotTempPath();
            // The picture must be on disk before the action that names it is sent.
            if (capture(path)) {
                h.actionVoid(8, "|" + path + "|");
                setStatus("Picture shared (action 8)");
            } else {
                setStatus("Share: no temporary picture path");
            }
        } else if (name == "Album") {
            std::string folder = h.actionString(5, "demo_");
            std::tm t = eng::clock::localTime();
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &t);
            std::string path = folder + "/demo_" + stamp + ".png";
            // The folder itself is tested, because `path` is never empty here: with no folder it
            // would begin at the root.
            if (!folder.empty() && capture(path)) {
                h.actionVoid(17, path);
                h.actionVoid(34, "");
                setStatus("Saved to the album (actions 5, 17, 34)");
            } else {
                setStatus("Album: no folder answered");
            }
        } else if (name == "Camera") {
            std::string path = h.shotTempPath();
            capture(path);
            // The answer arrives later as action 30, with the picture's path as its value, and
            // ends in showPhoto.
            h.actionVoidCallback(30, kCameraTag, path + "|1|0|0|1|1|");
            setStatus("Camera opened (action 30)");
        } else if (name == "Facts") {
            const int queries[] = {32, 33, 36, 64, 78, 79, 126, 136};
            std::string s;
            // These answers come back as return values, so the whole line is built here without a
            // callback.
            for (int a : queries) s += std::to_string(a) + ":" + h.actionString(a, "") + "  ";
            s += "banner " + h.actionString(102, "5");
            setStatus(s);
        } else if (name == "Exit") {
            h.actionVoid(16, "");
            setStatus("Exit confirmation requested (action 16)");
        }
    }

    void onHostCallback(int tag, const std::string& value, int action) {
        eng::log::tagged(eng::log::Level::Info, "StandIn", "host callback tag %d value \"%s\" action %d", tag,
                         value.c_str(), action);
        if (tag == 15) {
            eng::TextureCache::instance().dropUnused();
            return;
        }
        switch (action) {
            case 16: eng::Director::instance().quit(); break;
            // Only "1" means yes; any other value, the empty one included, shows as No.
            case 3: setStatus(std::string("Answer: ") + (value == "1" ? "Yes" : "No")); break;
            case 30: showPhoto(value); break;
            default: setStatus("Host callback for action " + std::to_string(action)); break;
        }
    }

    void showPhoto(const std::string& path) {
        // Textures are cached by path. Without this, a new picture written under an old file name
        // would show the earlier one.
        eng::TextureCache::instance().remove(path);
        eng::Sprite* s = eng::Sprite::create(path);
        // Returning here leaves the previous photo in place, as it is removed only once its
        // successor has loaded.
        if (!s) {
            setStatus("Camera: unreadable picture");
            return;
        }
        if (photo_) photo_->removeFromParent();
        photo_ = s;
        float w = s->contentSize().width;
        // Scales to 200 units wide with the aspect kept: a 400-wide picture gets 0.5. A width of
        // zero falls back to 1 rather than dividing by it.
        s->setScale(w > 0 ? 200 / w : 1);
        Vec2 o = eng::Director::instance().visibleOrigin();
        eng::Size vs = eng::Director::instance().visibleSize();
        s->setPosition(o.x + vs.width - 130, o.y + vs.height - 420);
        addChild(s, 15);
        setStatus("Camera picture received");
    }

    std::vector<Button> buttons_;
    eng::TextLabel* title_ = nullptr;
    eng::TextLabel* status_ = nullptr;
    eng::Sprite* trail_ = nullptr;
    eng::Sprite* photo_ = nullptr;
    // Index into `buttons_`, or -1 while no button is held.
    int pressed_ = -1;
    float halfWidth_ = 110;
    bool bannerShown_ = false;
};

}  // namespace

bool StandInApp::onLaunch() {
    eng::Director& d = eng::Director::instance();
    // Comes before the layer is made, since init lays out its nodes from the visible area this
    // call determines.
    d.view().setDesignResolution(768, 1152, eng::View::Policy::NoBorder);
    d.setShowStats(false);
    d.setFrameInterval(1.0 / 60);
    eng::Scene* scene = eng::Scene::create();
    StandInLayer* layer = StandInLayer::make();
    // False makes main log the failure and leave with code 1.
    if (!layer) return false;
    scene->addChild(layer);
    d.startWith(scene);
    // Tell the shell which interface this library speaks, as the game does at launch.
    game::bridge::host().actionString(136, "2");
    return true;
}

// Stops the loop before pausing sound; onEnterForeground undoes the same three steps, so a change
// to one needs its match in the other.
void StandInApp::onEnterBackground() {
    eng::Director::instance().stopLoop();
    eng::Effects::pauseAll();
    eng::Music::pause();
}

void StandInApp::onEnterForeground() {
    eng::Director::instance().startLoop();
    eng::Effects::resumeAll();
    eng::Music::resume();
}

}  // namespace host
