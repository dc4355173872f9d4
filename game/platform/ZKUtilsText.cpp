// ZKUtils text, file-name, folder, number and geometry functions.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <ctime>

#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Value.h"
#include "platform/TextFormat.h"
#include "platform/ZKUtils.h"
#include "scene/Node.h"
#include "services/Files.h"

namespace {

const char* const kTag = "ZKUtils";

// Widths beyond this are refused as nonsense rather than padding without end.
int clampWidth(int width) { return std::min(std::max(width, 0), 64); }

// The width counts the minus sign too: 7 at width 3 gives "007", while -5 at width 3 gives "-05".
// A number longer than the width is written whole, never cut.
std::string padded(int n, int width) { return textFormat("%0*d", clampWidth(width), n); }

// Reads the leading number and ignores what follows it, so "12abc" gives 12. Returns false, with
// `out` untouched, when the text is empty or does not start with a number.
bool parseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

// --- text ----------------------------------------------------------------------------

void ZKUtils::split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
    // `delimiters` is a set of single characters, not one separator string. A run of them counts
    // as one break and a trailing run adds no piece, so "a,,b," gives "a" and "b". A leading
    // delimiter does give an empty first piece, and an empty text gives one empty piece. Pieces
    // are appended to what `out` already holds.
    size_t pos = 0;
    for (;;) {
        size_t end = text.find_first_of(delimiters, pos);
        if (end == std::string::npos) {
            out.push_back(text.substr(pos));
            return;
        }
        out.push_back(text.substr(pos, end - pos));
        size_t next = text.find_first_not_of(delimiters, end);
        if (next == std::string::npos) return;
        pos = next;
    }
}

void ZKUtils::split(const char* text, const char* delimiters, std::vector<std::string>& out) {
    split(str(text), str(delimiters), out);
}

// Replaces the first match only and reports whether it changed anything. replaceAll uses that
// result as its loop condition.
bool ZKUtils::replace(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return false;
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

std::string ZKUtils::replace(const char* text, const char* from, const char* to) {
    std::string s = str(text);
    replace(s, str(from), str(to));
    return s;
}

void ZKUtils::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // Either case would never end: an empty text matches everywhere, and a
    // replacement holding the searched text brings it back every time.
    if (from.empty() || to.find(from) != std::string::npos) return;
    // Each pass searches again from the start of the text, so a match formed by an earlier
    // replacement is replaced as well: two spaces to one space turns a run of four into a single
    // space.
    while (replace(text, from, to)) {
    }
}

bool ZKUtils::startWith(const std::string& text, const std::string& prefix) { return text.find(prefix) == 0; }

bool ZKUtils::endWith(const std::string& text, const std::string& suffix) {
    // The first occurrence must end the text ('x.png.png' does not end with
    // ".png" by this rule); a longer suffix simply is not found.
    size_t at = text.find(suffix);
    return at != std::string::npos && at + suffix.size() == text.size();
}

bool ZKUtils::equals(const std::string& a, const std::string& b) { return a == b; }

void ZKUtils::stringAddInt(std::string& text, int n, int width) { text += padded(n, width); }

std::string ZKUtils::stringAddInt(const char* text, int n, int width) { return str(text) + padded(n, width); }

// Expects the form "{x,y}". The first and last characters are dropped by position without checking
// that they are braces, so a bare "12,34" would lose its 1 and its 4. `x` and `y` are written only
// on success.
bool ZKUtils::parsePositionCString(const char* text, float& x, float& y) {
    std::string s = str(text);
    size_t comma = s.find(',');
    // One character at least on each side of the comma (the braces are skipped by position).
    if (comma == std::string::npos || comma < 1 || comma + 1 >= s.size()) return false;
    float px = 0, py = 0;
    // For "{12,34}" the comma is at 3, so the x text is two characters from 1 and the y text is 7
    // - 3 - 2 = 2 characters from 4. The check above guarantees a character after the comma, which
    // keeps the y length from going below zero.
    std::string xs = comma > 1 ? s.substr(1, comma - 1) : std::string();
    std::string ys = s.substr(comma + 1, s.size() - comma - 2);
    // An empty side counts as 0, so "{,5}" reads as (0, 5). A side that has text but no leading
    // number rejects the whole position.
    if (!parseNumber(xs, px) && !xs.empty()) return false;
    if (!parseNumber(ys, py) && !ys.empty()) return false;
    x = px;
    y = py;
    return true;
}

bool ZKUtils::parsePositionString(const eng::String* text, float& x, float& y) {
    return text && parsePositionCString(text->c_str(), x, y);
}

// Failure is not reported here: the result is then the Vec2 as it was default-constructed. Callers
// that must tell a bad text from a real position need parsePositionCString.
eng::Vec2 ZKUtils::parsePosition(const std::string& text) {
    eng::Vec2 p;
    parsePositionCString(text.c_str(), p.x, p.y);
    return p;
}

