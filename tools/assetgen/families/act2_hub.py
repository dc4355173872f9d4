"""The hub: the three parts of the princess's suite, the seven activity entries
(armatures and their pictures), the mirror, tea table and footstool, the heart
panel with its meter, the portraits, the invitation letter and the ball boards."""
import math

from PIL import Image

from .. import style
from ..style import P, Canvas, circle, ellipse, heart, star, sparkle, polygon, rrect, fill, stroke, \
    darker, lighter, mix, radial, vgrad, linear
from .. import art2_common as A
from .. import art2_hubparts as HP
from .. import art2_figure as F
from .. import art2_fx as FX
from ..art2_common import rgb

# Hand-authored files this family copies into the pack (under assets/).
INPUTS = ["particles/letShow.plist", "particles/entryMiniGame.plist"]

OF = A.outline_fill
WALL = rgb(252, 228, 238)
WALL2 = rgb(246, 216, 232)
FLOOR = rgb(236, 196, 170)
FLOOR_Y = 770   # the floor starts at this row in all three pictures


def room_base(w):
    cv = Canvas(w, 1152)
    A.wall_paper(cv, 0, FLOOR_Y, WALL, WALL2, step=48, a=0.55)
    ctx = cv.ctx
    fill(ctx, lambda c: c.rectangle(0, FLOOR_Y - 60, w, 60), rgb(255, 246, 250))
    stroke(ctx, lambda c: (c.move_to(0, FLOOR_Y - 60), c.line_to(w, FLOOR_Y - 60)), rgb(230, 190, 210), 3)
    fill(ctx, lambda c: c.rectangle(0, 90, w, 14), rgb(255, 246, 250))
    A.floor_boards(cv, FLOOR_Y, 1152, FLOOR, n=6)
    return cv


def draw_centre():
    cv = room_base(768)
    ctx = cv.ctx
    A.window_arch(cv, 244, 150, 280, 470, night=False)
    for sg in (-1, 1):
        x = 384 + sg * 170
        OF(cv, lambda c, x=x, sg=sg: (c.move_to(x - 26, 130), c.line_to(x + 26, 130), c.curve_to(x + 10 * sg, 400, x + 40 * sg, 560, x + 30 * sg, 640),
                                      c.line_to(x - 20 * sg, 640), c.curve_to(x - 30 * sg, 500, x - 10 * sg, 300, x - 26, 130), c.close_path()),
           rgb(255, 190, 215), ow=3)
    fill(ctx, lambda c: rrect(c, 180, 120, 408, 18, 8), A.METALS["gold"])
    OF(cv, lambda c: ellipse(c, 384, 1000, 300, 90), rgb(250, 200, 225), ow=3)
    stroke(ctx, lambda c: ellipse(c, 384, 1000, 250, 70), rgb(255, 235, 245), 4)
    return cv


def draw_left():
    cv = room_base(640)
    ctx = cv.ctx
    # tiled bath corner on the left
    for j in range(12):
        for i in range(5):
            x, y = i * 60, 240 + j * 44
            if y < FLOOR_Y - 60:
                fill(ctx, lambda c, x=x, y=y: rrect(c, x + 2, y + 2, 56, 40, 5), rgb(215, 240, 245))
    stroke(ctx, lambda c: (c.move_to(300, 240), c.line_to(300, FLOOR_Y - 60)), rgb(180, 220, 230), 4)
    # vanity wall with a window seat on the right
    A.window_arch(cv, 400, 200, 180, 330, night=False)
    OF(cv, lambda c: rrect(c, 380, 520, 220, 40, 12), rgb(255, 200, 225), ow=3)
    for x in (410, 470, 530):
        OF(cv, lambda c, x=x: circle(c, x + 12, 510, 18), rgb(255, 240, 250), ow=2)
    return cv


