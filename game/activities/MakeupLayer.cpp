/*
 * Runs the makeup screen: it turns what the tools strip reports (drags, taps, picked variants,
 * brush strokes) into calls on the princess, and credits progress and score for what they change.
 * Two paths lead to her. A ready-made pick is applied and scored at once in detailClick, while a
 * brush pick there just chooses a pen, whose stroke then runs through brushBegan, brushMoved and
 * brushEnd and is credited at its end. The picked tool, variant index and lock flag are kept
 * between the two, so brushEnd scores the last pick. Without a princess the screen still opens and
 * the way on still works.
 */
#include "activities/MakeupLayer.h"

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "panels/MainMenu.h"
#include "panels/PromDetailIcon.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "scene/Emitter.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* const kTag = "MakeupLayer";
const char* const kBackground = "mu_bg.jpg";
const char* const kSpongeParticles = "face_fp.plist";
const char* const kMusic = "BGM:004";
const char* const kWelcome = "Makeup:001";
const char* const kWipeSound = "Common:017";
constexpr float kWelcomeDelay = 1.0f;
constexpr double kPenFade = 0.25;

// What a brush tool paints: its pen type and, for the shaped layers, the shape.
struct BrushOfTool {
    MakeupPenType pen = MakeupPenType_None;
    int shape = -1;
};

// Shaped brushes lie in runs of kShapes nest indexes, so the shape is the distance from the first
// brush of the run. Nest 12 falls in 10 to 14 and gives the eyelash pen with shape 2. A nest index
// that is no brush gives MakeupPenType_None, which detailClick relies on to refuse the pick.
BrushOfTool brushOf(int nest) {
    if (nest == MakeupLayer::kRougeBrush) return {MakeupPenType_Rouge, -1};
    if (nest == MakeupLayer::kLipBrush) return {MakeupPenType_Lip, -1};
    const struct {
        int first;
        MakeupPenType pen;
    } shaped[] = {{MakeupLayer::kEyeShadowBrush0, MakeupPenType_EyeShadow},
                  {MakeupLayer::kEyeLashBrush0, MakeupPenType_EyeLash},
                  {MakeupLayer::kEyeBrowBrush0, MakeupPenType_EyeBrow},
                  {MakeupLayer::kPicBrush0, MakeupPenType_Pic}};
    for (const auto& s : shaped)
        if (nest >= s.first && nest < s.first + MakeupLayer::kShapes) return {s.pen, nest - s.first};
    return {};
}
}  // namespace

MakeupLayer::MakeupLayer() = default;

// Stopping ends the emission; the retained pointer then gives up its own hold when the members are
// destroyed.
MakeupLayer::~MakeupLayer() {
    // The particles live on the sponge, which the strip owns.
    if (spongeParticles_) spongeParticles_->stop();
}

bool MakeupLayer::init() {
    // The base builds the corner menu in this call and hands it to onMainMenuCreated, so the tools
    // strip is made before model_ is set. Handlers therefore have to accept a null model_.
    if (!initWithTotalNums(kTotalSteps)) return false;
    KVAudio::sound.playBackgroundMusic(kMusic);

    background_ = addBackground(kBackground, kTag);

    model_ = MakeupModel::create();
    if (model_) {
        addChild(model_, kModelZ);
        setSecondPhotoSubject(model_);
    } else {
        log::tagged(log::Level::Error, kTag, "the princess cannot be built; the makeup shows its background only");
    }
    addOnce(&MakeupLayer::playSound, kWelcomeDelay);
    return true;
}

void MakeupLayer::onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) {
    toolsPanel_ = addToolsPanel(menu, idx, this, kToolsPanelZ, kTag);
}

void MakeupLayer::playSound(float) { KVAudio::sound.play(kWelcome); }

// --- the sponge ------------------------------------------------------------------------------

void MakeupLayer::turnPage(int, int) {}
void MakeupLayer::toolDragedReset(ToolSprite*) {}
void MakeupLayer::detailDragBegan(ToolSprite*, PromDetailIcon*) {}

// Stops the emitter as well as letting go of it: it was created with removeWhenDone, so it can
// leave the sponge's image by itself after its last particles.
void MakeupLayer::stopSpongeParticles() {
    if (spongeParticles_) spongeParticles_->stop();
    spongeParticles_.reset();
}

