/*
 * Defines small copyable value types for points, sizes, rectangles, colours and transforms. Rect
 * is made of a Vec2 and a Size and works out its far edges on demand. Affine maps points and
 * rectangles and can be composed or inverted, and Mat4 takes over its six numbers where a 4x4
 * matrix is needed. Default values are usable as they are: zero geometry, opaque white colours and
 * identity transforms.
 */
#pragma once
// Geometry and colour value types. Design units, y up, origin bottom-left.
#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison without tolerance: it suits a marker such as kNoPosition, but results that
    // differ only by rounding are unequal.
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    static constexpr Vec2 zero() { return {0, 0}; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Sizes are not normalised. With a negative width maxX() lies left of minX(), and contains() is
// false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    // Inclusive on all edges.
    bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Edges are inclusive here too: {0, 0, 10, 10} and {10, 0, 5, 5} share only the line x = 10
    // and still intersect.
    bool intersects(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    // (a, b) is where the x axis unit vector goes and (c, d) where the y axis one goes; (tx, ty)
    // is the image of the origin.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr Affine identity() { return {}; }
    static Affine translation(float x, float y) { Affine t; t.tx = x; t.ty = y; return t; }
    static Affine scaling(float sx, float sy) { Affine t; t.a = sx; t.d = sy; return t; }
    // Clockwise rotation in degrees (y up).
    static Affine rotation(float degrees) {
        double r = degrees * M_PI / 180.0;
        float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
        Affine t;
        // The minus sign on b makes the turn clockwise: at 90 degrees (1, 0) goes to (0, -1) and
        // (0, 1) to (1, 0).
        t.a = cs; t.b = -sn; t.c = sn; t.d = cs;
        return t;
    }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) sends (1, 1) to (12, 2), while the
        // reverse product sends it to (22, 2).
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        // The offset of o passes through this transform's linear part before this transform's own
        // offset is added.
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, has no inverse. The caller
        // gets identity and no other sign of it; only an exact zero is caught.
        if (det == 0) return identity();
        float id = 1.0f / det;
        Affine r;
        r.a = d * id; r.b = -b * id; r.c = -c * id; r.d = a * id;
        // Uses the already inverted linear part to undo the offset. For scale 2 and tx 10, r.a is
        // 0.5 and r.tx is -5, so 12 maps back to 1.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    Rect applyToRect(const Rect& rect) const;
};

// Column-major 4x4 matrix, as OpenGL expects it.
struct Mat4 {
    // The element at a given row and column is m[column * 4 + row], which puts a translation in
    // m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 identity() { return {}; }
    // The default depth range is symmetric, so z = 0 maps to depth 0.
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ = -1024, float farZ = 1024);
    static Mat4 fromAffine(const Affine& t);
    Mat4 operator*(const Mat4& o) const;
};

// The "no position" marker: both coordinates the largest finite float.
constexpr Vec2 kNoPosition{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};

}  // namespace eng
