/*
 * Supplies the notice texts and the sizing shared by the screens that show them. showChenMinTip
 * puts the pieces together: it scales the font to the design height, places the label by the
 * visible area, shrinks it if it is too wide and adds it to the node.
 */
#include "app/Notices.h"

#include "core/Director.h"
#include "core/Log.h"
#include "scene/TextLabel.h"

namespace {
constexpr const char* kTag = "Notices";
constexpr const char* kFont = "Helvetica";
}  // namespace

float noticeFontSize(float sizeAtReference) {
    return sizeAtReference * (eng::Director::instance().designSize().height / kNoticeReferenceHeight);
}

void fitNoticeToVisibleWidth(eng::TextLabel* label) {
    if (!label) return;
    constexpr float kMargin = 8;
    // The margin is kept on both sides: a visible width of 648 leaves 632, so a label 790 units
    // wide gets scale 0.8.
    const float room = eng::Director::instance().visibleSize().width - 2 * kMargin;
    const float width = label->contentSize().width;
    // The second test keeps a zero width out of the division.
    label->setScale(width > room && width > 0 ? room / width : 1.0f);
}

const std::string& fullHealthNoticeText() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::string text =
        "健康游戏忠告\n"
        "抵制不良游戏 拒绝盗版游戏 注意自我保护 谨防受骗上当\n"
        "适度游戏益脑 沉迷游戏伤身 合理安排时间 享受健康生活\n"
        " \n"
        "著作权人：星冠互动娱乐有限公司\n"
        "网络文化经营许可证：文网文〔2026〕0168-012号";
    return text;
}

const std::string& chenMinTipText() {
    static const std::string text =
        "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
        "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。";
    return text;
}

eng::TextLabel* showChenMinTip(eng::Node* node) {
    if (!node) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "showChenMinTip: no node to put the tip on");
        return nullptr;
    }
    eng::TextLabel* tip = eng::TextLabel::create(chenMinTipText(), kFont, noticeFontSize(10));
    if (!tip) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "showChenMinTip: the tip label could not be made");
        return nullptr;
    }
    const eng::Director& d = eng::Director::instance();
    const eng::Vec2 origin = d.visibleOrigin();
    const eng::Size visible = d.visibleSize();
    tip->setColor(eng::Color3B(0, 0, 0));
    tip->setPosition(origin.x + visible.width / 2, origin.y + 100);
    fitNoticeToVisibleWidth(tip);
    node->addChild(tip, kNoticeZOrder);
    return tip;
}
