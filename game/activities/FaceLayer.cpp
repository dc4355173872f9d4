/*
 * Runs the face care activity, turning drags and taps from the tools panel into foam, painted
 * masks, treated pimples and plucked brows on the princess. A drag begins by preparing what its
 * tool needs, each move shifts the finger points to the tool's working spot and passes them to a
 * handler chosen by nest index, and the end undoes temporary changes. The handlers share the foam
 * batch, the mask canvases and one tool effect, so foam or mask strokes do nothing until a
 * matching drag has begun. Handlers credit progress and score themselves, while page turns clear
 * away what the previous page left.
 */
#include "activities/FaceLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "activities/Foam.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/MainMenu.h"
#include "panels/PromDetailIcon.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "platform/GameUtils.h"
#include "platform/ZKUtils.h"
#include "render/GL.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatch.h"
#include "scene/SpriteFrame.h"

using namespace eng;

namespace {
const char* kTag = "FaceLayer";

const char* const kBackground = "spa_bg.jpg";
const char* const kFoamFrames = "face_foam.plist";
const char* const kFoamTexture = "face_foam.pvr.ccz";
const char* const kFaceSquare = "face_square.png";
const char* const kBrush = "comm_brush.png";
const char* const kBrushEffectFile = "brush_effect.plist";

// Where things sit on the model (its own node space).
const Vec2 kFaceCentre(482, 646);
const Vec2 kMaskOnModel(481, 627);
const Vec2 kLeftEye(411, 627);
const Vec2 kRightEye(574, 627);
// Offsets from the finger to where a tool works (the tools' own art).
const Vec2 kShowerHead(39, 533);
// Used both to hang the tool from the finger and to compute showerOffset, so the two stay in step.
const Vec2 kShowerAnchor(0.5f, 0.7f);
constexpr float kCleanserBelowTop = 40;
constexpr float kMaskBelowTop = 17;
// Timings.
constexpr float kWelcomeDelay = 1.0f;
constexpr double kBlinkSeconds = 0.5;
constexpr int kBlinks = 3;
constexpr float kPaintBrushScale = 1.5f;
constexpr float kEraseBrushScale = 2.0f;
constexpr float kBrushEffectScale = 0.6f;
// The treating cream fades a popped pimple by 5 for every 1.5 units of move;
// a move shorter than 1.5 treats nothing.
constexpr float kCreamDivisor = 1.5f;
constexpr float kCreamOpacityPerUnit = 5;
// The tweezers pluck 4 of opacity per half unit of move.
constexpr float kTweezersDivisor = 2;
// With the divisor of 2, a move of 20 model units lowers a brow by 20 / 2 x 4 = 40, so a full brow
// of 255 takes seven such moves.
constexpr float kTweezersOpacityPerUnit = 4;
constexpr uint8_t kIconOverModel = 255;
constexpr uint8_t kIconAway = 125;

// Answers null after logging when the file cannot be loaded, so callers have to test the result.
Emitter* makeEmitter(const char* file) {
    Emitter* e = Emitter::create(file);
    if (!e) log::tagged(log::Level::Warn, kTag, "the particle system \"%s\" cannot be loaded; shown without it", file);
    return e;
}

// The pattern must hold exactly one integer conversion; a result longer than 63 characters is cut.
std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Rounds, then clamps to 0 to 255 before narrowing, because a negative value would wrap to a
// nearly opaque one. An opacity of 5 lowered by 7.5 gives exactly 0, which the callers test for to
// decide that something is gone.
uint8_t lowered(uint8_t opacity, float by) {
    const float left = static_cast<float>(opacity) - by;
    return static_cast<uint8_t>(std::clamp(std::lround(left), 0L, 255L));
}

// Needs a non-null tool with a drag target. The offsets in toolDragMoved are fractions of this
// size.
Size sizeOf(ToolSprite* tool) { return tool->dragTraget()->contentSize(); }
}  // namespace

FaceLayer::FaceLayer() = default;

