"""The configuration lists of the tools strips, the dress-up pad and the colour palettes.

Written from the tables below: every scalar is text (the readers convert it),
points are "{x,y}". Tools are numbered across pages in file order; that number
is what each activity reacts to."""

OFF = {1: ["{0,0}"], 2: ["{-110,0}", "{110,0}"], 3: ["{-200,0}", "{0,0}", "{200,0}"],
       4: ["{-195,0}", "{-65,0}", "{65,0}", "{195,0}"],
       6: ["{-220,0}", "{-132,0}", "{-44,0}", "{44,0}", "{132,0}", "{220,0}"]}


def s(v):
    return str(v)


def tb(v):
    return "true" if v else "false"


def prices(*groups):
    out = []
    for n, v in groups:
        out += [str(v)] * n
    return out


def detail(lock, count=None, cat=None, gold=None, fmt="%spdp_col_%d.png", colors=None, special=None):
    d = {"detailLockType": s(lock)}
    if lock == 0:
        d["detailCount_dLType0"] = s(count)
    elif lock == 1:
        d["nestKey_dLType1"] = cat
    else:
        d["detailGoldArr_dLType2"] = [s(g) for g in gold]
    d["detailFileFormat"] = fmt
    if colors:
        d["detailColorFile"] = colors
    if special:
        d["detailSpecialIcons"] = {str(k): v for k, v in special.items()}
    return d


def page(files, offsets, gold=None, drag=None, brush=None, details=None, child=None):
    p = {"toolFiles": files, "centerPointDistance": offsets}
    if child:
        p["childPos"] = child
    if drag:
        p["isDragAble"] = [tb(v) for v in drag]
    if brush:
        p["isBrushAble"] = [tb(v) for v in brush]
    if gold:
        p["needGold_lType2"] = [s(v) for v in gold]
    if details is not None:
        p["detailPanleInfos"] = details
    return p


def root(hide, lock, key, pages):
    r = {"isCanHidePanel": tb(hide), "lockType": s(lock)}
    if key:
        r["nestKey_lType12"] = key
    r["pageTipType"] = "0"
    r["pageNestInfos"] = pages
    return r


ERASER = {0: "pdp_eraser_icon.png"}
NONE = {0: "pdp_none.png"}


def spa():
    return root(False, 2, "toolGold_0_%d", [
        page(["tp_spa_candle0", "tp_spa_candle1", "tp_spa_candle2", "tp_spa_petal"],
             ["{-195,5}", "{-65,5}", "{65,5}", "{195,0}"], gold=[0, 0, 20, 0]),
        page(["tp_spa_water0", "tp_spa_water1", "tp_spa_water2"], OFF[3], gold=[0, 0, 15]),
        page(["tp_spa_shampoo0", "tp_spa_shampoo1", "tp_spa_shampoo2", "tp_spa_shower"],
             ["{-195,35}", "{-65,35}", "{65,35}", "{195,-150}"], gold=[0, 0, 15, 0], drag=[1, 1, 1, 1]),
        page(["tp_spa_conditioner", "tp_spa_shower"], ["{-110,25}", "{110,-150}"], gold=[0, 0], drag=[1, 1]),
        page(["tp_spa_dryer", "tp_spa_comb", "tp_next"], ["{-155,-170}", "{25,0}", "{200,0}"], gold=[0, 0, 0],
             drag=[1, 1, 0]),
    ])


def face():
    return root(False, 2, "toolGold_1_%d", [
        page(["tp_fa_cleanser0", "tp_fa_cleanser1", "tp_fa_cleanser2", "tp_spa_shower"],
             ["{-195,25}", "{-65,25}", "{65,25}", "{195,-150}"], gold=[0, 0, 15, 0], drag=[1, 1, 1, 1]),
        page(["tp_fa_mask0", "tp_spa_shower"], ["{-110,0}", "{110,-150}"], gold=[0, 0], drag=[1, 1],
             child=["{50,70}", "{0,0}"]),
        page(["tp_fa_pimple", "tp_fa_pimpleCream"], ["{-110,10}", "{110,0}"], gold=[0, 0], drag=[1, 1],
             child=["{0,0}", "{60,70}"]),
        page(["tp_fa_mask1", "tp_spa_shower"], ["{-110,0}", "{110,-150}"], gold=[25, 0], drag=[1, 1],
             child=["{50,70}", "{0,0}"]),
        page(["tp_fa_eyePatch", "tp_fa_eyeBag", "tp_fa_tweezers"], ["{-200,0}", "{0,10}", "{200,10}"],
             gold=[0, 0, 0], drag=[0, 1, 1],
             details=[detail(2, gold=[0, 0, 0, 0, 15, 20], fmt="%sfa_mm_%d.png")]),
        page(["tp_fa_cream", "tp_fa_spray", "tp_next"], OFF[3], gold=[0, 0, 0], drag=[1, 1, 0],
             child=["{0,0}", "{50,60}", "{0,0}"]),
    ])


