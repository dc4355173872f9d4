#pragma once
// The results after the judging contest: the princess's place, decided here
// from her activity scores alone, shown as a small show. She and two rival
// princesses stand on three platforms, trade places twice in curved hops and
// end with the place-1 model on the middle platform, place 2 on the left and
// place 3 on the right; three medals flip in, a "that's you" marker points at
// her medal, and the next button opens the grading over the results' own
// background with 3, 2 or 1 stars for place 1, 2 or 3. The results stay the
// grading's parent until the grading hands over to the hub or the prom ball.
//
// The place: r = the sum of her hairdo, makeup, dress-up and wing design
// scores over the sum of their maxima (spa, face care and nails do not count).
// r >= 0.45 gives place 1, r >= 0.38 place 1 or 2, r >= 0.18 place 2 or 3
// (one random bit), anything less place 3.
//
// Constructed only and handed to the loading curtain, which calls init.
#include "core/Retained.h"
#include "core/Types.h"
#include "panels/MainMenuDelegate.h"
#include "panels/ShareMenuDelegate.h"
#include "scene/Layer.h"

namespace eng {
class Menu;
class Object;
class Sprite;
}  // namespace eng

class EffectMenuItemSprite;
class GradeLayer;
class MainMenu;
class ModelBase;
class PromModel;
class RandomModel;

class ResultLayer : public eng::Layer, public MainMenuDelegate, public ShareMenuDelegate {
public:
    // Platforms, in the order of the starting-order table.
    enum Platform { kMiddle = 0, kLeft = 1, kRight = 2 };
    static constexpr int kPlatformCount = 3;
    // Z-orders on the background.
    static constexpr int kMiddlePlatformZ = 8;
    static constexpr int kLeftPlatformZ = 4;
    static constexpr int kRightPlatformZ = 1;
    static constexpr int kModelAbovePlatform = 10;
    static constexpr int kYouTipZ = 26;
    static constexpr int kOverEffectZ = 566;
    // Z-orders in the layer.
    static constexpr int kGradeZ = 555;
    static constexpr int kNextMenuZ = 660;
    static constexpr int kMainMenuZ = 666;
    static constexpr int kShareMenuZ = 888;
    // Timings (seconds).
    static constexpr double kHopWait = 0.5;
    static constexpr double kHopTime = 0.6;
    static constexpr double kMedalWait = 0.4;
    static constexpr double kFirstZChange = 0.98;
    static constexpr double kSecondZChange = 1.1;
    static constexpr double kMedalFlip = 0.4;
    static constexpr double kOverEffectWait = 0.3;
    static constexpr double kNextFade = 0.5;
    static constexpr double kGradeDelay = 0.02;
    static constexpr double kButtonInterval = 0.4;

    // The place for a sum of counted scores S out of their maxima M, with the
    // random bit used between neighbours (0 or 1).
    static int placeFor(long long score, long long max, unsigned bit);
    // The princess's place from the data centre's scores (draws the bit).
    static int computePlace();
    // Stars of the grading for a place: 3, 2, 1.
    static int starsFor(int place) { return place <= 1 ? 3 : place == 2 ? 2 : 1; }

    ResultLayer();
    ~ResultLayer() override;
    bool init() override;

    void createModel();
    void lvlShowAction();
    void showYouTip();
    void overEffect();
    void enableNsButton();
    void playActionSound();
    void changeToZ1(eng::Node* model);
    void changeToZ2(eng::Node* model);
    void changeToZ3(eng::Node* model);
    void openGrade(eng::Node* button = nullptr);
    void createGrade(float dt = 0);

    void callBackForCamera() override;
    void callBackForClose() override;
    // The results have no way home of their own.
    void callBackForHome() override {}
    void admobNotification(eng::Object* object);

    // --- read-only views for tests ----------------------------------------------------
    int place() const { return place_; }
    eng::Sprite* background() const { return background_; }
    eng::Sprite* platform(int which) const;
    PromModel* princess() const { return princess_; }
    // Rival A has the higher step level (the first made on a tie).
    RandomModel* rivalA() const { return rivalA_; }
    RandomModel* rivalB() const { return rivalB_; }
    // The model that started on a platform.
    ModelBase* startedOn(int which) const;
    // Medal 1, 2 or 3.
    eng::Sprite* medal(int level) const;
    eng::Sprite* youTip() const { return youTip_; }
    MainMenu* mainMenu() const { return mainMenu_; }
    EffectMenuItemSprite* nextButton() const { return nextBtn_; }
    bool isBusy() const { return busy_; }
    // The grading once opened (kept until the results go, also after it has closed).
    GradeLayer* grade() const { return grade_.get(); }

    const char* typeName() const override { return "ResultLayer"; }

private:
    eng::Vec2 nextButtonPlace(float banner) const;
    eng::Vec2 onBackground(eng::Vec2 world) const;
    void reorderTo(eng::Node* model, int platform);

    eng::Sprite* background_ = nullptr;  // child, z 0
    eng::Sprite* platforms_[kPlatformCount] = {};
    ModelBase* started_[kPlatformCount] = {};
    PromModel* princess_ = nullptr;
    RandomModel* rivalA_ = nullptr;
    RandomModel* rivalB_ = nullptr;
    eng::Sprite* medals_[kPlatformCount] = {};
    eng::Sprite* youTip_ = nullptr;
    MainMenu* mainMenu_ = nullptr;       // child, z 666
    eng::Menu* nextMenu_ = nullptr;      // child, z 660
    EffectMenuItemSprite* nextBtn_ = nullptr;
    eng::Retained<GradeLayer> grade_;    // child, z 555, once opened
    int place_ = 3;
    bool busy_ = false;
    bool observing_ = false;
};
