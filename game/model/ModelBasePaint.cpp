// The painted layers of the princess model: the six makeup layers (ready-made
// picture or paint cut to a mask), the hair canvas, a rival's tinted hair and
// the half-model stand-in of the full model. Brush strokes: ModelBaseBrush.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Director.h"
#include "core/Log.h"
#include "model/ClipSprite.h"
#include "model/ColorSprite.h"
#include "model/ModelBase.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/PictureCache.h"
#include "scene/RenderTexture.h"
#include "services/Files.h"
#include "state/DataCenterHander.h"

using namespace eng;

namespace {

const char* const kTag = ModelBase::kLogTag;

// Rounds to the nearest whole pixel and never returns less than 1, so a size of 0.3 still asks for
// a one-pixel texture and 212.5 becomes 213.
int pixels(float units) { return std::max(1, static_cast<int>(std::lround(units))); }

Vec2 visibleCentre() {
    Director& d = Director::instance();
    return d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
}

// What the canvas of a layer holds before anything is painted.
enum Base { kTransparent, kLipColour, kEyeBrowColour };

// Stands in the clipPoint column of layers with a single mask. switchLayer and restoreLayer test
// row.shaped before they use clipPoint, so this value must never reach the save data.
constexpr ModelChangePoint kNoPoint = -1;

}  // namespace

// One row of the makeup table.
struct ModelBase::LayerRow {
    const char* what;
    const char* readyPattern;  // ready-made picture by index
    Vec2 readyPosition;        // full-model units
    int readyZ;
    Vec2 outputPosition;  // full-model units
    int outputZ;
    const char* clip;  // the mask: a picture, or a pattern by shape index
    // True when clip is a pattern with one mask per shape, false when it is one fixed picture. It
    // also decides the class of the mask sprite, which redrawLayer relies on for its cast.
    bool shaped;
    Base base;
    const char* canvasPattern;  // by model index
    // Keys of the saved look, in order: the number of the ready-made picture, 1 or 0 for whether
    // that picture is shown instead of the paint, the file name of the canvas, and the mask shape.
    ModelChangePoint indexPoint, shownPoint, brushPoint, clipPoint;
    const char* tipPattern;  // the shape preview, or null
    Vec2 tipPosition;
};

const ModelBase::LayerRow& ModelBase::layerRow(MakeupLayer layer) {
    // Rows are picked by the numeric value of MakeupLayer, so their order must follow that enum. A
    // row moved or inserted here without the same change there would give a layer another layer's
    // pictures, positions and save keys.
    static const LayerRow kRows[kMakeupLayerCount] = {
        {"lips", "mu_lip_%d.png", {173, 593}, 22, {173, 593}, 20, "mh_lipClip.png", false, kLipColour,
         "lipBrush%d.png", MCP_LIP, MCP_LIP_SHOWN, MCP_LIP_BRUSH, kNoPoint, nullptr, {}},
        {"eyebrows", "mu_eb_%d.png", {174, 657}, 40, {174, 657}, 40, "mh_ebClip_%d.png", true, kEyeBrowColour,
         "eyeBrowBrush%d.png", MCP_EYEBROW, MCP_EYEBROW_SHOWN, MCP_EYEBROW_BRUSH, MCP_EYEBROW_CLIP, nullptr, {}},
        {"rouge", "mu_rouge_%d.png", {174, 615}, 30, {174, 615}, 30, "mh_rougeClip.png", false, kTransparent,
         "rougeBrush%d.png", MCP_ROUGE, MCP_ROUGE_SHOWN, MCP_ROUGE_BRUSH, kNoPoint, nullptr, {}},
        {"face painting", "mu_pic_%d.png", {174, 635.2f}, 60, {172.7f, 634.8f}, 60, "mh_picClip_%d.png", true,
         kTransparent, "picBrush%d.png", MCP_PIC, MCP_PIC_SHOWN, MCP_PIC_BRUSH, MCP_PIC_CLIP, "mu_pic_tip%d.png",
         {172.7f, 634.8f}},
        {"eye shadow", "mu_es_%d.png", {174.2f, 631.2f}, 70, {174.1f, 632}, 70, "mh_esClip_%d.png", true,
         kTransparent, "eyeShadowBrush%d.png", MCP_EYESHADOW, MCP_EYESHADOW_SHOWN, MCP_EYESHADOW_BRUSH,
         MCP_EYESHADOW_CLIP, "mu_es_tip%d.png", {174.1f, 632}},
        {"eyelashes", "mu_el_%d.png", {174.3f, 625}, 80, {174.3f, 625}, 80, "mh_elClip_%d.png", true, kTransparent,
         "eyeLashBrush%d.png", MCP_EYELASH, MCP_EYELASH_SHOWN, MCP_EYELASH_BRUSH, MCP_EYELASH_CLIP, nullptr, {}},
    };
    return kRows[int(layer)];
}

