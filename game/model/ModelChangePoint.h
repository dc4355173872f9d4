#pragma once
// The save points of a look: every part of a princess's look is handed to the
// data centre under one of these numbers (key "modCaePoint_" + number in her
// record of "modelInfos.plist"). The numbers are part of the saved-look format
// and must never change. ModelChangePoint itself is the data centre's integer
// type, so the members below convert to it directly.
#include "state/DataCenterHander.h"

enum : ModelChangePoint {
    // hair
    MCP_HAIR_BACK = 0,   // integer: back style (0 = her own hair)
    MCP_HAIR_FRONT = 1,  // integer: front style (0 = her own)
    MCP_HAIR_BRUSH = 2,  // file name: hair colour canvas
    // 3 is not used
    MCP_HEAD_WEAR = 4,  // array of sticker attribute dictionaries (half-model positions)

    // eyes and makeup
    MCP_PUPIL = 100,  // integer (0 = her own eyes)
    MCP_EYEBROW_SHOWN = 101,
    MCP_EYEBROW_BRUSH = 102,
    MCP_EYEBROW_CLIP = 103,
    MCP_EYEBROW = 104,
    MCP_ROUGE_SHOWN = 105,
    MCP_ROUGE_BRUSH = 106,
    MCP_ROUGE = 107,
    MCP_EYESHADOW_SHOWN = 108,
    MCP_EYESHADOW_BRUSH = 109,
    MCP_EYESHADOW_CLIP = 110,
    MCP_EYESHADOW = 111,
    MCP_EYELASH_SHOWN = 112,
    MCP_EYELASH_BRUSH = 113,
    MCP_EYELASH_CLIP = 114,
    MCP_EYELASH = 115,
    MCP_PIC_SHOWN = 116,
    MCP_PIC_BRUSH = 117,
    MCP_PIC_CLIP = 118,
    MCP_PIC = 119,
    MCP_LIP_SHOWN = 120,
    MCP_LIP_BRUSH = 121,
    MCP_LIP = 122,

    // dressed layers (integers)
    MCP_HAT = 200,       // 0 = none
    MCP_EARRING = 201,   // 0 = none
    MCP_NECKLACE = 202,  // 0 = none
    MCP_CLOTHE = 203,    // 0 = the default dress
    MCP_SHOE = 204,      // 0 = the default shoes
    MCP_DIAMOND = 205,   // 0 = none

    // nails
    MCP_NAIL_SHARP = 300,
    MCP_NAIL_POLISH_BRUSH = 301,
    MCP_NAIL_ZJYHUA_BRUSH = 302,
    MCP_NAIL_PIC_BRUSH = 303,
    MCP_NAIL_MAGIC = 304,
    MCP_NAIL_APPLIQUE = 305,
    MCP_NAIL_TATTOO_BRUSH = 306,
    MCP_NAIL_RING = 307,
    MCP_NAIL_BCT = 308,

    // wings
    MCP_WING = 400,  // 0 = none
};

// The canvas of pen 1 or 2 of a wing (file name): 398 + 2 × wing + pen.
constexpr ModelChangePoint wingBrushPoint(int wing, int pen) { return 398 + 2 * wing + pen; }
// The stickers of a wing (array of attribute dictionaries): 432 + wing.
constexpr ModelChangePoint wingTrimPoint(int wing) { return 432 + wing; }