def draw_right():
    cv = room_base(640)
    ctx = cv.ctx
    # washstand corner: a tiled splash-back on the left
    for j in range(8):
        for i in range(4):
            x, y = 340 + i * 60, 360 + j * 44
            if y < FLOOR_Y - 60:
                fill(ctx, lambda c, x=x, y=y: rrect(c, x + 2, y + 2, 56, 40, 5), rgb(220, 240, 250))
    # manicure nook: shelves of polish, low enough on the wall to stay clear of
    # the heart panel in the screen's top-right corner
    for y in (430, 520):
        OF(cv, lambda c, y=y: rrect(c, 60, y, 240, 14, 5), rgb(255, 250, 252), ow=2, outline=rgb(210, 180, 200))
        cols = [rgb(255, 110, 160), rgb(190, 120, 240), rgb(120, 200, 230), rgb(255, 190, 90), rgb(240, 70, 90), rgb(130, 220, 170)]
        for k in range(6):
            x = 80 + k * 38
            OF(cv, lambda c, x=x, y=y: rrect(c, x, y - 40, 24, 40, 7), cols[(k + y // 100) % 6], ow=2)
            OF(cv, lambda c, x=x, y=y: rrect(c, x + 7, y - 56, 10, 18, 3), rgb(80, 60, 90), ow=1.5)
    A.window_arch(cv, 90, 140, 180, 200, night=False)
    return cv


# ------------------------------------------------------------------ armatures

def armature(name, parts, anims):
    """parts: (bone, picture, pivot (x, y) y-up, anchor (ax, ay), z, parent)."""
    bones = []
    pos = {}
    for (bone, pic, pivot, anc, z, parent) in parts:
        pos[bone] = pivot
        px, py = pos.get(parent, (0, 0)) if parent else (0, 0)
        bones.append({"name": bone, "parent": parent or "", "x": round(pivot[0] - px, 3), "y": round(pivot[1] - py, 3),
                      "rotation": 0, "scaleX": 1, "scaleY": 1, "z": z,
                      "displays": [{"image": pic, "anchorX": round(anc[0], 4), "anchorY": round(anc[1], 4)}]})
    return {"format": 1, "fps": 24, "armatures": [{"name": name, "bones": bones, "animations": anims}]}


def idle(frames, timelines, name="idle", loop=True):
    return {"name": name, "frames": frames, "loop": loop, "blendFrames": 6, "timelines": timelines}


E = "sineInOut"


def sparkle_tl(frames=48):
    return [{"frame": 0, "scaleX": 0.3, "scaleY": 0.3, "opacity": 0, "easing": E},
            {"frame": int(frames * 0.25), "scaleX": 1, "scaleY": 1, "opacity": 255, "easing": E},
            {"frame": int(frames * 0.5), "scaleX": 0.6, "scaleY": 0.6, "opacity": 0, "easing": "hold"},
            {"frame": frames, "scaleX": 0.3, "scaleY": 0.3, "opacity": 0}]


def bob(key, a, frames=48, phase=0):
    h = frames // 2
    return [{"frame": 0, key: 0, "easing": E}, {"frame": h, key: a, "easing": E}, {"frame": frames, key: 0}]


WARDROBE_SQUASH = 0.8


def squash_to_floor(cv, bottom_row_from_floor, k):
    """The picture's content squashed vertically by k towards its bottom edge
    (which stands bottom_row_from_floor above the floor), same picture size."""
    img = cv.image() if hasattr(cv, "image") else cv
    w, h = img.size
    nh = max(1, int(round(h * k)))
    small = img.resize((w, nh), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(small, (0, h - nh))
    return out


def squash_about_middle(cv, k):
    img = cv.image() if hasattr(cv, "image") else cv
    w, h = img.size
    nh = max(1, int(round(h * k)))
    small = img.resize((w, nh), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(small, (0, (h - nh) // 2))
    return out


def entries():
    """name -> (armature dict, {picture name: canvas})."""
    out = {}
    sp = lambda n: "sl_%s_sparkle.png" % n
    # spa 280 x 240
    pics = {"sl_spa_tub.png": HP.spa_tub(), "sl_spa_bubbles.png": HP.spa_bubbles(), "sl_spa_duck.png": HP.spa_duck(), sp("spa"): HP.sparkle_pic()}
    parts = [("tub", "sl_spa_tub.png", (0, 100), (0.5, 0.5), 1, ""),
             ("bubbleA", "sl_spa_bubbles.png", (-70, 150), (0.5, 0.5), 3, "tub"),
             ("bubbleB", "sl_spa_bubbles.png", (40, 150), (0.5, 0.5), 3, "tub"),
             ("duck", "sl_spa_duck.png", (96, 190), (0.5, 0.5), 2, "tub"),
             ("sparkle", sp("spa"), (-118, 198), (0.5, 0.5), 4, "tub")]
    rise = lambda ph: [{"frame": 0, "y": 0, "opacity": 255 if ph == 0 else 0, "easing": "linear"},
                       {"frame": 24, "y": 30 if ph == 0 else 0, "opacity": 0 if ph == 0 else 0, "easing": "hold"},
                       {"frame": 25, "y": 0, "opacity": 0 if ph == 0 else 255, "easing": "linear"},
                       {"frame": 48, "y": 0 if ph == 0 else 30, "opacity": 255 if ph == 0 else 0}]
    out["spa"] = (armature("spa", parts, [idle(48, {"bubbleA": rise(0), "bubbleB": rise(1), "duck": bob("y", 4), "sparkle": sparkle_tl()})]), pics)
    # washface 240 x 320
    pics = {"sl_washface_basin.png": HP.wf_basin(), "sl_washface_mirror.png": HP.wf_mirror(), "sl_washface_towel.png": HP.wf_towel(),
            "sl_washface_drop.png": HP.wf_drop(), sp("washface"): HP.sparkle_pic()}
    parts = [("basin", "sl_washface_basin.png", (0, 90), (0.5, 0.5), 1, ""),
             ("mirror", "sl_washface_mirror.png", (0, 248), (0.5, 0.5), 0, "basin"),
             ("towel", "sl_washface_towel.png", (-75, 238), (0.5, 1.0), 2, "basin"),
             ("drop", "sl_washface_drop.png", (22, 126), (0.5, 0.5), 3, "basin"),
             ("sparkle", sp("washface"), (58, 296), (0.5, 0.5), 4, "basin")]
    drop = [{"frame": 0, "y": 0, "opacity": 255, "easing": "quadIn"}, {"frame": 20, "y": -40, "opacity": 0, "easing": "hold"},
            {"frame": 48, "y": 0, "opacity": 255}]
    glint = [{"frame": 0, "opacity": 255, "easing": E}, {"frame": 24, "opacity": 215, "easing": E}, {"frame": 48, "opacity": 255}]
    out["washface"] = (armature("washface", parts, [idle(48, {"drop": drop, "towel": [{"frame": 0, "rotation": -3, "easing": E}, {"frame": 24, "rotation": 3, "easing": E}, {"frame": 48, "rotation": -3}],
                                                               "mirror": glint, "sparkle": sparkle_tl()})]), pics)
    # comb 260 x 320
    pics = {"sl_comb_chair.png": HP.comb_chair(), "sl_comb_dryer.png": HP.comb_dryer(), "sl_comb_comb.png": HP.comb_comb(), sp("comb"): HP.sparkle_pic()}
    parts = [("chair", "sl_comb_chair.png", (0, 130), (0.5, 0.5), 1, ""),
             ("dryer", "sl_comb_dryer.png", (78, 310), (0.5, 1.0), 2, "chair"),
             ("comb", "sl_comb_comb.png", (-74, 284), (0.5, 0.5), 3, "chair"),
             ("sparkle", sp("comb"), (-104, 170), (0.5, 0.5), 4, "chair")]
    out["comb"] = (armature("comb", parts, [idle(48, {"comb": [{"frame": 0, "y": -8, "rotation": -8, "easing": E}, {"frame": 24, "y": 8, "rotation": 8, "easing": E},
                                                                 {"frame": 48, "y": -8, "rotation": -8}],
                                                        "dryer": [{"frame": 0, "rotation": -4, "easing": E}, {"frame": 24, "rotation": 4, "easing": E}, {"frame": 48, "rotation": -4}],
                                                        "sparkle": sparkle_tl()})]), pics)
    # makeup 300 x 340
    pics = {"sl_makeup_table.png": HP.mk_table(), "sl_makeup_mirror.png": HP.mk_mirror(), "sl_makeup_lipstick.png": HP.mk_lipstick(),
            "sl_makeup_puff.png": HP.mk_puff(), sp("makeup"): HP.sparkle_pic()}
    parts = [("table", "sl_makeup_table.png", (0, 85), (0.5, 0.5), 1, ""),
             ("mirror", "sl_makeup_mirror.png", (0, 252), (0.5, 0.5), 0, "table"),
             ("lipstick", "sl_makeup_lipstick.png", (-104, 166), (0.5, 0.0), 2, "table"),
             ("puff", "sl_makeup_puff.png", (100, 164), (0.5, 0.0), 3, "table"),
             ("sparkle", sp("makeup"), (118, 312), (0.5, 0.5), 4, "table")]
    hop = [{"frame": 0, "y": 0, "easing": "quadOut"}, {"frame": 8, "y": 10, "easing": "quadIn"}, {"frame": 16, "y": 0, "easing": "hold"}, {"frame": 48, "y": 0}]
    bounce = [{"frame": 0, "y": 0, "easing": "hold"}, {"frame": 24, "y": 0, "scaleY": 1, "easing": "quadOut"}, {"frame": 30, "y": 6, "scaleY": 1.06, "easing": "quadIn"},
              {"frame": 36, "y": 0, "scaleY": 0.94, "easing": E}, {"frame": 40, "y": 0, "scaleY": 1, "easing": "hold"}, {"frame": 48, "y": 0}]
    pulse = [{"frame": 0, "opacity": 255, "easing": E}, {"frame": 24, "opacity": 210, "easing": E}, {"frame": 48, "opacity": 255}]
    out["makeup"] = (armature("makeup", parts, [idle(48, {"mirror": pulse, "lipstick": hop, "puff": bounce, "sparkle": sparkle_tl()})]), pics)
    # cloth 300 x 400
    pics = {"sl_cloth_wardrobe.png": HP.cl_wardrobe(), "sl_cloth_doorL.png": HP.cl_door("L"), "sl_cloth_doorR.png": HP.cl_door("R"),
            "sl_cloth_dress.png": HP.cl_dress(), sp("cloth"): HP.sparkle_pic()}
    # The wardrobe stands 0.8 of its box tall, on the box's floor: its top stays
    # below the heart panel in the screen's top-right corner whenever the room
    # scrolls it there. The box (the wardrobe picture) keeps its size, so the
    # entry's centre stays where the room places it.
    k = WARDROBE_SQUASH
    pics["sl_cloth_wardrobe.png"] = squash_to_floor(pics["sl_cloth_wardrobe.png"], 0.0, k)
    for door in ("sl_cloth_doorL.png", "sl_cloth_doorR.png"):
        pics[door] = squash_about_middle(pics[door], k)
    parts = [("wardrobe", "sl_cloth_wardrobe.png", (0, 200), (0.5, 0.5), 1, ""),
             ("doorL", "sl_cloth_doorL.png", (-72, 196 * k), (1.0, 0.5), 0, "wardrobe"),
             ("doorR", "sl_cloth_doorR.png", (72, 196 * k), (0.0, 0.5), 0, "wardrobe"),
             ("dress", "sl_cloth_dress.png", (0, 330 * k), (0.5, 1.0), 2, "wardrobe"),
             ("sparkle", sp("cloth"), (112, 372 * k), (0.5, 0.5), 3, "wardrobe")]
    breathe = [{"frame": 0, "scaleX": 1, "easing": E}, {"frame": 24, "scaleX": 0.92, "easing": E}, {"frame": 48, "scaleX": 1}]
    out["cloth"] = (armature("cloth", parts, [idle(48, {"doorL": breathe, "doorR": breathe,
                                                         "dress": [{"frame": 0, "rotation": -3, "easing": E}, {"frame": 24, "rotation": 3, "easing": E}, {"frame": 48, "rotation": -3}],
                                                         "sparkle": sparkle_tl()})]), pics)
    # nail 260 x 260
    pics = {"sl_nail_table.png": HP.nl_table(), "sl_nail_bottleA.png": HP.nl_bottle(rgb(255, 110, 165)), "sl_nail_bottleB.png": HP.nl_bottle(rgb(90, 150, 240)),
            "sl_nail_brush.png": HP.nl_brush(), sp("nail"): HP.sparkle_pic()}
    parts = [("table", "sl_nail_table.png", (0, 75), (0.5, 0.5), 1, ""),
             ("bottleA", "sl_nail_bottleA.png", (-56, 120), (0.5, 0.0), 2, "table"),
             ("bottleB", "sl_nail_bottleB.png", (-10, 116), (0.5, 0.0), 3, "table"),
             ("brush", "sl_nail_brush.png", (48, 118), (0.5, 0.0), 4, "table"),
             ("sparkle", sp("nail"), (100, 212), (0.5, 0.5), 5, "table")]
    hopA = [{"frame": 0, "y": 0, "easing": "quadOut"}, {"frame": 6, "y": 12, "easing": "quadIn"}, {"frame": 12, "y": 0, "easing": "hold"}, {"frame": 48, "y": 0}]
    hopB = [{"frame": 0, "y": 0, "easing": "hold"}, {"frame": 24, "y": 0, "easing": "quadOut"}, {"frame": 30, "y": 12, "easing": "quadIn"}, {"frame": 36, "y": 0, "easing": "hold"}, {"frame": 48, "y": 0}]
    out["nail"] = (armature("nail", parts, [idle(48, {"bottleA": hopA, "bottleB": hopB,
                                                       "brush": [{"frame": 0, "rotation": -15, "easing": E}, {"frame": 24, "rotation": 15, "easing": E}, {"frame": 48, "rotation": -15}],
                                                       "sparkle": sparkle_tl()})]), pics)
    # wings 260 x 300
    pics = {"sl_wings_stand.png": HP.wg_stand(), "sl_wings_wingL.png": HP.wg_wing("L"), "sl_wings_wingR.png": HP.wg_wing("R"), sp("wings"): HP.sparkle_pic()}
    parts = [("stand", "sl_wings_stand.png", (0, 130), (0.5, 0.5), 1, ""),
             ("wingL", "sl_wings_wingL.png", (-8, 222), (1.0, 100 / 160.0), 0, "stand"),
             ("wingR", "sl_wings_wingR.png", (8, 222), (0.0, 100 / 160.0), 0, "stand"),
             ("sparkle", sp("wings"), (96, 276), (0.5, 0.5), 2, "stand")]
    flapL = [{"frame": 0, "rotation": 0, "easing": E}, {"frame": 12, "rotation": 12, "easing": E}, {"frame": 24, "rotation": -12, "easing": E}, {"frame": 36, "rotation": 0, "easing": "hold"}, {"frame": 48, "rotation": 0}]
    flapR = [dict(k, rotation=-k["rotation"]) for k in flapL]
    out["wings"] = (armature("wings", parts, [idle(48, {"wingL": flapL, "wingR": flapR, "sparkle": sparkle_tl()})]), pics)
    return out


def letter():
    pics = {"sl_letter_envelope.png": HP.lt_envelope(), "sl_letter_flap.png": HP.lt_flap(), "sl_letter_card.png": HP.lt_card(),
            "sl_letter_seal.png": HP.lt_seal(), "sl_letter_sparkle.png": HP.sparkle_pic(44)}
    # origin at the envelope's bottom centre; the rest pose is the open letter
    parts = [("envelope", "sl_letter_envelope.png", (0, 60), (0.5, 0.5), 1, ""),
             ("flap", "sl_letter_flap.png", (0, 120), (0.5, 0.0), 0, "envelope"),
             ("card", "sl_letter_card.png", (0, 100), (0.5, 0.5), 3, "envelope"),
             ("seal", "sl_letter_seal.png", (0, 150), (0.5, 0.5), 4, "flap"),
             ("sparkle", "sl_letter_sparkle.png", (118, 150), (0.5, 0.5), 5, "envelope")]
    act1 = idle(36, {
        "envelope": [{"frame": 0, "scaleX": 0.2, "scaleY": 0.2, "easing": "quadOut"}, {"frame": 7, "scaleX": 1.1, "scaleY": 1.1, "easing": E},
                     {"frame": 10, "scaleX": 1, "scaleY": 1, "easing": "hold"}, {"frame": 36, "scaleX": 1, "scaleY": 1}],
        "seal": [{"frame": 0, "scaleX": 1, "scaleY": 1, "easing": "hold"}, {"frame": 10, "scaleX": 1, "scaleY": 1, "easing": E},
                 {"frame": 15, "scaleX": 1.25, "scaleY": 1.25, "easing": E}, {"frame": 20, "scaleX": 1, "scaleY": 1, "easing": "hold"}, {"frame": 36, "scaleX": 1, "scaleY": 1}],
        "flap": [{"frame": 0, "scaleY": -1, "easing": "hold"}, {"frame": 20, "scaleY": -1, "easing": E}, {"frame": 30, "scaleY": 1, "easing": "hold"}, {"frame": 36, "scaleY": 1}],
        "card": [{"frame": 0, "y": -30, "opacity": 0, "easing": "hold"}, {"frame": 20, "y": -30, "opacity": 0, "easing": E},
                 {"frame": 30, "y": 0, "opacity": 255, "easing": "hold"}, {"frame": 36, "y": 0, "opacity": 255}],
        "sparkle": [{"frame": 0, "opacity": 0, "scaleX": 0.3, "scaleY": 0.3, "easing": "hold"}, {"frame": 30, "opacity": 0, "scaleX": 0.3, "scaleY": 0.3, "easing": E},
                    {"frame": 33, "opacity": 255, "scaleX": 1, "scaleY": 1, "easing": E}, {"frame": 36, "opacity": 0, "scaleX": 0.6, "scaleY": 0.6}],
    }, name="act1", loop=True)
    act2 = idle(48, {
        "card": bob("y", 4),
        "seal": [{"frame": 0, "opacity": 255, "easing": E}, {"frame": 24, "opacity": 200, "easing": E}, {"frame": 48, "opacity": 255}],
        "sparkle": sparkle_tl(48),
    }, name="act2", loop=True)
    return armature("letter", parts, [act1, act2]), pics


# ------------------------------------------------------------------ furniture

def draw_jinzi():
    cv = Canvas(170, 360)
    OF(cv, lambda c: rrect(c, 80, 250, 10, 90, 4), A.METALS["gold"], ow=2)
    OF(cv, lambda c: (c.move_to(40, 352), c.curve_to(60, 330, 110, 330, 130, 352), c.close_path()), A.METALS["gold"], ow=2)
    OF(cv, lambda c: ellipse(c, 85, 150, 70, 110), A.METALS["gold"], ow=3)
    cv.ctx.new_path(); ellipse(cv.ctx, 85, 150, 58, 98)
    cv.ctx.set_source(linear(30, 50, 140, 250, [(0, rgb(235, 245, 255)), (0.5, rgb(195, 220, 245)), (1, rgb(235, 240, 255))])); cv.ctx.fill()
    stroke(cv.ctx, lambda c: (c.move_to(50, 130), c.line_to(80, 80), c.move_to(56, 170), c.line_to(104, 92)), P["white"], 6, 0.8)
    A.m_bow(cv, 85, 36, 56, rgb(255, 120, 175))
    return cv


def draw_zuozi():
    cv = Canvas(260, 180)
    oc = rgb(200, 175, 195)
    OF(cv, lambda c: rrect(c, 122, 110, 16, 60, 5), rgb(255, 255, 255), ow=2.5, outline=oc)
    OF(cv, lambda c: ellipse(c, 130, 170, 44, 7), rgb(255, 255, 255), ow=2.5, outline=oc)
    OF(cv, lambda c: ellipse(c, 130, 106, 124, 26), rgb(255, 255, 255), ow=3, outline=oc)
    stroke(cv.ctx, lambda c: ellipse(c, 130, 112, 118, 22), rgb(255, 200, 220), 3)
    # teapot
    tp = rgb(190, 230, 215)
    OF(cv, lambda c: (c.move_to(64, 66), c.curve_to(40, 60, 36, 84, 50, 92)), tp, ow=3)
    OF(cv, lambda c: polygon(c, [(112, 86), (132, 60), (138, 64), (122, 92)], 3), tp, ow=2.5)
    OF(cv, lambda c: ellipse(c, 88, 80, 32, 26), tp, ow=2.5)
    OF(cv, lambda c: ellipse(c, 88, 56, 14, 6), tp, ow=2)
    fill(cv.ctx, lambda c: circle(c, 88, 48, 4), A.METALS["gold"])
    fill(cv.ctx, lambda c: heart(c, 88, 82, 16), rgb(255, 150, 190))
    # plate of cupcakes
    OF(cv, lambda c: ellipse(c, 180, 100, 46, 10), rgb(255, 250, 255), ow=2, outline=oc)
    for (x, col) in ((160, rgb(255, 170, 200)), (198, rgb(200, 170, 250)), (179, rgb(255, 235, 150))):
        y = 84 if x != 179 else 76
        OF(cv, lambda c, x=x, y=y: polygon(c, [(x - 12, y), (x + 12, y), (x + 9, y + 16), (x - 9, y + 16)], 2), rgb(240, 200, 150), ow=1.8)
        OF(cv, lambda c, x=x, y=y, col=col: ellipse(c, x, y - 2, 14, 10), col, ow=1.8)
        fill(cv.ctx, lambda c, x=x, y=y: circle(c, x, y - 12, 4), rgb(230, 40, 70))
    return cv


def draw_taizi():
    cv = Canvas(240, 150)
    col = rgb(255, 150, 190)
    for x in (44, 196):
        OF(cv, lambda c, x=x: (c.move_to(x - 8, 110), c.curve_to(x - 10, 130, x - 6, 142, x, 146), c.curve_to(x + 6, 142, x + 10, 130, x + 8, 110), c.close_path()),
           A.METALS["gold"], ow=2)
    style.shape(cv, lambda c: rrect(c, 10, 40, 220, 80, 40), col, outline_w=3, shadow=False)
    for x in (60, 120, 180):
        fill(cv.ctx, lambda c, x=x: circle(c, x, 78, 5), lighter(col, 0.55))
        stroke(cv.ctx, lambda c, x=x: circle(c, x, 78, 5), darker(col, 0.3), 1.5)
    stroke(cv.ctx, lambda c: (c.move_to(14, 104), c.line_to(226, 104)), A.METALS["gold"], 4)
    for k in range(10):
        fill(cv.ctx, lambda c, k=k: circle(c, 22 + k * 22, 112, 5), A.METALS["gold"])
    return cv


# ------------------------------------------------------------------ heart panel

def draw_infos_bg():
    cv = Canvas(250, 240)
    ctx = cv.ctx
    card = lambda c: rrect(c, 12, 12, 226, 216, 36)
    # lace: scallops around the card, half outside its edge
    pts = [(x, 12) for x in range(30, 224, 16)] + [(x, 228) for x in range(30, 224, 16)] + \
          [(12, y) for y in range(30, 214, 16)] + [(238, y) for y in range(30, 214, 16)]
    for (x, y) in pts:
        fill(ctx, lambda c, x=x, y=y: circle(c, x, y, 10), rgb(255, 245, 250))
        stroke(ctx, lambda c, x=x, y=y: circle(c, x, y, 10), rgb(240, 180, 205), 1.5)
    style.shape(cv, card, rgb(255, 175, 205), outline=rgb(220, 110, 150), outline_w=3, shadow=False)
    style.gloss_band(ctx, card, 12, 90, 0.3)
    # gold-rimmed round frame for the portrait at (130, 124) y-up
    fx, fy = 130, 240 - 124
    OF(cv, lambda c: circle(c, fx, fy, 82), A.METALS["gold"], ow=2)
    fill(ctx, lambda c: circle(c, fx, fy, 75), rgb(255, 235, 242))
    stroke(ctx, lambda c: circle(c, fx, fy, 75), darker(A.METALS["gold"], 0.3), 2)
    # the heart meter's empty track, under the bar (centre (117, 110) y-up): a pale
    # groove with empty heart marks, so how much is still to fill shows at a glance
    mx, my = 117, 240 - 110
    ctx.new_path(); arc_ring(ctx, mx, my, 83, 105, 150, 285)
    ctx.set_source_rgba(1, 1, 1, 0.92); ctx.fill()
    ctx.save()
    ctx.new_path(); arc_ring(ctx, mx, my, 83, 105, 150, 285); ctx.clip()
    ctx.new_path(); arc_ring(ctx, mx, my, 83, 89, 150, 285)
    ctx.set_source_rgba(0.85, 0.45, 0.6, 0.35); ctx.fill()
    for k in range(7):
        a = math.radians(160 + k * 18 - 90)
        stroke(ctx, lambda c, a=a: heart(c, mx + 94 * math.cos(a), my + 94 * math.sin(a), 10), rgb(240, 150, 185), 1.6)
    ctx.restore()
    return cv


def arc_ring(ctx, cx, cy, r0, r1, a0, a1):
    """Ring segment between radii r0 and r1, angles measured clockwise from 12 o'clock (degrees)."""
    s, e = math.radians(a0 - 90), math.radians(a1 - 90)
    ctx.new_sub_path()
    ctx.arc(cx, cy, r1, s, e)
    ctx.arc_negative(cx, cy, r0, e, s)
    ctx.close_path()


def draw_infos_bar():
    cv = Canvas(220, 220)
    ctx = cv.ctx
    c0 = 110
    ctx.new_path(); arc_ring(ctx, c0, c0, 83, 105, 150, 285)
    # pink-to-red along the arc: a linear gradient from its start (lower right) to its end (upper left)
    ctx.set_source(linear(c0 + 60, c0 + 90, c0 - 100, c0 - 30, [(0, rgb(255, 150, 190)), (1, rgb(225, 30, 70))]))
    ctx.fill()
    ctx.save()
    ctx.new_path(); arc_ring(ctx, c0, c0, 83, 105, 150, 285); ctx.clip()
    ctx.new_path(); arc_ring(ctx, c0, c0, 96, 103, 150, 285)
    ctx.set_source_rgba(1, 1, 1, 0.45); ctx.fill()
    for k in range(7):
        a = math.radians(160 + k * 18 - 90)
        fill(ctx, lambda c, a=a: heart(c, c0 + 94 * math.cos(a), c0 + 94 * math.sin(a), 10), P["white"], 0.9)
    ctx.restore()
    return cv


def draw_infos_top():
    cv = Canvas(178, 174)
    ctx = cv.ctx
    cx, cy = 117, 64
    gold = A.METALS["gold"]
    for r in (83, 105):
        stroke(ctx, lambda c, r=r: c.arc(cx, cy, r, math.radians(150 - 90), math.radians(285 - 90)), darker(gold, 0.35), 4.5)
        stroke(ctx, lambda c, r=r: c.arc(cx, cy, r, math.radians(150 - 90), math.radians(285 - 90)), gold, 2.5)
    for (a, size) in ((150, 16), (285, 26)):
        rad = math.radians(a - 90)
        x, y = cx + 94 * math.cos(rad), cy + 94 * math.sin(rad)
        OF(cv, lambda c, x=x, y=y, size=size: heart(c, x, y, size), rgb(255, 90, 140), ow=2, outline=darker(gold, 0.3))
    return cv


# ------------------------------------------------------------------ ball boards

def draw_board(kind, cn):
    cv = Canvas(520, 340)
    ctx = cv.ctx
    card = lambda c: rrect(c, 6, 6, 508, 328, 34)
    cv.shadow(card, dy=3, blur=4, alpha=0.25)
    fill(ctx, card, rgb(255, 250, 240))
    stroke(ctx, card, rgb(255, 130, 180), 10)
    stroke(ctx, lambda c: rrect(c, 18, 18, 484, 304, 26), rgb(255, 200, 220), 2.5)
    # bows on the upper corners and half way down the sides: the buttons sit
    # along the bottom edge, where bows would lie under them
    for (x, y, s) in ((22, 22, 34), (498, 22, 34), (14, 190, 24), (506, 190, 24)):
        A.m_bow(cv, x, y, s, rgb(255, 110, 165))
    if kind == "goto":
        # a tiny ballroom with a crown above it
        cx = 260
        OF(cv, lambda c: rrect(c, cx - 60, 60, 120, 60, 6), rgb(255, 240, 200), ow=2, outline=rgb(210, 170, 90))
        for x in (cx - 44, cx - 8, cx + 28):
            OF(cv, lambda c, x=x: (c.move_to(x, 116), c.line_to(x, 84), c.arc(x + 8, 84, 8, math.pi, 0), c.line_to(x + 16, 116), c.close_path()),
               rgb(120, 110, 200), ow=1.5, outline=rgb(210, 170, 90))
        style.gold_tiara(cv, cx, 44, 56, 30)
    else:
        for k, x in enumerate((200, 260, 320)):
            stroke(ctx, lambda c, x=x: heart(c, x, 82, 44), rgb(255, 130, 170), 4)
            if k == 0:
                fill(ctx, lambda c, x=x: heart(c, x, 82, 36), rgb(255, 130, 170))
    words = {("goto", False): "The royal ball is about to begin! Shall we go now?",
             ("goto", True): "皇家舞会马上就要开始啦！现在就去吗？",
             ("unable", False): "Not enough hearts for the ball yet. Play a makeover game to earn more?",
             ("unable", True): "爱心还不够，暂时不能参加舞会。先玩一个装扮游戏赚爱心吧？"}[(kind, cn)]
    size = 30
    while True:
        lines = A.wrap_lines(ctx, words, size, 440, cn)
        lh = size * 1.3
        if len(lines) * lh <= 116 or size <= 22:
            break
        size -= 1
    y0 = 184 - (len(lines) - 1) * lh / 2.0
    for i, ln in enumerate(lines):
        style.text(cv, ln, 260, y0 + i * lh, size, fill_=rgb(170, 60, 120), outlines=[(4, P["white"])], max_w=470)
    return cv


def build(pack):
    pack.jpeg("image/sl_cbg.jpg", draw_centre())
    pack.jpeg("image/sl_lbg.jpg", draw_left())
    pack.jpeg("image/sl_rbg.jpg", draw_right())
    for name, (arm, pics) in entries().items():
        for pic, cv in pics.items():
            pack.png("image/" + pic, cv)
        pack.data("image/%s.ExportJson" % name, A.json_text(arm))
    arm, pics = letter()
    for pic, cv in pics.items():
        pack.png("image/" + pic, cv)
    pack.data("image/letter.ExportJson", A.json_text(arm))
    pack.png("image/sl_jinzi.png", draw_jinzi())
    pack.png("image/sl_zuozi.png", draw_zuozi())
    pack.png("image/sl_taizi.png", draw_taizi())
    pack.png("image/comm_infos_bg.png", draw_infos_bg())
    pack.png("image/comm_infos_bar.png", draw_infos_bar())
    pack.png("image/comm_infos_top.png", draw_infos_top())
    for n in range(4):
        pack.png("image/comm_infos_head%d.png" % n, F.portrait(n, 150))
    for kind in ("goto", "unable"):
        pack.png("image/dance_%s.png" % kind, draw_board(kind, False))
        pack.png("image/dance_%s_cn.png" % kind, draw_board(kind, True))
    A.copy_particles(pack, ["letShow.plist", "entryMiniGame.plist"])