// --- default colours ------------------------------------------------------------------------

Color3B ModelBase::getLipDefaultColor() const {
    switch (modelIdx_) {
        case 0: return Color3B(116, 56, 50);
        case 1: return Color3B(237, 44, 72);
        case 2: return Color3B(185, 68, 54);
        default: return Color3B(234, 37, 59);
    }
}

Color3B ModelBase::getEyeBrowDefaultColor() const {
    switch (modelIdx_) {
        case 0: return Color3B(32, 15, 15);
        case 1: return Color3B(163, 98, 81);
        case 2: return Color3B(144, 78, 63);
        default: return Color3B(163, 98, 81);
    }
}

// The flag tells the caller whether the layer has paint of its own before the player touches it.
// When it comes back false the returned black is only a filler, and buildLayerWith clears to
// transparent instead.
Color3B ModelBase::baseColour(MakeupLayer layer, bool* opaque) const {
    switch (layerRow(layer).base) {
        case kLipColour: *opaque = true; return getLipDefaultColor();
        case kEyeBrowColour: *opaque = true; return getEyeBrowDefaultColor();
        default: *opaque = false; return Color3B(0, 0, 0);
    }
}

// --- canvas files ------------------------------------------------------------------------------

std::string ModelBase::canvasFileName(MakeupLayer layer) const { return fileFor(layerRow(layer).canvasPattern, modelIdx_); }

// An empty result means "use the default canvas". Nothing saved is a normal case and stays silent;
// a saved value that is not a string, or is an empty one, is logged first.
std::string ModelBase::savedFile(ModelChangePoint point, const char* what) {
    Object* saved = DataCenterHander::getModelChange(point);
    if (!saved) return std::string();
    auto* text = as<String>(saved);
    if (!text || text->value().empty()) {
        log::tagged(log::Level::Warn, kTag, "saved %s canvas (point %d) holds no file name; the default canvas is used",
                    what, point);
        return std::string();
    }
    return text->value();
}

Sprite* ModelBase::loadCanvasPicture(const char* what, const std::string& name) {
    // Only bare names of the writable folder: a damaged save cannot point elsewhere.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
        log::tagged(log::Level::Warn, kTag, "saved %s canvas \"%s\" is not a file name; the default canvas is used",
                    what, name.c_str());
        return nullptr;
    }
    const std::string path = Files::writableFolder() + name;
    // Decoded here rather than through the texture cache: a canvas is read once
    // and must not linger in the cache after the player repaints it.
    Image* image = Files::exists(path) ? Image::createFromFile(path) : nullptr;
    // A null image passes through as a null texture, so a missing file, a failed decode and a
    // failed texture all end in the single warning below.
    Texture* texture = image ? Texture::createFromImage(image) : nullptr;
    if (!texture) {
        log::tagged(log::Level::Warn, kTag,
                    "%s canvas \"%s\" is missing or cannot be decoded; the default canvas is used (the file is kept)",
                    what, name.c_str());
        return nullptr;
    }
    return Sprite::createWithTexture(texture);
}

// The picture is written first and the record is changed only once that worked. In the other order
// a failed write could leave the look naming a canvas that does not exist.
bool ModelBase::saveCanvasFile(RenderTexture* canvas, const std::string& name, ModelChangePoint point,
                               const char* what) {
    if (!canvas) {
        log::tagged(log::Level::Warn, kTag, "%s: no canvas to save (the layer is for display only)", what);
        return false;
    }
    // RenderTexture::save writes a temporary file next to the target and renames
    // it over the old canvas, so a failed write never leaves half a picture.
    if (!canvas->save(Files::writableFolder() + name, ImageFormat::PNG)) {
        log::tagged(log::Level::Error, kTag, "%s canvas \"%s\" could not be written; the saved look keeps the old one",
                    what, name.c_str());
        return false;
    }
    // Reached only after a successful save. The record holds the bare name without the folder,
    // which is the form loadCanvasPicture accepts.
    DataCenterHander::saveModelChange(point, String::create(name));
    // The look's record names the canvas file: written now too, so a game that
    // ends without leaving the activity (killed, crashed, a closed browser tab)
    // finds the stroke on its next start, not a canvas its record never named.
    DataCenterHander::saveModelInfosDic();
    return true;
}

