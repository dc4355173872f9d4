/*
 * Turns the shell's current state into a small tree of boxes and labels, and visits that tree to
 * draw it. root() compares the shell's revision and the view's horizontal scale with those of the
 * last build and rebuilds the whole tree when either differs; draw() goes through root(), so it
 * picks up changes too. A rebuild adds nodes from back to front: banner, modals, toast. Rectangles
 * arrive in frame pixels with y down, and Builder flips them into the y-up space of the nodes.
 */
#include "desktop/ShellView.h"

#include <algorithm>

#include "core/Director.h"
#include "desktop/AppShell.h"
#include "scene/ColorLayer.h"
#include "scene/TextLabel.h"

namespace host {
namespace {

// The system style: greys, one blue for buttons, a sans font.
const eng::Color4B kBannerFill(236, 236, 236, 255);
const eng::Color4B kBannerEdge(170, 170, 170, 255);
const eng::Color4B kDim(0, 0, 0, 150);
const eng::Color4B kAdvertFill(48, 48, 54, 255);
const eng::Color4B kPanel(250, 250, 250, 255);
const eng::Color4B kButton(226, 232, 240, 255);
const eng::Color4B kToastFill(50, 50, 50, 230);
const eng::Color3B kDarkText(33, 33, 33);
const eng::Color3B kBlueText(25, 103, 210);
const eng::Color3B kLightText(245, 245, 245);
const char* const kFont = "Helvetica";

class Builder {
public:
    // A scale of zero or less becomes 1, because text() divides by it.
    Builder(eng::Node* root, float frameHeight, float viewScale)
        : root_(root), h_(frameHeight), s_(viewScale > 0 ? viewScale : 1) {}

