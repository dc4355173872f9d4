"""The voice lines of the sound catalogue, spoken by espeak-ng.

One table holds every line: file number, speaker, English words, Chinese
words, and the time by which the clip must have ended (None: plays to its
end). The English clip goes in "sound/N.mp3", the Chinese twin in
"zh-cn/sound/N.mp3" (found first on Chinese devices).
"""
import numpy as np

from .. import audio as A

# speaker -> (English voice, Chinese voice, pitch, English speed, Chinese speed)
VOICES = {
    "narrator": ("en-us+f3", "cmn+f3", 70, 150, 140),
    "host": ("en-us+m3", "cmn+m3", 50, 175, 175),
    "prince": ("en-us+m2", "cmn+m2", 35, 135, 135),
}

# (number, speaker, English, Chinese, limit EN, limit CN)
LINES = [
    (1, "narrator", "Welcome to Princess Prom Makeover!", "欢迎来到公主舞会大变身！", None, None),
    (2, "narrator", "Which princess will you pick today?", "今天你想选哪位公主呢？", None, None),
    (3, "narrator", "Tap a princess to begin her makeover!", "点一点公主，开始变身吧！", None, None),
    (4, "narrator", "Who is going to the prom tonight?", "今晚谁会去参加舞会呢？", None, None),
    (5, "narrator", "Finish the makeovers to win hearts for the prom!", "完成美容游戏，赢取爱心去参加舞会吧！", None, None),
    (6, "narrator", "Let's wash her face and make her skin glow!", "给公主洗洗脸，让皮肤水嫩发光吧！", None, None),
    (7, "narrator", "A face mask makes her skin so soft!", "敷上面膜，皮肤变得好柔嫩！", None, None),
    (8, "narrator", "Smooth on the cream, nice and gentle.", "轻轻地涂上面霜吧。", None, None),
    (9, "narrator", "Makeup time! Let's make her shine!", "化妆时间到！让她闪闪发光吧！", None, None),
    (10, "narrator", "That colour suits her perfectly!", "这个颜色太适合她了！", 5.0, 5.0),
    (11, "narrator", "Gorgeous makeup!", "好漂亮的妆容！", 5.0, 5.0),
    (12, "narrator", "Let's create a fabulous hairstyle!", "来设计一个漂亮的发型吧！", None, None),
    (13, "narrator", "What a lovely hairstyle!", "好可爱的发型！", 5.0, 5.0),
    (14, "narrator", "Her hair looks amazing!", "她的头发真好看！", 5.0, 5.0),
    (15, "narrator", "Choose a dress for the prom!", "为舞会挑选一件礼服吧！", None, None),
    (16, "narrator", "What a beautiful dress!", "好美的礼服！", 5.0, 5.0),
    (17, "narrator", "Those shoes are perfect!", "这双鞋子太完美了！", 5.0, 5.0),
    (18, "narrator", "Such a pretty hat!", "好漂亮的帽子！", 5.0, 5.0),
    (19, "narrator", "A sparkling necklace!", "闪亮的项链！", 5.0, 5.0),
    (20, "narrator", "Lovely earrings!", "好可爱的耳环！", 5.0, 5.0),
    (21, "narrator", "Let's paint her nails!", "来给公主做美甲吧！", None, None),
    (22, "narrator", "Beautiful nails!", "好漂亮的指甲！", 5.0, 5.0),
    (23, "narrator", "Design magic wings for the princess!", "为公主设计一对魔法翅膀吧！", None, None),
    (24, "narrator", "Sparkly wings!", "闪闪发亮的翅膀！", 5.0, 5.0),
    (25, "narrator", "She looks like a fairy!", "她看起来像个小仙女！", 5.0, 5.0),
    (26, "narrator", "Welcome to the spa! Time to relax.", "欢迎来到水疗馆，放松一下吧。", None, None),
    (27, "narrator", "A warm bubble bath!", "暖暖的泡泡浴！", None, None),
    (28, "narrator", "Let's wash her hair!", "来洗洗头发吧！", None, None),
    (29, "narrator", "Hooray! An invitation to the prom!", "太棒了！收到舞会邀请函啦！", None, None),
    (30, "narrator", "What a wonderful night!", "多么美好的夜晚！", 10.0, 10.0),
    (31, "prince", "May I have this dance, princess?", "公主，可以请你跳支舞吗？", 10.0, 10.0),
    (32, "narrator", "Let's dance all night!", "我们跳一整晚的舞吧！", 10.0, 10.0),
    (33, "narrator", "Take a photo of this magic moment!", "把这美妙的时刻拍下来吧！", 10.0, 10.0),
    (34, "host", "The prom queen contest begins! Vote for the best looks!",
     "欢迎来到舞会皇后大赛！请为你最喜欢的公主造型点三个赞吧！", 4.0, 9.0),
    (35, "host", "Time for the results!", "谁会成为舞会皇后呢？马上揭晓结果，准备好了吗？", 2.9, 6.4),
    (36, "narrator", "Congratulations! You are the prom queen!", "恭喜你！你是舞会皇后！", None, None),
    (37, "narrator", "Second place! Well done!", "第二名！做得好！", None, None),
    (38, "narrator", "Third place! Try again for the crown!", "第三名！再接再厉去赢皇冠吧！", None, None),
    (39, "narrator", "First place! You are the star of the ball!", "第一名！你是舞会上最闪亮的明星！", None, None),
    (40, "narrator", "Great choice!", "选得真好！", 5.0, 5.0),
    (41, "narrator", "Nice colour!", "颜色真漂亮！", 3.0, 3.0),
    (42, "narrator", "Beautiful!", "真美！", 3.0, 3.0),
    (43, "narrator", "So pretty!", "好漂亮！", 3.0, 3.0),
    (44, "narrator", "Wonderful!", "太棒了！", 3.0, 3.0),
    (45, "narrator", "Fantastic!", "真精彩！", 3.0, 3.0),
    (46, "narrator", "What a lovely colour!", "多可爱的颜色！", 3.0, 3.0),
    (47, "narrator", "Perfect!", "完美！", 5.0, 5.0),
    (48, "narrator", "She looks lovely!", "她看起来好可爱！", 5.0, 5.0),
    (49, "narrator", "Amazing!", "太神奇了！", 3.0, 3.0),
]