void MakeupLayer::toolDragBegan(ToolSprite* tool, Vec2) {
    if (!tool || tool->getNestIdx() != kSponge) return;
    // Ends a trail left from an earlier drag first, since spongeParticles_ can hold just one
    // emitter and the older one could no longer be stopped from here.
    stopSpongeParticles();
    Emitter* particles = Emitter::create(kSpongeParticles);
    if (!particles) {
        log::tagged(log::Level::Warn, kTag, "the sponge's particles \"%s\" cannot be loaded", kSpongeParticles);
        return;
    }
    particles->removeWhenDone(true);
    // The emitter hangs on the dragged image, so it follows the finger without being moved in
    // toolDragMoved. Half the image's bounds puts it at the middle, and z -1 draws it behind the
    // sponge.
    Node* image = tool->dragTraget();
    const Size box = image->bounds().size;
    particles->setPosition(box.width / 2, box.height / 2);
    image->addChild(particles, -1);
    spongeParticles_ = particles;
}

void MakeupLayer::toolDragMoved(ToolSprite* tool, Vec2 previous, Vec2 current) {
    if (!tool || tool->getNestIdx() != kSponge || !model_) return;
    // clearFendi tells whether foundation was really wiped, so dragging the sponge beside her face
    // gives no sound, progress or score.
    if (!model_->clearFendi(previous, current)) return;
    KVAudio::sound.play(kWipeSound);
    addProgress(kSponge);
    addScore(kSponge, tool->getOriginLockFlg(), false);
}

bool MakeupLayer::toolDragEnd(ToolSprite* tool, Vec2, Action*) {
    if (tool && tool->getNestIdx() == kSponge) stopSpongeParticles();
    return false;
}

// --- taps and variants -----------------------------------------------------------------------

bool MakeupLayer::toolClicked(ToolSprite* tool) {
    if (!tool || !model_) {
        if (tool && tool->getNestIdx() == kNext) gotoNextMiniGame();
        return false;
    }
    const int n = tool->getNestIdx();
    // Leaves out the sponge (0) and the pupils (1), which have no layer to switch. The chain below
    // depends on this lower bound and on its own order.
    if (n < kRougeBrush || n > kNext) return false;
    // Each test relies on the earlier ones having ruled out the smaller indexes, so a new tool has
    // to be inserted in nest order. Nest 12 fails the tests up to kEyeShadow (9), passes n <
    // kEyeLash (15) and switches the eyelashes with shape 12 - 10 = 2. Brushes pass false as the
    // first argument and ready-made tools pass true, with -1 where no shape applies.
    if (n == kRougeBrush) model_->switchRougeVisible(false, true);
    else if (n == kRouge) model_->switchRougeVisible(true, true);
    else if (n < kEyeShadow) model_->switchEyeShadowVisible(false, n - kEyeShadowBrush0, true);
    else if (n == kEyeShadow) model_->switchEyeShadowVisible(true, -1, true);
    else if (n < kEyeLash) model_->switchEyeLashVisible(false, n - kEyeLashBrush0, true);
    else if (n == kEyeLash) model_->switchEyeLashVisible(true, -1, true);
    else if (n < kEyeBrow) model_->switchEyeBrowVisible(false, n - kEyeBrowBrush0, true);
    else if (n == kEyeBrow) model_->switchEyeBrowVisible(true, -1, true);
    else if (n < kPic) model_->switchPicVisible(false, n - kPicBrush0, true);
    else if (n == kPic) model_->switchPicVisible(true, -1, true);
    else if (n == kLipBrush) model_->switchLipVisible(false, true);
    else if (n == kLip) model_->switchLipVisible(true, true);
    else gotoNextMiniGame();
    return false;
}