def makeup():
    def brush_page(prefix, ready, gold5, ncol, colfile, fmt_ready, cat):
        files = ["%s%d" % (prefix, i) for i in range(5)] + [ready]
        d_brush = detail(0, count=ncol, colors=colfile, special=ERASER)
        return page(files, OFF[6], gold=[0, 0, 0, 0, gold5, 0], brush=[1, 1, 1, 1, 1, 0],
                    details=[d_brush] * 5 + [detail(1, cat=cat, fmt=fmt_ready, special=NONE)])
    return root(False, 2, "toolGold_3_%d", [
        page(["tp_mu_sponge", "tp_mu_pupil"], OFF[2], gold=[0, 0], drag=[1, 0], child=["{50,58}", "{0,0}"],
             details=[{}, detail(1, cat="pupil", fmt="%smu_puil_%d.png")]),
        page(["tp_mu_rougeBrush", "tp_mu_rouge"], OFF[2], gold=[0, 0], brush=[1, 0], child=["{62,62}", "{0,0}"],
             details=[detail(0, count=12, colors="rougeCol.plist", special=ERASER),
                      detail(1, cat="rouge", fmt="%smu_rouge_%d.png", special=NONE)]),
        brush_page("tp_mu_esBrush", "tp_mu_es", 20, 16, "esCol.plist", "%smu_es_%d.png", "eyeShadow"),
        brush_page("tp_mu_elBrush", "tp_mu_el", 20, 10, "elCol.plist", "%smu_el_%d.png", "eyeLash"),
        brush_page("tp_mu_ebBrush", "tp_mu_eb", 15, 10, "ebCol.plist", "%smu_eb_%d.png", "eyeBrow"),
        brush_page("tp_mu_picBrush", "tp_mu_pic", 25, 16, "picCol.plist", "%smu_pic_%d.png", "facePic"),
        page(["tp_mu_lipBrush", "tp_mu_lip", "tp_next"], OFF[3], gold=[0, 0, 0], brush=[1, 0, 0],
             child=["{50,62}", "{0,0}", "{0,0}"],
             details=[detail(0, count=16, colors="lipCol.plist", special=ERASER),
                      detail(1, cat="lip", fmt="%smu_lip_%d.png", special=NONE)]),
    ])


def hair():
    return root(True, 0, None, [
        page(["tp_hr_back", "tp_hr_front"], OFF[2],
             details=[detail(2, gold=prices((10, 0)) + ["20", "25", "30"], fmt="%shr_bak_%d.png"),
                      detail(2, gold=prices((21, 0)) + ["15", "20", "25", "30", "35"], fmt="%shr_front_%d.png")]),
        page(["tp_hr_brush", "tp_hr_pp"], ["{-110,0}", "{110,30}"], brush=[1, 1],
             details=[detail(1, cat="hairColor", colors="hairCol.plist", special=ERASER),
                      detail(2, gold=prices((15, 0)) + ["15", "20", "30", "40"], colors="sprayCol.plist",
                             special={0: "pdp_eraser_icon.png", 15: "pdp_mc1_full.png"})]),
        page(["tp_hr_hat", "tp_hr_flower", "tp_next"], OFF[3],
             details=[detail(0, count=10, fmt="%sdu_hat_%d.png", special=NONE),
                      detail(2, gold=prices((9, 0)) + ["15", "20", "25"], fmt="%shr_flower_%d.png")]),
    ])


def nails():
    return root(False, 2, "toolGold_5_%d", [
        page(["tp_nail_shape", "tp_nail_polish"], OFF[2], gold=[0, 0], brush=[0, 1],
             details=[detail(0, count=6, fmt="%snail_sharp%d.png"),
                      detail(0, count=16, colors="polishCol.plist", special=ERASER)]),
        page(["tp_nail_flower", "tp_nail_pattern"], OFF[2], gold=[0, 0], drag=[1, 0], brush=[0, 1],
             child=["{50,60}", "{0,0}"],
             details=[{}, detail(0, count=9, fmt="%snail_pic_%d.png", special=ERASER)]),
        page(["tp_nail_magic", "tp_nail_tattoo"], OFF[2], gold=[30, 0], brush=[0, 1],
             details=[detail(0, count=7, fmt="%snail_magic%d.png", special=NONE),
                      detail(2, gold=prices((7, 0)) + ["15", "20"], fmt="%snail_tattoo_%d.png", special=ERASER)]),
        page(["tp_nail_applique"], OFF[1], gold=[0],
             details=[detail(2, gold=prices((9, 0)) + ["15", "20", "25"], fmt="%snail_ale_%d.png")]),
        page(["tp_nail_ring", "tp_nail_bct", "tp_next"], OFF[3], gold=[0, 0, 0],
             details=[detail(2, gold=prices((7, 0)) + ["20", "25", "30"], fmt="%snail_ring_%d.png"),
                      detail(0, count=7, fmt="%snail_bct_%d.png", special=NONE)]),
    ])


