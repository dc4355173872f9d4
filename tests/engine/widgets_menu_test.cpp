// Menus: which item a touch claims, press / unpress / activate order, items
// that become unusable while pressed, priorities, images and forwarded opacity.
#include "TestNodes.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "widgets_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// A sprite item that writes its hooks and its callback into a journal.
class LogItem : public SpriteItem {
public:
    // The item is handed back autoreleased, so a caller has to give it a parent or retain it
    // before the pool drains. The journal is held as a raw pointer, both in the item and in its
    // callback, and must outlive them.
    static LogItem* make(const std::string& name, Journal* j, Size size = Size(100, 100)) {
        auto* item = new LogItem();
        item->name_ = name;
        item->journal_ = j;
        // A bare node with only a content size is enough: the item takes its size from the normal
        // image, and that size decides which touches hit it.
        Node* img = Node::create();
        img->setContentSize(size);
        item->init(img, nullptr, nullptr, [j, name](MenuItem*) { j->push_back(name + ":cb"); });
        item->autorelease();
        return item;
    }
    void press() override {
        journal_->push_back(name_ + ":press");
        SpriteItem::press();
    }
    void unpress() override {
        journal_->push_back(name_ + ":unpress");
        SpriteItem::unpress();
    }
    // The entry is written before the base call, which runs the callback, so "A:activate" comes
    // ahead of "A:cb". Nothing touches the item's members afterwards, because a callback may have
    // removed the item's whole screen.
    void activate() override {
        journal_->push_back(name_ + ":activate");
        SpriteItem::activate();
    }

private:
    std::string name_;
    Journal* journal_ = nullptr;
};

// The journal is shared by both items and every LogLayer, so one string shows the order of events
// across them. The raw pointers own nothing: the menu holds its items, and the scene holds the
// menu once it is added. Some tests call SetUp() again to get fresh ones.
struct MenuTest : WidgetTest {
    Journal j;
    Menu* menu = nullptr;
    LogItem* a = nullptr;
    LogItem* b = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        menu = Menu::create();
        a = LogItem::make("A", &j);
        a->setPosition(200, 200);  // covers 150…250 on both axes
        b = LogItem::make("B", &j);
        b->setPosition(320, 200);  // 270…370 × 150…250
        menu->addChild(a);
        menu->addChild(b);
    }
    void TearDown() override {
        // Layers log their destruction into the journal: end the scene first.
        WidgetTest::TearDown();
    }
    // A catch-all that claims every touch. Lower priority numbers are asked first, so at 15 it
    // only sees what a menu at the default -128 has declined.
    LogLayer* screen(int priority = 15) {
        LogLayer* s = LogLayer::make("S", &j);
        s->setTouchOptions(priority, true);
        s->setTouchActive(true);
        s->claim = [](Touch*) { return true; };
        return s;
    }
    // Each event is followed by one step, so its journal entries are there when take() reads them.
    // A tap therefore spans two frames.
    void down(Vec2 p) { h().touchDown(p); h().step(); }
    void move(Vec2 p) { h().touchMove(p); h().step(); }
    void up(Vec2 p) { h().touchUp(p); h().step(); }
    void tap(Vec2 p) { down(p); up(p); }
    // Reading also clears, so each expectation covers just the entries since the previous take();
    // an empty string means no hook ran.
    std::string take() {
        std::string s = join(j);
        j.clear();
        return s;
    }
};

}  // namespace

TEST_F(MenuTest, PressFollowsTheFingerAndActivatesOnEndInside) {
    scene()->addChild(menu);
    down({200, 200});
    EXPECT_EQ(take(), "A:press");
    EXPECT_EQ(menu->pressedItem(), a);
    EXPECT_TRUE(a->isPressed());
    move({320, 210});
    EXPECT_EQ(take(), "A:unpress B:press");
    // Leaving every item does not end the touch: the menu keeps tracking it with no pressed item,
    // which is why sliding back onto A below presses it again.
    move({500, 500});
    EXPECT_EQ(take(), "B:unpress");
    EXPECT_EQ(menu->pressedItem(), nullptr);
    move({210, 210});
    EXPECT_EQ(take(), "A:press");
    // The item is unpressed before it is activated, so a callback already finds it in its normal
    // state.
    up({210, 210});
    EXPECT_EQ(take(), "A:unpress A:activate A:cb");
    EXPECT_FALSE(a->isPressed());

    // Ending outside every item: no activation.
    down({200, 200});
    move({600, 600});
    up({600, 600});
    EXPECT_EQ(take(), "A:press A:unpress");
    // A cancel only unpresses.
    down({200, 200});
    h().touchCancel({200, 200});
    h().step();
    EXPECT_EQ(take(), "A:press A:unpress");
    // A touch beside every item is not claimed.
    tap({600, 600});
    EXPECT_EQ(take(), "");
}