// The frame cache is shared, so the foam frames are taken out only if this layer got them in.
FaceLayer::~FaceLayer() {
    if (foamFramesAdded_) FrameCache::instance().removeFramesOf(kFoamFrames);
}

// The finger holds the tool at its anchor, so the offset is the shower head's place minus the
// anchor's place in the picture. For a 200 x 600 tool that is 39 - 100 = -61 across and 533 - 420
// = 113 up.
Vec2 FaceLayer::showerOffset(Size tool) {
    return Vec2(kShowerHead.x - tool.width / 2, kShowerHead.y - kShowerAnchor.y * tool.height);
}

// Fails only when the base does. Without a princess the activity still opens with model_ null,
// which is why the handlers check it.
bool FaceLayer::init() {
    if (!initWithTotalNums(kTotalSteps)) return false;
    KVAudio::sound.playBackgroundMusic("BGM:004");

    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 middle = origin + Vec2(visible.width / 2, visible.height / 2);

    background_ = addBackground(kBackground, kTag);

    model_ = FaceModel::create();
    if (model_) {
        // Her face in the middle of the screen, the body's foot on the bottom edge.
        const Size body = model_->contentSize();
        model_->setPosition(middle.x, origin.y + body.height / 2);
        addChild(model_, kModelZ);
        setSecondPhotoSubject(model_);
    } else {
        log::tagged(log::Level::Error, kTag, "the princess cannot be built; face care shows its room only");
    }
    addOnce(&FaceLayer::playSound, kWelcomeDelay);
    return true;
}

void FaceLayer::onMainMenuCreated(MainMenu* menu, MiniGameIdxType idx) {
    // Passing this layer as the delegate is what brings the tool and detail callbacks below here.
    toolsPanel_ = addToolsPanel(menu, idx, this, kToolsZ, kTag);
}

void FaceLayer::playSound(float) { KVAudio::sound.play("Wash:001"); }

void FaceLayer::scoreKey(int key, ToolSprite* tool) {
    // A null tool is scored as a free one.
    addScore(key, tool ? tool->getOriginLockFlg() : ToolLockedFlag_Free, false);
}

// --- pages -----------------------------------------------------------------------------------

void FaceLayer::turnPage(int page, int) {
    // The flag lets the fade start once only, so coming back to page 2 does not add a second
    // timer.
    if (page == 2 && !washableFading_ && model_ && model_->washableLayer()) {
        washableFading_ = true;
        addTimer(&FaceLayer::fadeOutFaceLh, kFadeInterval, kWashableFadeCalls);
    }
    // A mask or cream that was not rinsed off fades out here instead of staying on her face.
    if (page == 1 || page == 3 || page == 5) startMaskFade();
    if ((page == 4 || page == 6) && model_) model_->removeMm();
    // Foam does not outlive its page; the next cleanser drag builds a new batch.
    dropFoam();
}

void FaceLayer::fadeOutFaceLh(float) {
    if (model_) model_->removeLh();
}

void FaceLayer::dropFoam() {
    // The pointer is cleared as soon as the fade is handed over, so a new cleanser drag can start
    // a fresh batch without waiting for the old one.
    if (foamBatch_) {
        foams::fadeAway(foamBatch_);
        foamBatch_ = nullptr;
    }
    // The probe and face square are rebuilt together with the batch in toolDragBegan, so they are
    // let go together too.
    probe_ = nullptr;
    faceSquare_ = nullptr;
}

// --- taps ------------------------------------------------------------------------------------

bool FaceLayer::toolClicked(ToolSprite* tool) {
    // Only the next button reacts to a tap; the other tools work by dragging.
    if (tool && tool->getNestIdx() == kNext) gotoNextMiniGame();
    return false;
}

// --- drags -----------------------------------------------------------------------------------

void FaceLayer::removeToolEffect(bool letFinish) {
    if (toolEffect_) {
        if (letFinish) {
            // Stopping lets the particles already in the air live out their time before the
            // emitter removes itself.
            toolEffect_->stop();
            toolEffect_->removeWhenDone(true);
        } else {
            toolEffect_->removeFromParent();
        }
    }
    toolEffect_ = nullptr;
}