    // A filled rectangle given in pixels with y down.
    void box(const eng::Rect& r, eng::Color4B c) {
        eng::ColorLayer* l = eng::ColorLayer::create(c, r.size.width, r.size.height);
        if (!l) return;
        // The position is the lower left corner in y-up space, so the height comes off as well: in
        // a frame 1152 high, y 100 with height 50 gives 1002.
        l->setPosition(r.origin.x, h_ - r.origin.y - r.size.height);
        root_->addChild(l);
    }
    // A frame of `edge` pixels around r, drawn as four boxes.
    void outline(const eng::Rect& r, float edge, eng::Color4B c) {
        // The strips lie inside r, so an outline never grows the rectangle it surrounds.
        box(eng::Rect(r.origin.x, r.origin.y, r.size.width, edge), c);
        box(eng::Rect(r.origin.x, r.maxY() - edge, r.size.width, edge), c);
        box(eng::Rect(r.origin.x, r.origin.y, edge, r.size.height), c);
        box(eng::Rect(r.maxX() - edge, r.origin.y, edge, r.size.height), c);
    }
    // Text of `px` pixels, wrapped inside r and centred in it. Labels lay out
    // in design units at the view's scale, so they are sized back here.
    eng::Node* text(const std::string& t, float px, const eng::Rect& r, eng::Color3B c) {
        // Dividing by the scale here and multiplying in setScale() cancel out: 36 px at scale 2 is
        // laid out at 18 units and shown at 36.
        eng::TextLabel* l = eng::TextLabel::create(t, kFont, px / s_, eng::Size(r.size.width / s_, 0),
                                                   eng::TextLabel::HAlign::Center, eng::TextLabel::VAlign::Center);
        if (!l) return nullptr;
        l->setScale(s_);
        l->setColor(c);
        l->setAnchor(0.5f, 0.5f);
        l->setPosition(r.midX(), h_ - r.midY());
        root_->addChild(l);
        return l;
    }

private:
    eng::Node* root_;
    float h_, s_;
};

}  // namespace

eng::Node* ShellView::root() {
    float scale = eng::Director::instance().view().scaleX();
    // The scale counts as a key because label sizes are derived from it. The frame size is not
    // compared, so a resize has to show in the revision or the scale.
    if (!root_ || builtRevision_ != shell_.revision() || builtScale_ != scale) rebuild();
    return root_.get();
}

void ShellView::draw() {
    eng::Node* r = root();
    if (r) r->visit(eng::Affine());
}

void ShellView::rebuild() {
    // The new root replaces the old tree, so a pointer from an earlier root() call must not be
    // kept across a rebuild.
    root_ = eng::Node::create();
    builtRevision_ = shell_.revision();
    builtScale_ = eng::Director::instance().view().scaleX();
    const eng::Size frame = shell_.frameSize();
    const float u = shell_.unit();
    Builder b(root_.get(), frame.height, builtScale_);

    if (shell_.bannerShown()) {
        eng::Rect r = shell_.bannerRect();
        b.box(r, kBannerFill);
        b.outline(r, std::max(1.0f, u), kBannerEdge);
        // The two text areas overlap a little: in a banner 100 high this line is centred at 31 and
        // the size line at 75.
        b.text("advert", 18 * u, eng::Rect(r.origin.x, r.origin.y, r.size.width, r.size.height * 0.62f), kDarkText);
        b.text("banner " + std::to_string(int(r.size.width)) + " x " + std::to_string(int(r.size.height)), 10 * u,
               eng::Rect(r.origin.x, r.origin.y + r.size.height * 0.55f, r.size.width, r.size.height * 0.4f),
               eng::Color3B(110, 110, 110));
    }

    // Later modals paint over earlier ones, so the last in the list is on top.
    for (const AppShell::Modal& m : shell_.modals()) {
        if (m.kind == AppShell::Modal::Kind::Interstitial) {
            eng::Rect all(0, 0, frame.width, frame.height);
            b.box(all, kAdvertFill);
            b.text("Full-screen advert", 26 * u, eng::Rect(0, frame.height * 0.40f, frame.width, 40 * u), kLightText);
            b.text("(the desktop stand-in shows no real adverts)", 12 * u,
                   eng::Rect(0, frame.height * 0.40f + 44 * u, frame.width, 24 * u), eng::Color3B(180, 180, 190));
            eng::Rect c = shell_.closeButtonRect();
            b.box(c, eng::Color4B(235, 235, 235, 255));
            b.text("X", 22 * u, c, kDarkText);
            continue;
        }
        b.box(eng::Rect(0, 0, frame.width, frame.height), kDim);
        eng::Rect d = shell_.dialogRect();
        b.box(d, kPanel);
        b.outline(d, std::max(1.0f, u), eng::Color4B(200, 200, 200, 255));
        // The text area starts 12 units below the panel's top and ends 8 units above the No
        // button, hence the 20 taken off the height.
        eng::Rect textArea(d.origin.x + 16 * u, d.origin.y + 12 * u, d.size.width - 32 * u,
                           shell_.noButtonRect().origin.y - d.origin.y - 20 * u);
        b.text(m.text, 17 * u, textArea, kDarkText);
        eng::Rect no = shell_.noButtonRect(), yes = shell_.yesButtonRect();
        b.box(no, kButton);
        b.box(yes, kButton);
        b.text("No", 16 * u, no, kBlueText);
        b.text("Yes", 16 * u, yes, kBlueText);
    }

    std::string toast = shell_.toast();
    if (!toast.empty()) {
        // The width is capped at 360 units and keeps 12 free on both sides of a narrow frame. At
        // unit 1 in a 768 x 1152 frame the box sits at x 204, y 1048.
        float w = std::min(frame.width - 24 * u, 360 * u), h = 56 * u;
        eng::Rect r((frame.width - w) / 2, frame.height - h - 48 * u, w, h);
        b.box(r, kToastFill);
        b.text(toast, 13 * u, eng::Rect(r.origin.x + 10 * u, r.origin.y, r.size.width - 20 * u, r.size.height),
               kLightText);
    }
}

}  // namespace host