// --- building and redrawing a makeup layer ------------------------------------------------------------

void ModelBase::buildLayer(MakeupLayer layer, int shape, bool keep, const char* file) {
    Sprite* picture = nullptr;
    // A null or empty name, or a file that cannot be loaded, leaves the picture null, and the
    // layer then starts from its base colour or from transparent.
    if (file && *file) picture = loadCanvasPicture(layerRow(layer).what, file);
    buildLayerWith(layer, shape, keep, picture);
}

// Everything that can fail is made before the layer is changed, so an early return leaves an
// earlier output, mask and canvas in place. A given picture takes precedence over the base colour.
// With keep false the result can be shown and hidden but no longer painted on or cut to another
// shape.
void ModelBase::buildLayerWith(MakeupLayer layer, int shape, bool keep, Sprite* picture) {
    const LayerRow& row = layerRow(layer);
    PaintedLayer& l = layerOf(layer);

    // 1. The mask, at its own centre, multiplying what lies under it.
    Sprite* mask = nullptr;
    if (row.shaped) {
        ClipSprite* clip = ClipSprite::create();
        clip->refreshTexture(row.clip, shape);
        mask = clip;
    } else {
        mask = Sprite::create(row.clip);
    }
    if (!mask || !mask->texture()) {
        log::tagged(log::Level::Error, kTag, "%s: the mask for shape %d cannot be loaded; the layer is not built",
                    row.what, shape);
        return;
    }
    const Rect maskBox = mask->bounds();
    // Half the size puts the lower left corner of the mask at the origin of the render texture, so
    // mask pixels and output pixels line up.
    mask->setPosition(maskBox.size.width / 2, maskBox.size.height / 2);
    mask->setBlend(gl::BlendFunc::kMultiply);

    // 2. The output, replacing an earlier one.
    RenderTexture* output = RenderTexture::create(pixels(maskBox.size.width), pixels(maskBox.size.height));
    // The canvas takes its size from the output rather than from the mask box, so rounding cannot
    // make the two differ.
    RenderTexture* canvas = output ? RenderTexture::create(output->pixelWidth(), output->pixelHeight()) : nullptr;
    if (!output || !canvas) {
        log::tagged(log::Level::Error, kTag, "%s: no render texture could be made; the layer is not built", row.what);
        return;
    }
    // The old output goes only now, when both new textures exist; a failure above keeps the old
    // picture on screen.
    if (l.output) l.output->removeFromParent();
    output->setPosition(convertPos(row.outputPosition));
    // The texture is filled at the mask's own size and scaled only for display, so redrawLayer can
    // draw with the identity transform and ignore the presentation.
    output->setScale(convertScale(1));
    addChild(output, row.outputZ);
    l.output = output;
    l.shape = shape;

    // 3. The canvas lies where the output shows on screen: world-space strokes land on it.
    canvas->setPosition(toWorld(output->position()));
    // Mask and canvas must be stored before the paint step, because redrawLayer takes them from
    // the layer and returns without drawing if either is missing.
    l.mask = mask;
    l.canvas = canvas;

    // 4. The paint: the saved picture, or the layer's base.
    bool opaque = false;
    const Color3B base = baseColour(layer, &opaque);
    if (picture) {
        picture->setPosition(maskBox.size.width / 2, maskBox.size.height / 2);
        // The saved picture is drawn unmasked into the canvas. The mask is applied only to the
        // output, so the same paint can later be cut to a different shape.
        canvas->beginCleared(0, 0, 0, 0);
        picture->visit(Affine::identity());
        canvas->end();
        redrawLayer(layer, shape);
    } else if (opaque) {
        canvas->clear(base.r / 255.0f, base.g / 255.0f, base.b / 255.0f, 1);
        redrawLayer(layer, shape);
    } else {
        // An empty canvas has nothing to mask, so the output is cleared directly instead of being
        // redrawn.
        canvas->clear(0, 0, 0, 0);
        output->clear(0, 0, 0, 0);
    }
    // A ready-made picture chosen before the paint existed hides it.
    output->setVisible(l.index < 1 || !l.readyMade);

    // 5. Display only: the output keeps its picture; canvas and mask go.
    if (!keep) {
        l.mask.reset();
        l.canvas.reset();
    }
}