// Reads "r|g|b" in decimal, so "255|128|0" gives those three channels. With fewer than two bars
// the colour is black.
eng::Color3B ZKUtils::parseColorString(const std::string& text) {
    size_t a = text.find('|');
    size_t b = a == std::string::npos ? std::string::npos : text.find('|', a + 1);
    if (b == std::string::npos) return eng::Color3B(0, 0, 0);
    // The cast keeps only the low eight bits, so 256 becomes 0 instead of stopping at 255. Text
    // that is not a number reads as 0.
    auto byte = [](const std::string& s) { return static_cast<uint8_t>(std::atoi(s.c_str())); };
    return eng::Color3B(byte(text.substr(0, a)), byte(text.substr(a + 1, b - a - 1)), byte(text.substr(b + 1)));
}

// Appends one number per non-empty field, so "1,,3" adds 1 and 3 with a warning and later values
// move up one place. A field that is not a number adds 0. An empty text counts as one empty field
// and adds nothing.
void ZKUtils::parseIntString(const std::string& text, std::vector<int>& out) {
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (field.empty()) eng::log::tagged(eng::log::Level::Warn, kTag, "empty field in integer list '%s'", text.c_str());
        else out.push_back(std::atoi(field.c_str()));
        if (comma == std::string::npos) return;
        start = comma + 1;
    }
}

// --- file names ----------------------------------------------------------------------

std::string ZKUtils::createFileName(const char* prefix, int number, int width, const char* extension) {
    // A null extension means ".png", while an empty string gives a name with no extension: "run",
    // 7 and width 3 with null give "run007.png".
    return str(prefix) + padded(number, width) + (extension ? std::string(extension) : std::string(".png"));
}

std::string ZKUtils::createFileNameSuffix(const char* prefix, int a, int b, int width) {
    return str(prefix) + padded(a, width) + "-" + padded(b, width) + ".png";
}

// Numbers run upwards from `first`: a count of 3 from 5 at width 2 ends the names in 05, 06 and
// 07. A count of zero or less gives an empty list.
std::vector<std::string> ZKUtils::createFileList(const char* prefix, int count, int first, int width) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(createFileName(prefix, first + i, width, ".png"));
    return names;
}

// Cuts from the last occurrence of the suffix up to the last dot, including whatever stands
// between them: "a-hd2.png" without "-hd" becomes "a.png". addFileSuffix relies on this to drop an
// old `extra` along with the suffix.
std::string ZKUtils::removeFileSuffix(const std::string& name, const std::string& suffix) {
    if (suffix.empty()) return name;
    size_t at = name.rfind(suffix);
    size_t dot = name.rfind('.');
    // Without a dot, or with the suffix found only after the last dot, there is nothing to cut
    // before the extension and the name comes back as it was.
    if (at == std::string::npos || dot == std::string::npos || at > dot) return name;
    // A slash after the match means the suffix belongs to a folder name, which must stay as it is.
    if (name.find('/', at) != std::string::npos) return name;
    return name.substr(0, at) + name.substr(dot);
}

std::string ZKUtils::addFileSuffix(const std::string& name, const std::string& suffix, const std::string& extra) {
    // Removing the old suffix first keeps suffixes from piling up: "a-hd1.png" with "-hd" and "2"
    // becomes "a.png" and then "a-hd2.png".
    std::string base = removeFileSuffix(name, suffix);
    size_t dot = base.rfind('.');
    if (dot == std::string::npos) return base;
    return base.substr(0, dot) + suffix + extra + base.substr(dot);
}

std::string ZKUtils::addFileSuffix(const std::string& name, const std::string& suffix, int extra) {
    return addFileSuffix(name, suffix, std::to_string(extra));
}

// The final slash is kept, so the result joined with getFileName gives the original path again. A
// path without a slash has an empty folder part.
std::string ZKUtils::getFilePath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ZKUtils::getFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a name made up wholly of a number, such as "img/012.png", which gives 12. The path must
// hold a slash and at least one character between it and the dot. Failure is -1, because 0 is a
// valid number.
int ZKUtils::getFileNameNo(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot <= slash + 1) return -1;
    std::string digits = path.substr(slash + 1, dot - slash - 1);
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, 10);
    // strtol must have stopped at the end of the text, so a name such as "12a" is refused instead
    // of being read as 12.
    if (*end != '\0' || v < 0 || v > 0x7fffffff) return -1;
    return static_cast<int>(v);
}

// --- folders and files ------------------------------------------------------------------

std::string ZKUtils::getWritableFolderPath(const char* sub) {
    std::string folder = eng::Files::writableFolder();
    if (!sub) return folder;
    folder += sub;
    eng::Files::makeFolder(folder, 0755);
    return folder;
}

