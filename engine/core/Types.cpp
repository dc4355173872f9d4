/*
 * Computes the bounding box of a transformed rectangle, and builds and multiplies column-major 4x4
 * matrices.
 */
#include "core/Types.h"

#include <algorithm>

namespace eng {

// Under rotation any corner can become the extreme one, so all four are mapped. A 2 by 1 rectangle
// turned 90 degrees gives a box 1 wide and 2 high.
Rect Affine::applyToRect(const Rect& rect) const {
    Vec2 p[4] = {apply({rect.minX(), rect.minY()}), apply({rect.maxX(), rect.minY()}),
                 apply({rect.minX(), rect.maxY()}), apply({rect.maxX(), rect.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each pair of bounds must differ, or a division by zero results. With l = 0 and r = 800, x = 0
// maps to -1 and x = 800 to 1.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2.0f / (r - l);
    o.m[5] = 2.0f / (t - b);
    o.m[10] = -2.0f / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::fromAffine(const Affine& t) {
    Mat4 o;
    o.m[0] = t.a; o.m[1] = t.b;
    o.m[4] = t.c; o.m[5] = t.d;
    o.m[12] = t.tx; o.m[13] = t.ty;
    return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Row of this times column of o, so the product applies o first.
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

}  // namespace eng