// Composes the output again from the whole canvas and the mask, so it can be repeated after each
// change without wearing the paint down. A negative shape keeps the mask that is already loaded.
void ModelBase::redrawLayer(MakeupLayer layer, int shape) {
    const LayerRow& row = layerRow(layer);
    PaintedLayer& l = layerOf(layer);
    if (!l.output || !l.mask || !l.canvas) return;  // display only: the picture stays as built
    if (row.shaped) {
        // The cast holds because buildLayerWith creates a ClipSprite for exactly the rows marked
        // as shaped.
        auto* clip = static_cast<ClipSprite*>(l.mask.get());
        if (shape >= 0) {
            clip->refreshTexture(row.clip, shape);
            // The shape is read back from the clip rather than copied from the argument, so the
            // layer records what the mask reports. switchLayer later saves this value when it is
            // given no shape.
            l.shape = clip->getCurrentIdx();
        }
    }
    // Taken after the refresh above, since another shape may bring a picture of another size.
    const Size maskSize = l.mask->contentSize();
    l.output->beginCleared(0, 0, 0, 0);
    Sprite* paint = l.canvas->sprite();
    // The canvas sprite normally sits at its place on the screen, where strokes are aimed. It is
    // moved to the middle of the output for this one draw and must be put back, or later strokes
    // would land in the wrong place.
    const Vec2 kept = paint->position();
    paint->setPosition(maskSize.width / 2, maskSize.height / 2);
    paint->visit(Affine::identity());
    paint->setPosition(kept);
    // The mask has to come after the paint: its multiply blend works on what is already in the
    // output.
    l.mask->visit(Affine::identity());
    l.output->end();
    keepToMask(l.output, l.mask.get());
}

void ModelBase::keepToMask(RenderTexture* output, Sprite* mask) {
    // Where the mask's quad covers every pixel centre of the output, it
    // multiplies everything outside its own picture away: drawing the output
    // need cover only that.
    const Rect quad = mask->bounds();
    // Pixel centres lie half a unit inside the edges. For an output 200 pixels wide they run from
    // 0.5 to 199.5, so the quad must start at 0.5 or lower and end at 199.5 or higher; the same
    // goes for the height.
    if (quad.minX() <= 0.5f && quad.minY() <= 0.5f && quad.maxX() >= float(output->pixelWidth()) - 0.5f &&
        quad.maxY() >= float(output->pixelHeight()) - 0.5f)
        output->setContentArea(mask->contentBounds());
}

// Lips and rouge have one fixed mask, so the shape 0 passed here and in the next function does not
// select anything.
void ModelBase::initLipRenderRef(bool keep, const char* file) { buildLayer(MakeupLayer::Lip, 0, keep, file); }
void ModelBase::initRougeRenderRef(bool keep, const char* file) { buildLayer(MakeupLayer::Rouge, 0, keep, file); }
void ModelBase::initEyeBrowRenderRef(int shape, bool keep, const char* file) {
    buildLayer(MakeupLayer::EyeBrow, shape, keep, file);
}
void ModelBase::initPicRenderRef(int shape, bool keep, const char* file) {
    buildLayer(MakeupLayer::Pic, shape, keep, file);
}
void ModelBase::initEyeShadowRenderRef(int shape, bool keep, const char* file) {
    buildLayer(MakeupLayer::EyeShadow, shape, keep, file);
}
void ModelBase::initEyeLashRenderRef(int shape, bool keep, const char* file) {
    buildLayer(MakeupLayer::EyeLash, shape, keep, file);
}

// The -1 means "no new shape". It suits a redraw after a stroke, where only the canvas has
// changed.
void ModelBase::visitLip() { redrawLayer(MakeupLayer::Lip, -1); }
void ModelBase::visitRouge() { redrawLayer(MakeupLayer::Rouge, -1); }
void ModelBase::visitEyeBrow(int shape) { redrawLayer(MakeupLayer::EyeBrow, shape); }
void ModelBase::visitPic(int shape) { redrawLayer(MakeupLayer::Pic, shape); }
void ModelBase::visitEyeShadow(int shape) { redrawLayer(MakeupLayer::EyeShadow, shape); }
void ModelBase::visitEyeLash(int shape) { redrawLayer(MakeupLayer::EyeLash, shape); }