std::string ZKUtils::getCachesFolderPath(const char* sub) { return getWritableFolderPath(sub); }
bool ZKUtils::fileExists(const std::string& path) { return eng::Files::exists(path); }
int ZKUtils::deleteFile(const std::string& path) { return eng::Files::remove(path) ? 0 : -1; }
bool ZKUtils::copyFile(const std::string& from, const std::string& to) { return eng::Files::copy(from, to); }

// A leading slash selects the file system, and any other path is an asset folder listed by the
// host. Full paths are appended to `out`. An order of 1 sorts upwards, 2 sorts downwards, and
// other values keep the listing order.
void ZKUtils::getFolderFiles(const std::string& folder, std::vector<std::string>& out, const std::string& suffix,
                             int order) {
    auto endsWith = [&suffix](const std::string& name) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<std::string> found;
    if (!folder.empty() && folder[0] == '/') {
        // A folder of the file system: plain files only, hidden ones skipped.
        for (const std::string& name : eng::Files::listFolder(folder)) {
            if (name.empty() || name[0] == '.' || !endsWith(name)) continue;
            std::string full = base + name;
            if (!eng::Files::exists(full)) continue;  // sub-folders are not regular files
            found.push_back(full);
        }
    } else {
        // An asset folder: the host lists it, each name followed by "|".
        std::string answer = callaction_retstr(28, folder + "|" + suffix);
        size_t start = 0;
        // A name counts only once its closing bar is found: "a.png|b.png|" gives two names, and
        // text after the last bar is ignored.
        for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', start)) {
            std::string name = answer.substr(start, bar - start);
            if (!name.empty()) found.push_back(base + name);
            start = bar + 1;
        }
    }
    // Sorting happens in `found`, before the append, so entries the caller already had in `out`
    // keep their places.
    if (order == 1) std::sort(found.begin(), found.end());
    else if (order == 2) std::sort(found.begin(), found.end(), std::greater<std::string>());
    out.insert(out.end(), found.begin(), found.end());
}

std::string ZKUtils::getSystemYMDHMS() {
    std::tm t = eng::clock::localTime();
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &t);
    return buf;
}

std::string ZKUtils::getSystemYMD() {
    std::tm t = eng::clock::localTime();
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d", &t);
    return buf;
}

int64_t ZKUtils::millisecond() {
    eng::clock::WallTime w = eng::clock::wall();
    return w.seconds * 1000 + w.microseconds / 1000;
}

// --- containers ------------------------------------------------------------------------------

void ZKUtils::vectorToArray(const std::vector<std::string>& list, std::vector<const char*>& array) {
    for (const std::string& s : list) array.push_back(s.c_str());
}

void ZKUtils::arrayToVector(const char* const* array, int count, std::vector<std::string>& list) {
    for (int i = 0; array && i < count; ++i) list.push_back(str(array[i]));
}

// `to` keeps its contents in both cases: `append` puts the new strings behind them, otherwise they
// go in front in the same order. The two vectors must be different objects, because insert does
// not accept iterators into its own container.
void ZKUtils::vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to, bool append) {
    if (append) to.insert(to.end(), from.begin(), from.end());
    else to.insert(to.begin(), from.begin(), from.end());
}

void ZKUtils::ccpAdd(eng::Vec2& a, eng::Vec2 b) { a += b; }

// --- numbers and geometry ------------------------------------------------------------------------

void ZKUtils::randomize() { eng::rnd::seed48(static_cast<long>(eng::clock::wall().seconds)); }

int ZKUtils::randomInt(int n) {
    // This also keeps the remainder below from dividing by zero.
    if (n <= 0) return 0;
    return static_cast<int>(eng::rnd::next48() % n);
}

float ZKUtils::radianToDegree(float r) { return r * 57.295776f; }
float ZKUtils::degreeToRadian(float d) { return d * 0.017453292f; }

// Gives the slope angle of the line through the points, without direction: swapping the points
// changes nothing. Level points give 0, tested first so that equal points do too, and the vertical
// case avoids a division by zero.
float ZKUtils::twoPointRadian(eng::Vec2 p1, eng::Vec2 p2) {
    float dx = p1.x - p2.x, dy = p1.y - p2.y;
    if (dy == 0) return 0;
    if (dx == 0) return 1.5707964f;
    return std::atan(dy / dx);
}

// Turns the slope angle into the direction from p2 to p1, from 0 up to 2 pi. For p1 (0,0) and p2
// (1,1) the slope is pi/4, and since p1 lies left of and below p2 half a turn is added, giving 5
// pi/4. Equal points give pi.
float ZKUtils::twoPointRadianNormal(eng::Vec2 p1, eng::Vec2 p2) {
    const float pi = 3.14159265f;
    float a = twoPointRadian(p1, p2);
    if (p1.x > p2.x) {
        if (p1.y <= p2.y && a < 0) a += 2 * pi;
    } else if (p1.y <= p2.y || a < 0) {
        a += pi;
    }
    return a;
}