def design():
    return root(True, 0, None, [
        page(["tp_dn_wing"], OFF[1],
             details=[detail(2, gold=prices((13, 0)) + ["20", "25", "30", "40"], fmt="%sdn_wing_gg_%d.png", special=NONE)]),
        page(["tp_dn_pen1", "tp_dn_pen2"], OFF[2], brush=[1, 1],
             details=[detail(0, count=22, colors="brush1Col.plist", special=ERASER),
                      detail(0, count=22, colors="brush2Col.plist", special=ERASER)]),
        page(["tp_dn_sticker", "tp_next"], OFF[2],
             details=[detail(2, gold=prices((8, 0)) + ["15", "15", "20", "25"], fmt="%sdn_sp_%d.png")]),
    ])


def dressup():
    return {
        "optionFiles": ["op_hat", "op_earring", "op_necklace", "op_clothe", "op_shoe", "op_diamond"],
        "optionPos": ["{-36,548}", "{-36,462}", "{-36,376}", "{-36,290}", "{-36,204}", "{-36,118}"],
        "optionDetail": [
            detail(2, gold=prices((10, 0)) + ["20", "20", "25", "30", "35", "40"], fmt="%sdu_hat_%d.png", special=NONE),
            detail(2, gold=prices((9, 0)) + ["15", "15", "20", "25"], fmt="%sdu_earring_%d.png", special=NONE),
            detail(2, gold=prices((9, 0)) + ["15", "20", "20", "25"], fmt="%sdu_necklace_%d.png", special=NONE),
            detail(2, gold=prices((22, 0)) + ["20", "20", "25", "25", "30", "30", "35", "40", "50"], fmt="%sdu_clothe_%d.png"),
            detail(2, gold=prices((9, 0)) + ["15", "20", "25"], fmt="%sdu_shoe_%d.png"),
            detail(2, gold=prices((13, 0)) + ["20", "20", "25", "30", "35"], fmt="%sdu_diamond_%d.png", special=NONE),
        ],
    }


COLOURS = {
    "lipCol": "230|40|70, 255|105|150, 200|30|90, 255|127|110, 178|58|58, 255|170|200, 140|20|60, 255|80|40, 214|112|160, 128|40|128, 238|190|180, 200|92|70, 96|20|44, 255|60|180, 240|150|96",
    "rougeCol": "255|150|170, 255|120|140, 250|170|140, 240|110|110, 255|190|200, 230|130|170, 255|160|120, 210|90|110, 255|140|190, 220|150|200, 250|100|80",
    "esCol": "150|90|200, 90|130|230, 70|190|200, 120|200|120, 230|190|90, 210|130|80, 160|100|80, 255|150|200, 250|110|130, 60|60|90, 200|200|220, 180|60|160, 255|200|140, 40|40|40, 130|200|255",
    "elCol": "20|20|20, 70|40|30, 30|40|110, 100|40|140, 30|110|70, 40|110|220, 230|80|160, 220|180|70, 240|240|250",
    "ebCol": "30|20|20, 70|45|35, 120|80|60, 163|98|81, 150|60|30, 200|160|90, 130|130|130, 230|120|170, 80|120|210",
    "picCol": "255|60|60, 255|150|40, 255|220|50, 90|210|90, 40|190|230, 60|100|240, 150|80|230, 255|100|200, 255|255|255, 230|200|90, 200|200|210, 20|20|30, 120|230|200, 255|180|210, 180|140|255",
    "sprayCol": "255|80|160, 255|200|60, 120|220|255, 190|120|255, 90|230|150, 255|130|80, 255|255|255, 240|210|120, 255|150|210, 60|90|220, 230|50|60, 150|255|200, 255|240|150, 200|200|210, 1|1|1, 2|2|2, 3|3|3, 4|4|4",
    "polishCol": "230|30|60, 255|100|160, 255|180|210, 160|30|90, 255|130|60, 255|220|80, 90|200|120, 70|200|220, 60|90|210, 140|80|220, 255|255|255, 30|30|40, 220|190|110, 200|200|215, 250|190|160",
    "brush2Col": "200|60|150, 230|100|170, 140|60|200, 90|100|220, 50|150|220, 40|180|170, 80|180|90, 180|200|60, 230|180|50, 240|130|60, 220|70|80, 240|240|250, 160|160|190, 190|140|220, 120|80|180, 50|80|180, 30|130|140, 200|40|80, 230|150|110, 140|220|200, 200|110|230",
}


def palette(text):
    vals = ["255|255|255"] + [v.strip() for v in text.split(",")]
    return {str(i): v for i, v in enumerate(vals)}


def build(pack):
    for name, fn in (("SpaTPS", spa), ("FaceTPS", face), ("MakeupTPS", makeup), ("HairTPS", hair),
                     ("NailTPS", nails), ("DesignTPS", design), ("DressupOPS", dressup)):
        pack.plist("datalist/%s.plist" % name, fn())
    for name, text in COLOURS.items():
        pack.plist("datalist/%s.plist" % name, palette(text))