// --- ready-made pictures and the switch -------------------------------------------------------------

void ModelBase::changeLayer(MakeupLayer layer, int index, bool save) {
    const LayerRow& row = layerRow(layer);
    PaintedLayer& l = layerOf(layer);
    // Choosing the picture already shown does nothing at all, and that includes the save.
    if (index == l.index) return;
    Texture* tex = nullptr;
    if (index > 0) {
        tex = loadLayerPicture(row.what, row.readyPattern, index);
        // The texture is loaded before any state changes, so a missing picture leaves the previous
        // choice, its sprite and the saved index as they were. restoreLayer depends on this to
        // notice a failed load.
        if (!tex) return;
    }
    l.index = index;
    if (index > 0) {
        // One sprite serves all pictures of the layer: it is created on the first choice, and
        // later choices only exchange its texture.
        if (!l.readyMade) {
            l.readyMade = Sprite::create();
            l.readyMade->setPosition(convertPos(row.readyPosition));
            l.readyMade->setScale(convertScale(1));
            addChild(l.readyMade, row.readyZ);
        }
        showWhole(l.readyMade, tex);
    } else if (l.readyMade) {
        l.readyMade->removeFromParent();
        // The pointer must be cleared along with the removal, because buildLayerWith and
        // switchLayer test it to decide whether there is a picture that can hide the paint.
        l.readyMade = nullptr;
    }
    // A ready-made picture hides the paint; none shows it again.
    if (l.output) l.output->setVisible(index < 1);
    if (save) saveInt(row.indexPoint, index);
}

void ModelBase::changeLip(int index, bool save) { changeLayer(MakeupLayer::Lip, index, save); }
void ModelBase::changeEyeBrow(int index, bool save) { changeLayer(MakeupLayer::EyeBrow, index, save); }
void ModelBase::changeRouge(int index, bool save) { changeLayer(MakeupLayer::Rouge, index, save); }
void ModelBase::changePic(int index, bool save) { changeLayer(MakeupLayer::Pic, index, save); }
void ModelBase::changeEyeShadow(int index, bool save) { changeLayer(MakeupLayer::EyeShadow, index, save); }
void ModelBase::changeEyeLash(int index, bool save) { changeLayer(MakeupLayer::EyeLash, index, save); }

// Chooses between the ready-made picture and the paint, and can cut the paint to a new shape in
// the same call. Pass -1 to keep the shape. Switching alone needs no canvas, so it also works on a
// layer built for display only.
void ModelBase::switchLayer(MakeupLayer layer, bool showReadyMade, int shape, bool save) {
    const LayerRow& row = layerRow(layer);
    PaintedLayer& l = layerOf(layer);
    // Without a ready-made picture the paint is shown whatever the caller asked for; otherwise the
    // layer would go blank.
    if (!l.readyMade) {
        if (l.output) l.output->setVisible(true);
    } else {
        l.readyMade->setVisible(showReadyMade);
        if (l.output) l.output->setVisible(!showReadyMade);
    }
    if (save) {
        // The shape is recorded only when the paint is chosen. For example, showReadyMade false
        // with shape 3 saves 3 as the shape and 0 as the shown flag; with shape -1 the layer's
        // current shape is saved instead.
        if (!showReadyMade && row.shaped) saveInt(row.clipPoint, shape >= 0 ? shape : l.shape);
        saveInt(row.shownPoint, showReadyMade ? 1 : 0);
    }
    // Lips and rouge always stop here, as does a plain switch without a new shape, so neither
    // causes a redraw or a preview.
    if (!row.shaped || shape == -1) return;
    if (l.mask && l.canvas) {
        redrawLayer(layer, shape);
    } else {
        // The number is still remembered, so a later save with shape -1 writes this shape although
        // nothing was drawn with it.
        l.shape = shape;
        log::tagged(log::Level::Warn, kTag, "%s: shape %d asked of a layer without paint; nothing redrawn", row.what,
                    shape);
    }
    if (row.tipPattern) {
        const std::string file = fileFor(row.tipPattern, shape);
        if (Sprite* tip = Sprite::create(file)) {
            tip->setPosition(convertPos(row.tipPosition));
            tip->setScale(convertScale(1));
            // Far above the highest layer of the table, which is 80, and the front hair lines at
            // 401, so the preview is not hidden by either.
            addChild(tip, 5688);
            tipActionHandle(tip);
        } else {
            log::tagged(log::Level::Warn, kTag, "%s: no preview \"%s\" for shape %d", row.what, file.c_str(), shape);
        }
    }
}