void FaceLayer::attachToolEffect(Node* on, const char* file, Vec2 at, int z) {
    // One tool effect is kept at a time, and the old one goes even if the new file then fails to
    // load.
    removeToolEffect(false);
    Emitter* e = makeEmitter(file);
    if (!e) return;
    e->setPosition(at);
    on->addChild(e, z);
    toolEffect_ = e;
}

void FaceLayer::toolDragBegan(ToolSprite* tool, Vec2) {
    if (!tool) return;
    const int idx = tool->getNestIdx();
    Node* target = tool->dragTraget();
    if (idx >= kCleanser0 && idx <= kCleanser2) {
        // The batch is shared by the three cleansers and kept between drags until dropFoam, so
        // foam from several strokes adds up.
        if (!foamBatch_) {
            if (!foamFramesAdded_) foamFramesAdded_ = FrameCache::instance().addFile(kFoamFrames);
            foamBatch_ = SpriteBatch::create(kFoamTexture, kFoamCapacity);
            if (foamBatch_) addChild(foamBatch_, kFoamZ);
            else log::tagged(log::Level::Error, kTag, "the foam \"%s\" cannot be loaded; no foam", kFoamTexture);
            // The square is never added to the scene. It only gives the shape that foam may land
            // on, and having no parent it is placed directly in world coordinates.
            Sprite* square = Sprite::create(kFaceSquare);
            if (square && model_) {
                square->setPosition(model_->toWorld(kFaceCentre));
                faceSquare_ = square;
            } else {
                log::tagged(log::Level::Error, kTag, "the face square \"%s\" cannot be loaded; no foam", kFaceSquare);
            }
            probe_ = RenderTexture::create(1, 1);
        }
        // The cleanser pours upside down.
        if (auto* s = dynamic_cast<Sprite*>(target)) s->setFlipV(true);
        // Forgets the last stroke's end, so a new drag may put foam right beside it.
        lastFoamPoint_ = Vec2(0, 0);
    } else if (idx == kShower || idx == kMaskRinse0 || idx == kMaskRinse1) {
        // toolDragEnd must put the anchor back to the centre, since showerOffset only fits the
        // tool while it hangs by this one.
        target->setAnchor(kShowerAnchor);
        attachToolEffect(target, "spa_huasa.plist", kShowerHead, 1);
    } else if (idx == kMaskSl || idx == kMaskNl || idx == kCream) {
        maskBegin(idx);
    } else if (idx == kTweezers) {
        if (model_) {
            for (Sprite* brow : {model_->getleftMz(), model_->getrightMz()})
                if (brow) brow->run(act::blink(kBlinkSeconds, kBlinks));
        }
    } else if (idx == kSpray) {
        // The spray is credited as soon as it is picked up; moving it only repeats the sound.
        KVAudio::sound.play("Common:019");
        const Size size = target->contentSize();
        attachToolEffect(target, "face_fp.plist", Vec2(size.width / 2, size.height / 2), -1);
        if (toolEffect_) toolEffect_->removeWhenDone(true);
        addProgress(14);
    }
}