void MakeupLayer::detailClick(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon) {
        log::tagged(log::Level::Warn, kTag, "a variant pick without its tool or icon is ignored");
        return;
    }
    const int n = tool->getNestIdx();
    if (n == kSponge || n == kNext) return;
    // The pick is remembered before the model is checked, because brushEnd and penActionWhenBrush
    // read these three fields later.
    currentTool_ = tool;
    pickedIdx_ = icon->getPromIdx();
    pickedLock_ = icon->getOriginPromLockFlg();
    if (!model_) return;
    const int i = pickedIdx_;

    // Stays null for the brushes, which sends them on to the pen choice below.
    void (ModelBase::*change)(int, bool) = nullptr;
    switch (n) {
        case kPupil: change = &ModelBase::changePuil; break;
        case kRouge: change = &ModelBase::changeRouge; break;
        case kEyeShadow: change = &ModelBase::changeEyeShadow; break;
        case kEyeLash: change = &ModelBase::changeEyeLash; break;
        case kEyeBrow: change = &ModelBase::changeEyeBrow; break;
        case kPic: change = &ModelBase::changePic; break;
        case kLip: change = &ModelBase::changeLip; break;
        default: break;
    }
    if (change) {
        (model_->*change)(i, true);
        // Variant 0 takes the layer off, so it earns no progress, and addScore replaces the tool's
        // earlier score with 0. A free rouge scored at 101 is thus taken back by adding -101.
        if (i > 0) addProgress(n);
        addScore(n, pickedLock_, i == 0);
        return;
    }
    const BrushOfTool brush = brushOf(n);
    if (brush.pen == MakeupPenType_None) {
        log::tagged(log::Level::Warn, kTag, "tool %d has no variants of its own; the pick is ignored", n);
        return;
    }
    // Nothing is credited yet: choosing a pen paints nothing, so brushEnd does that after a
    // stroke.
    model_->setPenType(brush.pen, i == 0, icon->getPromColor(), brush.shape);
}

bool MakeupLayer::iconOnModel(PromDetailIcon* icon) const {
    if (!model_ || !icon || !model_->parent()) return false;
    // The icon and the princess have different parents. The icon's position goes to world
    // coordinates and then into the space of the princess's parent, the space her bounds are
    // compared in.
    const Vec2 world = icon->parent() ? icon->parent()->toWorld(icon->position()) : icon->position();
    return model_->bounds().contains(model_->parent()->toLocal(world));
}

void MakeupLayer::detailDragMoved(ToolSprite*, PromDetailIcon* icon, Vec2, Vec2) {
    if (!icon) return;
    icon->setOpacity(iconOnModel(icon) ? 255 : kOffModelOpacity);
}

bool MakeupLayer::detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    // A drop on the princess counts as a tap on the variant and returns true; a drop elsewhere
    // changes nothing and returns false.
    if (!iconOnModel(icon)) return false;
    detailClick(tool, icon);
    return true;
}

// --- brush strokes ---------------------------------------------------------------------------

void MakeupLayer::brushBegan(Vec2 location) {
    if (model_) model_->paintStart(this, kPenZ, location);
    penActionWhenBrush(true);
}

void MakeupLayer::brushMoved(Vec2 previous, Vec2 current) {
    if (model_) model_->painting(previous, current);
}

void MakeupLayer::brushEnd(Vec2 previous, Vec2 current) {
    const int pen = model_ ? model_->paintEnd(previous, current) : 0;
    // paintEnd gives 0 when nothing was painted, and such a stroke earns nothing. The score is
    // kept per tool, but progress is kept per pen type: all five eye shadow brushes (pen 2) share
    // step 102. The offset of 100 keeps these steps apart from the nest indexes used for the
    // sponge and the ready-made picks.
    if (pen != 0 && currentTool_) {
        addScore(currentTool_->getNestIdx(), pickedLock_, pickedIdx_ == 0);
        if (pickedIdx_ != 0) addProgress(kBrushStep + pen);
    }
    // Runs even after an empty stroke, because brushBegan has already faded the image out.
    penActionWhenBrush(false);
}

void MakeupLayer::penActionWhenBrush(bool hide) {
    // With the eraser (variant 0) or before a first pick (-1) the dragged image is left visible.
    if (!currentTool_ || pickedIdx_ < 1) return;
    const int n = currentTool_->getNestIdx();
    if (n != kRougeBrush && n != kLipBrush) return;
    Node* image = currentTool_->dragTraget();
    // A quick stroke can end before its fade-out does; without this stop both fades would work on
    // the opacity at once.
    image->stopActions();
    image->run(hide ? act::fadeOut(kPenFade) : act::fadeIn(kPenFade));
}