void ModelBase::switchLipVisible(bool showReadyMade, bool save) {
    switchLayer(MakeupLayer::Lip, showReadyMade, -1, save);
}
void ModelBase::switchRougeVisible(bool showReadyMade, bool save) {
    switchLayer(MakeupLayer::Rouge, showReadyMade, -1, save);
}
void ModelBase::switchEyeBrowVisible(bool showReadyMade, int shape, bool save) {
    switchLayer(MakeupLayer::EyeBrow, showReadyMade, shape, save);
}
void ModelBase::switchPicVisible(bool showReadyMade, int shape, bool save) {
    switchLayer(MakeupLayer::Pic, showReadyMade, shape, save);
}
void ModelBase::switchEyeShadowVisible(bool showReadyMade, int shape, bool save) {
    switchLayer(MakeupLayer::EyeShadow, showReadyMade, shape, save);
}
void ModelBase::switchEyeLashVisible(bool showReadyMade, int shape, bool save) {
    switchLayer(MakeupLayer::EyeLash, showReadyMade, shape, save);
}

// --- saving the canvases ------------------------------------------------------------------------------------

void ModelBase::saveLayerCanvas(MakeupLayer layer) {
    const LayerRow& row = layerRow(layer);
    // What is saved is the canvas, not the masked output: the paint outside the current shape
    // survives and appears again if another shape is chosen. A layer built for display only has no
    // canvas, so the call ends in a warning.
    saveCanvasFile(layerOf(layer).canvas.get(), canvasFileName(layer), row.brushPoint, row.what);
}

void ModelBase::lipBrushSave() { saveLayerCanvas(MakeupLayer::Lip); }
void ModelBase::eyeBrowBrushSave() { saveLayerCanvas(MakeupLayer::EyeBrow); }
void ModelBase::rougeBrushSave() { saveLayerCanvas(MakeupLayer::Rouge); }
void ModelBase::picBrushSave() { saveLayerCanvas(MakeupLayer::Pic); }
void ModelBase::eyeShadowBrushSave() { saveLayerCanvas(MakeupLayer::EyeShadow); }
void ModelBase::eyeLashBrushSave() { saveLayerCanvas(MakeupLayer::EyeLash); }

void ModelBase::hairBrushSave() {
    saveCanvasFile(hairCanvas_.get(), fileFor("hairBrush%d.png", modelIdx_), MCP_HAIR_BRUSH, "hair");
}

// --- restoring a layer from the saved look ----------------------------------------------------------------------

void ModelBase::restoreLayer(MakeupLayer layer, bool displayOnly, bool fresh) {
    const LayerRow& row = layerRow(layer);
    bool opaque = false;
    // Only the flag is wanted here; the colour is looked up again when the layer is built.
    baseColour(layer, &opaque);
    // A fresh layer ignores the saved look and shows the default paint under shape 0. It is built
    // with keep false, so it cannot be painted on.
    if (fresh) {
        buildLayer(layer, 0, false, nullptr);
        return;
    }
    int shownValue = 0, index = 0, shape = 0;
    const bool shown = savedInt(row.shownPoint, row.what, &shownValue) && shownValue != 0;
    if (!savedInt(row.indexPoint, row.what, &index)) index = 0;
    if (row.shaped && !savedInt(row.clipPoint, row.what, &shape)) shape = 0;
    // A negative shape means "keep the current one" elsewhere in this class, so a damaged save
    // must not pass one on as a real shape.
    if (shape < 0) shape = 0;
    const std::string file = savedFile(row.brushPoint, row.what);

    if (displayOnly) {
        // When the ready-made picture is the one on show, the paint behind it would never be seen,
        // so it is neither loaded nor built.
        if (shown && index > 0) {
            changeLayer(layer, index, false);
            if (layerOf(layer).readyMade) return;
            // The ready-made picture is missing from the pack: show the paint instead.
        }
        Sprite* picture = file.empty() ? nullptr : loadCanvasPicture(row.what, file);
        // Lips and eyebrows always show their paint (their default colour at
        // least); the other layers only a saved picture.
        if (picture || opaque) buildLayerWith(layer, shape, false, picture);
        return;
    }
    // The picture comes first, then the paint, then the switch that settles which one is visible.
    // With index 4 and shown 0, picture 4 is loaded, the new paint starts hidden behind it, and
    // the switch then hides the picture and reveals the paint.
    if (index > 0) changeLayer(layer, index, false);
    buildLayer(layer, shape, true, file.empty() ? nullptr : file.c_str());
    // Shape -1 avoids a second redraw, since the paint was just built with the saved shape, and
    // nothing is saved because the values came from the save.
    switchLayer(layer, shown, -1, false);
}