bool FaceLayer::maskBegin(int tool) {
    // A mask still active is kept, so picking the tool up again goes on painting the same canvas
    // and a different mask cannot replace it midway.
    if (mask_.active() || !model_) return false;
    const char* file = tool == kMaskSl ? "face_mmsl_render.png" : tool == kMaskNl ? "face_mmnl_render.png" : kFaceSquare;
    Sprite* image = Sprite::create(file);
    if (!image) {
        log::tagged(log::Level::Error, kTag, "the mask \"%s\" cannot be loaded; nothing to paint", file);
        return false;
    }
    if (!mask_.start(image)) {
        const Size size = image->contentSize();
        log::tagged(log::Level::Error, kTag, "the mask canvases (%dx%d) cannot be made; nothing to paint",
                    static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
        return false;
    }
    // Strokes arrive in world coordinates, so their canvas is placed in the world, while the shown
    // picture is a child of the model and uses her node space.
    mask_.strokes()->setPosition(model_->toWorld(kFaceCentre));
    mask_.shown()->setPosition(tool == kCream ? kFaceCentre : kMaskOnModel);
    model_->addChild(mask_.shown(), kMaskZ);
    return true;
}

// Each branch moves both finger points by the same offset, so the stroke keeps its length and
// direction but starts at the working part of the tool's picture.
void FaceLayer::toolDragMoved(ToolSprite* tool, Vec2 previous, Vec2 current) {
    if (!tool) return;
    const int idx = tool->getNestIdx();
    const Size size = sizeOf(tool);
    const Vec2 shower = showerOffset(size);
    if (idx >= kCleanser0 && idx <= kCleanser2) {
        // Measured from the tool's centre: a picture 300 high pours 150 - 40 = 110 above the
        // finger.
        const Vec2 nozzle(0, size.height / 2 - kCleanserBelowTop);
        xiangboHandle(previous + nozzle, current + nozzle, false, tool);
    } else if (idx == kShower) {
        // Moves come in quick succession; the check keeps the water sound from starting again on
        // each one.
        if (!KVAudio::sound.isPlaying("Common:008")) KVAudio::sound.play("Common:008");
        xiangboHandle(previous + shower, current + shower, true, tool);
        // The same shower stroke rinses foam and clears the model's washable layer, and each is
        // credited separately.
        if (model_ && model_->clearFaceLh(previous + shower, current + shower)) {
            addProgress(2);
            scoreKey(3, tool);
        }
    } else if (idx == kMaskSl || idx == kMaskNl) {
        const Vec2 tip(0, size.height / 2 - kMaskBelowTop);
        // The step is the nest index plus 20 and serves as both progress step and score key. The
        // cream passes its plain index, by which faceMmHandle tells it apart.
        faceMmHandle(false, previous + tip, current + tip, tool, idx + 20);
    } else if (idx == kCream) {
        faceMmHandle(false, previous, current, tool, kCream);
    } else if (idx == kMaskRinse0 || idx == kMaskRinse1) {
        if (!KVAudio::sound.isPlaying("Common:008")) KVAudio::sound.play("Common:008");
        faceMmHandle(true, previous + shower, current + shower, tool, 2);
    } else if (idx == kPimple || idx == kPimpleCream) {
        // The working point is the picture's upper left corner: for a 100 x 200 tool, 50 left of
        // and 100 above the finger.
        const Vec2 tip(-size.width / 2, size.height / 2);
        faceDdHandle(idx == kPimpleCream, previous + tip, current + tip, tool);
    } else if (idx == kEyeBag) {
        const Vec2 roller(0, size.height / 2);
        if (model_ && model_->clearFaceYd(previous + roller, current + roller)) {
            addProgress(6);
            scoreKey(11, tool);
        }
    } else if (idx == kTweezers) {
        // Halfway from the picture's centre to its upper left corner.
        const Vec2 tips(-size.width / 4, size.height / 4);
        clearFaceMz(previous + tips, current + tips, tool);
    } else if (idx == kSpray) {
        KVAudio::sound.play("Common:019");
    }
}

// Undoes what toolDragBegan did to the tool. A painted mask is left alone, since it waits for the
// rinse or a page turn.
bool FaceLayer::toolDragEnd(ToolSprite* tool, Vec2, Action*) {
    if (!tool) return false;
    const int idx = tool->getNestIdx();
    Node* target = tool->dragTraget();
    if (idx >= kCleanser0 && idx <= kCleanser2) {
        if (auto* s = dynamic_cast<Sprite*>(target)) s->setFlipV(false);
    } else if (idx == kShower || idx == kMaskRinse0 || idx == kMaskRinse1) {
        KVAudio::sound.stopAll();
        target->setAnchor(0.5f, 0.5f);
        removeToolEffect(false);
    } else if (idx == kCream) {
        // Cream needs no rinsing, so it starts to fade when the tool is let go.
        startMaskFade();
    } else if (idx == kSpray) {
        removeToolEffect(true);
    }
    return false;
}

// --- foam ------------------------------------------------------------------------------------

void FaceLayer::xiangboHandle(Vec2 previous, Vec2 current, bool rinse, ToolSprite* tool) {
    // Besides dropping tiny moves, this guarantees a length above 1 for the division further down.
    if (!foamBatch_ || previous.distance(current) <= 1) return;
    if (rinse) {
        // Every foam rinsed is credited.
        for (int n = foams::rinseUnder(foamBatch_, current); n > 0; --n) {
            addProgress(2);
            scoreKey(0, tool);
        }
        return;
    }
    if (!probe_ || !faceSquare_ || !tool) return;
    const int variant = tool->getNestIdx() - kCleanser0;
    const std::string frame = numbered("face_foam%d.png", variant);
    const Vec2 d = current - previous;
    const float length = d.length();
    // Walks the stroke in steps of the foam spacing, whose whole part must be at least 1 or the
    // loop would not end. With a spacing of 20, a move of 50 is sampled at 0, 20 and 40; the next
    // move carries on from the end point.
    for (int t = 0; static_cast<float>(t) < length; t += static_cast<int>(kFoamSpacing)) {
        const Vec2 sample = previous + d * (static_cast<float>(t) / length);
        // Measured from the last foam placed, even in an earlier move of this drag, so slow
        // dragging does not pile foam on one spot.
        if (sample.distance(lastFoamPoint_) <= kFoamSpacing) continue;
        // Done after the distance check, so samples that are too close cost no pixel test.
        if (!isTouchedWithPixels(sample, faceSquare_.get(), probe_.get())) continue;
        lastFoamPoint_ = sample;
        Sprite* foam = Sprite::createFromFrameName(frame);
        if (!foam) {
            log::tagged(log::Level::Error, kTag, "the foam frame \"%s\" is missing", frame.c_str());
            // The whole stroke uses one frame, so the remaining samples would fail in the same
            // way.
            return;
        }
        foam->setPosition(foamBatch_->toLocal(sample));
        foamBatch_->addChild(foam);
        foam->run(act::scaleTo(foams::kGrowSeconds, 1.5f));
        // Every foam placed counts as step 1, but is scored under the cleanser's own index.
        addProgress(1);
        scoreKey(tool->getNestIdx(), tool);
        KVAudio::sound.play("Common:007");
    }
}

// --- masks and cream -------------------------------------------------------------------------

void FaceLayer::faceMmHandle(bool erase, Vec2 previous, Vec2 current, ToolSprite* tool, int step) {
    // Without an earlier maskBegin there is no canvas, so the rinsing shower does nothing on a
    // bare face.
    if (!mask_.active() || previous.distance(current) <= 1) return;
    const Rect area = mask_.area();
    // One end inside the area is enough. A fast move that crosses it with both ends outside paints
    // nothing.
    if (!area.contains(previous) && !area.contains(current)) return;
    Sprite* brush = Sprite::create(kBrush);
    if (!brush) {
        log::tagged(log::Level::Error, kTag, "the brush \"%s\" cannot be loaded; nothing painted", kBrush);
        return;
    }
    if (erase) {
        brush->setScale(kEraseBrushScale);
        // This blend makes the brush take paint off the canvas instead of adding it.
        brush->setBlend(gl::BlendFunc::kErase);
        // Credited with each accepted stroke, not only when the mask is fully rinsed away.
        addProgress(step);
        scoreKey(step, tool);
        if (model_) model_->removeFace();
    } else {
        brush->setScale(kPaintBrushScale);
        addProgress(step);
        scoreKey(step, tool);
        if (tool) {
            const Size t = sizeOf(tool);
            createBrushEffect(current, Vec2(t.width, t.height));
        }
        const bool cream = step == kCream;
        KVAudio::sound.play(cream ? "Common:015" : "Common:011");
        // A reference, so that setting it below marks the right member. The two masks share one
        // flag and the cream has its own; each voice line plays once.
        bool& voice = cream ? creamVoicePlayed_ : maskVoicePlayed_;
        if (!voice) {
            voice = true;
            KVAudio::sound.play(cream ? "Wash:003" : "Wash:002");
        }
    }
    mask_.paint(area, brush, previous, current);
}

void FaceLayer::startMaskFade() {
    // The timer is added only when startFade agrees, so asking again with nothing to fade is
    // harmless.
    if (mask_.startFade()) addTimer(&FaceLayer::removeMmRender, PaintedMask::kFadeInterval, PaintedMask::kFadeCalls);
}

void FaceLayer::removeMmRender(float) {
    // Ends the timer as soon as the mask reports that no fading is left, possibly before its calls
    // run out.
    if (!mask_.fadeOnce()) removeTimer(&FaceLayer::removeMmRender);
}

void FaceLayer::createBrushEffect(Vec2 point, Vec2 spread) {
    if (brushEffect_) {
        // The old sparkle finishes on its own and removes itself.
        brushEffect_->stop();
        brushEffect_->removeWhenDone(true);
        brushEffect_ = nullptr;
    }
    Emitter* effect = makeEmitter(kBrushEffectFile);
    if (!effect) return;
    // The sparkle must not remove itself while brushEffect_ points to it; that is switched on
    // above only when the pointer is about to be let go.
    effect->removeWhenDone(false);
    effect->setSpread(spread);
    effect->setScale(kBrushEffectScale);
    effect->setPosition(point);
    addChild(effect, kBrushEffectZ);
    brushEffect_ = effect;
}

// --- pimples ---------------------------------------------------------------------------------

void FaceLayer::faceDdHandle(bool treat, Vec2 previous, Vec2 current, ToolSprite* tool) {
    if (!model_) return;
    Array* pimples = model_->getfaceDdArr();
    if (!pimples || pimples->empty()) return;
    // The pimples are children placed in the model's node space, so the points are converted
    // before testing their bounds; move lengths then count in model units.
    const Vec2 p = model_->toLocal(previous);
    const Vec2 c = model_->toLocal(current);
    const float amount = p.distance(c) / kCreamDivisor;
    // Only the cream needs a minimum move; popping works at the slightest touch.
    if (treat && amount < 1) return;
    const std::string dy = model_->pictureFor("face_dy%d.png");
    bool popped = false;
    bool treated = false;
    // Runs backwards because a treated pimple is removed from the array, which would shift the
    // ones not yet visited.
    for (size_t i = pimples->count(); i-- > 0;) {
        auto* pimple = pimples->atAs<Sprite>(i);
        if (!pimple || !pimple->bounds().contains(c)) continue;
        if (!treat) {
            // A popped pimple is passed over, so it is credited for popping only once.
            if (FaceModel::isPopped(pimple)) continue;
            KVAudio::sound.play("Common:018");
            if (Texture* texture = TextureCache::instance().load(dy)) {
                pimple->setTexture(texture);
                const Size size = texture->contentSize();
                // The popped picture may differ in size, and the old region would cut it wrongly.
                pimple->setTextureRegion(0, 0, size.width, size.height);
            } else {
                log::tagged(log::Level::Warn, kTag, "the popped pimple \"%s\" cannot be loaded", dy.c_str());
            }
            // Set even when the picture failed to load, so that the cream can still treat this
            // pimple.
            pimple->setTag(FaceModel::kPoppedTag);
            popped = true;
            continue;
        }
        // Cream works only on popped pimples, which fixes the order of the two tools.
        if (!FaceModel::isPopped(pimple)) continue;
        KVAudio::sound.play("Common:019");
        // A move of 30 model units gives an amount of 20 and takes off 100: from 255 to 155, 55
        // and then 0 with the third move.
        pimple->setOpacity(lowered(pimple->opacity(), amount * kCreamOpacityPerUnit));
        const Size size = pimple->contentSize();
        createBrushEffect(current, Vec2(size.width, size.height));
        if (pimple->opacity() == 0) {
            // Keeps the pimple alive while both the array and its parent let go of it.
            Retained<Sprite> keep(pimple);
            pimples->removeAt(i);
            pimple->removeFromParent();
            treated = true;
        }
    }
    // Several pimples popped in one move are credited as one step, and likewise for treated ones
    // below.
    if (popped) {
        addProgress(4);
        scoreKey(4, tool);
    }
    if (treated) {
        addProgress(5);
        scoreKey(5, tool);
    }
}

// --- eyebrows --------------------------------------------------------------------------------

void FaceLayer::createMzParticle(Vec2 world) {
    Emitter* hairs = makeEmitter("face_Mz.plist");
    if (!hairs) return;
    // The flying hairs take the brow colour given by the model, or white when there is none.
    const Color3B c = model_ ? model_->getMzDefaultColor() : Color3B::white();
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    hairs->setColors(Color4F(r, g, b, 1.0f), Color4F(r, g, b, 0.5f));
    hairs->removeWhenDone(true);
    hairs->setPosition(world);
    addChild(hairs, kPluckZ);
}

void FaceLayer::clearFaceMz(Vec2 previous, Vec2 current, ToolSprite* tool) {
    if (!model_) return;
    const Vec2 p = model_->toLocal(previous);
    const Vec2 c = model_->toLocal(current);
    const float d = p.distance(c) / kTweezersDivisor;
    // Moves shorter than 2 model units pluck nothing.
    if (d < 1) return;
    for (bool left : {true, false}) {
        Sprite* brow = left ? model_->getleftMz() : model_->getrightMz();
        // A brow already removed or fully faded is skipped, so it cannot be credited twice.
        if (!brow || brow->opacity() == 0 || !brow->bounds().contains(c)) continue;
        brow->setOpacity(lowered(brow->opacity(), kTweezersOpacityPerUnit * d));
        createMzParticle(current);
        KVAudio::sound.play("Common:013");
        // Progress comes only when the brow is completely gone; until then a move just thins it.
        if (brow->opacity() > 0) continue;
        if (left) {
            model_->removeLeftMz();
            leftMzPlucked_ = true;
        } else {
            model_->removeRightMz();
            rightMzPlucked_ = true;
        }
        addProgress(7);
        if (left) scoreKey(7, tool);
    }
}

// --- eye patches -----------------------------------------------------------------------------

void FaceLayer::detailClick(ToolSprite* tool, PromDetailIcon* icon) {
    if (!icon || !model_) return;
    // A tap names no side, unlike a drop, which goes to one eye through changeMmDrag.
    model_->changeMm(icon->getPromIdx());
    addProgress(30);
    scoreKey(30, tool);
}

void FaceLayer::detailDragBegan(ToolSprite*, PromDetailIcon*) {}

void FaceLayer::detailDragMoved(ToolSprite*, PromDetailIcon* icon, Vec2, Vec2) {
    if (!icon || !model_) return;
    const Rect box = ZKUtils::calculateAABBInWorld(icon);
    const Vec2 centre(box.midX(), box.midY());
    // The icon turns opaque while its centre is inside the model's bounding box. This is only a
    // hint: the drop itself is decided by the eye points.
    icon->setOpacity(ZKUtils::calculateAABBInWorld(model_).contains(centre) ? kIconOverModel : kIconAway);
}

// Answers true only when the patch was put on; a drop that covers neither eye changes nothing and
// earns nothing.
bool FaceLayer::detailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    if (!icon || !model_) return false;
    const Rect box = ZKUtils::calculateAABBInWorld(icon);
    bool left;
    // The icon's box must cover the eye's point. The left eye is tested first, so a box covering
    // both, which lie 574 - 411 = 163 model units apart, counts as left.
    if (box.contains(model_->toWorld(kLeftEye))) left = true;
    else if (box.contains(model_->toWorld(kRightEye))) left = false;
    else return false;
    model_->changeMmDrag(icon->getPromIdx(), left);
    addProgress(30);
    scoreKey(30, tool);
    return true;
}