// Gives the unsigned smaller angle between two directions, for inputs less than a full turn apart:
// 350 and 10 differ by 340, which becomes 20, and the swapped order gives -340 + 360, also 20.
float ZKUtils::subDegree(float a, float b) {
    float d = a - b;
    if (d < -180) return d + 360;
    if (d < 0) return -d;
    if (d > 180) return 360 - d;
    return d;
}

eng::Rect ZKUtils::zoomRect(const eng::Rect& rect, float f) {
    eng::Rect r = rect;
    // The origin moves before the size is scaled, because the shift needs the old size. That keeps
    // the centre in place: x 10 and width 100 with a factor of 2 become x -40 and width 200,
    // centred on 60 both times.
    r.origin.x -= r.size.width * (f - 1) / 2;
    r.origin.y -= r.size.height * (f - 1) / 2;
    r.size.width *= f;
    r.size.height *= f;
    return r;
}

eng::Rect ZKUtils::calculateAABBInWorld(eng::Node* node) {
    if (!node) return eng::Rect();
    eng::Rect box = node->bounds();
    // The box is taken to be in the parent's space, so the parent's transform is applied and not
    // the node's own. A node without a parent has its box returned as it is.
    return node->parent() ? node->parent()->worldTransform().applyToRect(box) : box;
}

namespace {
eng::Rect unite(const eng::Rect& a, const eng::Rect& b) {
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

eng::Rect ZKUtils::combineAABBInWorld(const eng::Rect& rect, eng::Node* node) {
    return node ? unite(rect, calculateAABBInWorld(node)) : rect;
}

// The argument list must end with a null of pointer type, since the loop reads node pointers until
// it meets one. With a null first node the other arguments are not read and the result is an empty
// rectangle.
eng::Rect ZKUtils::combineAABBInWorld(eng::Node* first, ...) {
    if (!first) return eng::Rect();
    eng::Rect box = calculateAABBInWorld(first);
    va_list args;
    va_start(args, first);
    for (eng::Node* n = va_arg(args, eng::Node*); n; n = va_arg(args, eng::Node*)) box = combineAABBInWorld(box, n);
    va_end(args);
    return box;
}

void ZKUtils::setNodeAnchorPoint(eng::Node* node, eng::Vec2 anchor) {
    if (!node) return;
    eng::Vec2 old = node->anchor();
    eng::Size cs = node->contentSize();
    eng::Vec2 p = node->position();
    // Moves the position by as much as the anchor moves inside the scaled content, so the picture
    // stays where it was. At width 100 and scale 1, an anchor going from 0 to 0.5 adds 50 to x.
    // The old anchor has to be read before setAnchor.
    p.x += (anchor.x - old.x) * cs.width * node->scaleX();
    p.y += (anchor.y - old.y) * cs.height * node->scaleY();
    node->setAnchor(anchor);
    node->setPosition(p);
}

// A node shows only if it and all its ancestors are visible, so the walk goes up to the root. A
// null node counts as not visible.
bool ZKUtils::isVisibleInParent(eng::Node* node) {
    for (eng::Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

int ZKUtils::design2RuntimeX(float x, int alignment) {
    const eng::View& v = eng::Director::instance().view();
    float ox = v.viewport().origin.x;
    float px = ox + v.scaleX() * x;
    // With a viewport origin of 20 and a scale of 2, a design x of 10 gives 40 by default, 20 for
    // alignment 1, which leaves the origin out, and 60 for alignment 2, which adds it twice.
    // design2RuntimeY follows the same rule.
    if (alignment == 1) px -= ox;
    else if (alignment == 2) px += ox;
    // The cast drops the fraction towards zero; it does not round.
    return static_cast<int>(px);
}

int ZKUtils::design2RuntimeY(float y, int alignment) {
    const eng::View& v = eng::Director::instance().view();
    float oy = v.viewport().origin.y;
    float py = oy + v.scaleY() * y;
    if (alignment == 1) py -= oy;
    else if (alignment == 2) py += oy;
    return static_cast<int>(py);
}

int ZKUtils::design2RuntimeW(float w) { return static_cast<int>(w * eng::Director::instance().view().scaleX()); }
int ZKUtils::design2RuntimeH(float h) { return static_cast<int>(h * eng::Director::instance().view().scaleY()); }

float ZKUtils::runtime2DesignW(float w) {
    float s = eng::Director::instance().view().scaleX();
    // A scale of 0 would make the division meaningless, so the value is then returned unconverted.
    return s != 0 ? w / s : w;
}

float ZKUtils::runtime2DesignH(float h) {
    float s = eng::Director::instance().view().scaleY();
    return s != 0 ? h / s : h;
}