void ModelBase::initLip(bool displayOnly, bool fresh) {
    if (!lipTop_) {
        lipTop_ = Sprite::create("mh_lip_top.png");
        if (lipTop_) {
            lipTop_->setPosition(convertPos(173, 593));
            lipTop_->setScale(convertScale(1));
            // Lies between the lip paint at 20 and the ready-made lips at 22, so the gloss covers
            // painted lips while a ready-made picture covers the gloss.
            addChild(lipTop_, 21);
        } else {
            log::tagged(log::Level::Error, kTag, "the lip gloss \"mh_lip_top.png\" cannot be loaded; shown without it");
        }
    }
    restoreLayer(MakeupLayer::Lip, displayOnly, fresh);
}

void ModelBase::initEyeBrow(bool displayOnly, bool fresh) { restoreLayer(MakeupLayer::EyeBrow, displayOnly, fresh); }
// Only lips and eyebrows can be asked for fresh; this layer and the three below always start from
// the saved look.
void ModelBase::initRouge(bool displayOnly) { restoreLayer(MakeupLayer::Rouge, displayOnly, false); }
void ModelBase::initPic(bool displayOnly) { restoreLayer(MakeupLayer::Pic, displayOnly, false); }
void ModelBase::initEyeShadow(bool displayOnly) { restoreLayer(MakeupLayer::EyeShadow, displayOnly, false); }
void ModelBase::initEyeLash(bool displayOnly) { restoreLayer(MakeupLayer::EyeLash, displayOnly, false); }

// --- the hair canvas ---------------------------------------------------------------------------------------------------

Sprite* ModelBase::getHalfModel() {
    // On the half model this is the model itself. On the full model it is a new sprite standing at
    // the bottom centre of the screen that is not added to the scene here; initHair uses it only
    // to convert coordinates. Callers must expect null when its picture is missing.
    if (!isFull_) return this;
    Sprite* half = Sprite::create("mh_model0.png");
    if (!half) {
        log::tagged(log::Level::Error, kTag, "the half body \"mh_model0.png\" cannot be loaded; no half-model frame");
        return nullptr;
    }
    Director& d = Director::instance();
    half->setPosition(d.visibleOrigin().x + d.visibleSize().width / 2,
                      d.visibleOrigin().y + half->bounds().size.height / 2);
    return half;
}