# A clip must end this long before its limit (the controller's timer ticks every 0.1 s).
MARGIN = 0.3


def speak(text, speaker, chinese, speed_boost=0):
    en, cn, pitch, s_en, s_cn = VOICES[speaker]
    voice, speed = (cn, s_cn) if chinese else (en, s_en)
    x, sr = A.espeak(text, voice, pitch, speed + speed_boost)
    x = A.resample(x, sr, A.SR_FX)
    x = A.trim_silence(x, thresh=0.01, keep_head=0.004, keep_tail=0.06)
    n = int(0.004 * A.SR_FX)
    x = x.copy()
    x[:n] *= np.linspace(0, 1, n)
    return A.fade(x, fout=0.03)


def build_lines(pack, chinese):
    for num, speaker, en, cn, lim_en, lim_cn in LINES:
        text = cn if chinese else en
        limit = lim_cn if chinese else lim_en
        boost = 0
        x = speak(text, speaker, chinese)
        # A clip that would still be talking when its screen moves on is spoken faster.
        while limit is not None and len(x) / A.SR_FX > limit - MARGIN:
            boost += 15
            if boost > 120:
                raise ValueError("line %d cannot be fitted under %.1f s" % (num, limit))
            x = speak(text, speaker, chinese, boost)
        rel = ("zh-cn/sound/%d.mp3" if chinese else "sound/%d.mp3") % num
        pack.data(rel, A.lame_encode(A.normalise(x, A.SR_FX, -16.0, -1.5), A.SR_FX, 64))