TEST_F(MenuTest, DialogMenuBeforeTheDialogsCatchAll) {
    scene()->addChild(screen());
    LogLayer* dialog = LogLayer::make("P", &j);
    dialog->setTouchOptions(-138, true);
    dialog->setTouchActive(true);
    dialog->claim = [](Touch*) { return true; };
    // Menu and dialog share -138, so the number alone does not decide. The menu, a child of the
    // dialog, must still be asked first, or the dialog would claim the tap on A.
    menu->setPriority(-138);
    dialog->addChild(menu);
    scene()->addChild(dialog);
    j.clear();
    tap({200, 200});
    EXPECT_EQ(take(), "A:press A:unpress A:activate A:cb");
    // (400, 600) lies outside both items, so the menu declines and the dialog claims; no "S" entry
    // appears because the touch never gets down to the screen at 15.
    tap({400, 600});
    EXPECT_EQ(take(), "P:down+ P:up");
}

TEST_F(MenuTest, WhichItemsAreHit) {
    struct Case {
        const char* name;
        std::function<void(MenuTest&)> setup;
        Vec2 at;
        bool claimed;
    };
    // Edges count as inside: (150, 250) is a corner of A. At half size A covers 175…225 around its
    // centre, so 223 hits and 228 misses.
    const Case cases[] = {
        {"plain item", [](MenuTest&) {}, {200, 200}, true},
        {"edge of the item", [](MenuTest&) {}, {150, 250}, true},
        {"hidden item", [](MenuTest& t) { t.a->setVisible(false); }, {200, 200}, false},
        {"disabled item", [](MenuTest& t) { t.a->setEnabled(false); }, {200, 200}, false},
        {"disabled menu", [](MenuTest& t) { t.menu->setEnabled(false); }, {200, 200}, false},
        {"hidden menu", [](MenuTest& t) { t.menu->setVisible(false); }, {200, 200}, false},
        {"hidden ancestor", [](MenuTest& t) { t.menu->parent()->setVisible(false); }, {200, 200}, false},
        {"half size, inside", [](MenuTest& t) { t.a->setScale(0.5f); }, {223, 223}, true},
        {"half size, just outside", [](MenuTest& t) { t.a->setScale(0.5f); }, {228, 200}, false},
        {"zero size", [](MenuTest& t) { t.a->setImage(SpriteItem::State::Normal, Node::create()); },
         {200, 200}, false},
        {"zero size at its origin", [](MenuTest& t) {
             // The empty node shrinks the item to 0 × 0, and the anchor puts its origin exactly on
             // the touched point. With inclusive edges alone that point would count as a hit, so
             // an empty item has to be refused separately.
             t.a->setImage(SpriteItem::State::Normal, Node::create());
             t.a->setAnchor(Vec2(0, 0));
         }, {200, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        SetUp();  // fresh menu and items (the harness keeps running)
        scene()->addChild(screen());
        // The extra parent lets the "hidden ancestor" case hide the menu's branch while the
        // screen, a sibling, still receives the touch.
        Node* holder = Node::create();
        holder->addChild(menu);
        scene()->addChild(holder);
        // Runs after the menu is attached, since one case reaches for menu->parent().
        c.setup(*this);
        // Drops entries from the previous round's screen going away and from building this one.
        j.clear();
        tap(c.at);
        if (c.claimed) EXPECT_EQ(take(), "A:press A:unpress A:activate A:cb");
        else EXPECT_EQ(take(), "S:down+ S:up");  // falls through to the screen
    }
}

TEST_F(MenuTest, CallbackRemovingTheWholeScreenIsSafe) {
    LogLayer* s = screen();
    s->addChild(menu);
    scene()->addChild(s);
    // Replaces the callback set in make(), so "close" appears where "A:cb" would.
    a->setCallback([&](MenuItem*) {
        j.push_back("close");
        s->removeFromParent();
    });
    h().step();  // drain the creation pool: removal destroys the screen
    j.clear();
    tap({200, 200});
    const std::string got = take();
    // Only the start is compared, since destruction entries follow it; "~S" is then looked for on
    // its own.
    EXPECT_EQ(got.substr(0, std::string("A:press A:unpress A:activate close").size()),
              "A:press A:unpress A:activate close");
    EXPECT_NE(got.find("~S"), std::string::npos);
    // The menu and its items went with the screen, so from here on the test uses just coordinates
    // and the journal, not the fixture's pointers.
    h().step(3);
    tap({200, 200});
    EXPECT_EQ(take(), "");
}

TEST_F(MenuTest, PressedItemThatBecomesUnusable) {
    struct Case {
        const char* name;
        std::function<void(MenuTest&)> spoil;
    };
    const Case cases[] = {
        {"menu removed", [](MenuTest& t) { t.menu->removeFromParent(); }},
        {"item disabled", [](MenuTest& t) { t.a->setEnabled(false); }},
        {"item hidden", [](MenuTest& t) { t.a->setVisible(false); }},
        {"item removed", [](MenuTest& t) { t.a->removeFromParent(); }},
        {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        SetUp();
        // Two cases remove the menu or the item from its parent. The extra references keep both
        // alive for the checks below and are given back at the end of the round.
        menu->retain();
        a->retain();
        scene()->addChild(menu);
        down({200, 200});
        EXPECT_EQ(take(), "A:press");
        // No step runs between this and take(), so the unpress has to happen inside the spoiling
        // call itself.
        c.spoil(*this);
        EXPECT_EQ(take(), "A:unpress");  // at once, exactly once
        // The touch is dropped: sliding onto B and lifting does nothing.
        move({320, 200});
        up({320, 200});
        EXPECT_EQ(take(), "");
        EXPECT_FALSE(menu->isTracking());
        a->release();
        menu->release();
    }
}

TEST_F(MenuTest, PriorityBeforeAndAfterEntering) {
    LogLayer* l = screen(-130);
    // The journal label follows the name, so this layer logs as "L" rather than "S".
    l->setName("L");
    scene()->addChild(menu);
    scene()->addChild(l);
    j.clear();
    tap({200, 200});
    EXPECT_EQ(take(), "L:down+ L:up");  // -130 beats the default -128
    // Changed while the menu is already in the scene: the new order must apply to the very next
    // touch.
    menu->setPriority(-140);
    EXPECT_EQ(menu->priority(), -140);
    tap({200, 200});
    EXPECT_EQ(take(), "A:press A:unpress A:activate A:cb");

    Menu* early = Menu::create();
    EXPECT_EQ(early->priority(), Menu::kDefaultPriority);
    LogItem* c = LogItem::make("C", &j);
    c->setPosition(600, 600);
    early->addChild(c);
    // Set before entering, so the value has to survive until the menu is added. L claims
    // everything at -130, so C can respond only if -150 is in force.
    early->setPriority(-150);
    scene()->addChild(early);
    tap({600, 600});
    EXPECT_EQ(take(), "C:press C:unpress C:activate C:cb");
}

TEST_F(MenuTest, SpriteItemImagesAndForwardedOpacity) {
    auto box = [](float w, float hgt) {
        Node* n = Node::create();
        n->setContentSize(Size(w, hgt));
        return n;
    };
    Node* normal = box(80, 40);
    Node* pressed = box(80, 40);
    Node* disabled = box(80, 40);
    Node* grandchild = Node::create();
    normal->addChild(grandchild);
    SpriteItem* item = SpriteItem::create(normal, pressed, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->contentSize(), Size(80, 40));
    EXPECT_EQ(item->anchor(), Vec2(0.5f, 0.5f));
    // Lists the visible images, so a single letter also proves the other two are hidden.
    auto shown = [&] {
        std::string s;
        if (normal->isVisible()) s += "N";
        if (pressed->isVisible()) s += "P";
        if (disabled->isVisible()) s += "D";
        return s;
    };
    EXPECT_EQ(shown(), "N");
    item->press();
    EXPECT_EQ(shown(), "P");
    item->unpress();
    EXPECT_EQ(shown(), "N");
    item->setEnabled(false);
    EXPECT_EQ(shown(), "D");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "N");

    // Colour and opacity reach the images, not their children.
    item->setOpacity(100);
    item->setColor(Color3B(200, 200, 200));
    // The hidden images get the values too, so a later change of state shows the same tint.
    for (Node* n : {normal, pressed, disabled}) {
        EXPECT_EQ(n->opacity(), 100);
        EXPECT_EQ(n->color(), Color3B(200, 200, 200));
    }
    EXPECT_EQ(grandchild->opacity(), 255);
    EXPECT_EQ(grandchild->color(), Color3B::white());
    // A menu passes its opacity on to its items.
    menu->addChild(item);
    // The value is assigned, not multiplied: the item's earlier 100 becomes 30, not 100 × 30 /
    // 255, and goes on to its images.
    menu->setOpacity(30);
    EXPECT_EQ(item->opacity(), 30);
    EXPECT_EQ(normal->opacity(), 30);
    EXPECT_EQ(a->opacity(), 30);

    // Without pressed and disabled images the normal one shows.
    Node* only = box(50, 20);
    SpriteItem* single = SpriteItem::create(only);
    single->press();
    EXPECT_TRUE(only->isVisible());
    single->setEnabled(false);
    EXPECT_TRUE(only->isVisible());

    // The content size follows the normal image; swapping two images with two calls works.
    Node* bigger = box(100, 50);
    item->setImage(SpriteItem::State::Normal, bigger);
    EXPECT_EQ(item->contentSize(), Size(100, 50));
    EXPECT_EQ(normal->parent(), nullptr);
    // Between these two calls one node fills both the normal and the pressed slot. The second call
    // must not detach it when it leaves the pressed slot, and it brings back the node the first
    // call displaced. The size returns to 80 × 40 with the new normal image.
    item->setImage(SpriteItem::State::Normal, pressed);
    item->setImage(SpriteItem::State::Pressed, bigger);
    EXPECT_EQ(item->normalImage(), pressed);
    EXPECT_EQ(item->pressedImage(), bigger);
    EXPECT_EQ(bigger->parent(), item);
    EXPECT_EQ(item->contentSize(), Size(80, 40));
    item->press();
    EXPECT_TRUE(bigger->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    // No normal image: refused.
    logs().clear();
    EXPECT_EQ(SpriteItem::create(nullptr), nullptr);
    EXPECT_EQ(logs().count("SpriteItem"), 1u);
}