// The canvas has to exist before the two hair parts are set up, and for display only it is
// released after them. If it cannot be made, the parts are still set up without a new one.
void ModelBase::initHair(bool displayOnly) {
    const Size visible = Director::instance().visibleSize();
    RenderTexture* canvas =
        RenderTexture::create(pixels(visible.width * convertScale(1)), pixels(visible.height * convertScale(1)));
    if (!canvas) {
        log::tagged(log::Level::Error, kTag, "the hair canvas cannot be made; the hair shows her default colour");
    } else {
        const Color3B c = getHairDefaultColor();
        const std::string file = savedFile(MCP_HAIR_BRUSH, "hair");
        Sprite* picture = file.empty() ? nullptr : loadCanvasPicture("hair", file);
        if (picture) {
            picture->setScale(convertScale(1));
            // Measured after the scale is set, so half of this box moves the scaled picture's
            // lower left corner to the canvas origin.
            const Rect box = picture->bounds();
            picture->setPosition(box.size.width / 2, box.size.height / 2);
            // The default colour goes underneath, so see-through or uncovered parts of the saved
            // picture show hair colour instead of holes.
            canvas->beginCleared(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
            picture->visit(Affine::identity());
            canvas->end();
        } else {
            canvas->clear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        }
        // The canvas covers the part of the princess that fills the screen in
        // the hairdo, on either presentation.
        if (!isFull_) {
            canvas->setPosition(visibleCentre());
        } else if (Sprite* half = getHalfModel()) {
            // The screen centre is turned into a point of the half body, then into the matching
            // point of the full model, and last back into world space, which is where a canvas
            // position is expressed.
            canvas->setPosition(toWorld(convertHalfToFullPos(half->toLocal(visibleCentre()))));
        } else {
            canvas->setPosition(visibleCentre());
        }
        hairCanvas_ = canvas;
    }
    int back = 0, front = 0;
    if (!savedInt(MCP_HAIR_BACK, "hair back", &back)) back = 0;
    if (!savedInt(MCP_HAIR_FRONT, "hair front", &front)) front = 0;
    initHairBackRender(back, displayOnly);
    initHairFrontRender(front, displayOnly);
    if (displayOnly) hairCanvas_.reset();
}

// Gives the model flat-tinted hair without a canvas. Back and front are handled independently, so
// one part can change while the other is kept because its pictures are missing.
void ModelBase::createRandomHair(Color3B colour, int back, int front) {
    // Pointers to members let one loop handle both parts, each entry naming the fields that belong
    // to its part.
    struct Part {
        const char* what;
        const char* line;
        const char* clip;
        Vec2 position;
        int lineZ, tintZ;
        Sprite* ModelBase::*lineMember;
        Sprite* ModelBase::*tintMember;
        RenderTexture* ModelBase::*output;
        Retained<Sprite> ModelBase::*clipMember;
        int ModelBase::*index;
        int style;
        PictureCache* ModelBase::*cache;
    };
    const Part parts[] = {
        {"hair back", "hr_bak_gg_%d.png", "hr_bak_clip_%d.png", Vec2(309.5f, 819.3f), -1, -2,
         &ModelBase::hairBackLine_, &ModelBase::randomHairBackTint_, &ModelBase::hairBackOutput_,
         &ModelBase::hairBackClip_, &ModelBase::hairBakIdx_, back, &ModelBase::hairBackCache_},
        {"hair front", "hr_front_gg_%d.png", "hr_front_clip_%d.png", Vec2(309.5f, 819.5f), 401, 400,
         &ModelBase::hairFrontLine_, &ModelBase::randomHairFrontTint_, &ModelBase::hairFrontOutput_,
         &ModelBase::hairFrontClip_, &ModelBase::hairFrontIdx_, front, &ModelBase::hairFrontCache_},
    };
    for (const Part& p : parts) {
        Texture* lineTex = loadLayerPicture(p.what, p.line, p.style);
        ColorSprite* tint = lineTex ? ColorSprite::create(fileFor(p.clip, p.style).c_str()) : nullptr;
        // Both pictures must be there before the old hair is touched, so a failure leaves the part
        // complete rather than half replaced.
        if (!lineTex || !tint) {
            if (lineTex) log::tagged(log::Level::Error, kTag, "%s %d has no clip picture; the part is kept", p.what, p.style);
            continue;
        }
        // The rival's tinted hair replaces whatever hair the part showed.
        Sprite*& line = this->*p.lineMember;
        // These are references to the model's own members, so the assignments further down update
        // the model and leave no pointer to a removed node.
        Sprite*& oldTint = this->*p.tintMember;
        RenderTexture*& output = this->*p.output;
        dropHairCache(this->*p.cache);
        for (Node* old : {static_cast<Node*>(line), static_cast<Node*>(oldTint), static_cast<Node*>(output)})
            if (old) old->removeFromParent();
        output = nullptr;
        (this->*p.clipMember).reset();

        line = Sprite::create();
        showWhole(line, lineTex);
        line->setAnchor(1, 1);
        line->setPosition(convertPos(p.position));
        line->setScale(convertScale(1));
        addChild(line, p.lineZ);

        // The box is read once the line art has its final anchor, position and scale; its middle
        // then places the tint exactly behind the lines.
        const Rect lineBox = line->bounds();
        tint->setScale(convertScale(1));
        tint->setPosition(lineBox.midX(), lineBox.midY());
        tint->showDesignatingColor(colour);
        addChild(tint, p.tintZ);
        oldTint = tint;
        this->*p.index = p.style;
    }
}
