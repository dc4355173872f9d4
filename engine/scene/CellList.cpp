/*
 * Shows a long list with Cell nodes for just the indices that meet the view. Scrolling
 * (offsetChanged) and reload both lead to layoutVisible, which computes the visible range, queues
 * the cells that left it and fetches the ones that entered. A cell moves between cells_, keyed by
 * index while shown, and queue_, where it waits for reuse; both hold a reference. Nothing appears
 * before the first reload, since the count is zero until then. The touch overrides share touched_
 * and highlighted_, and queueCell uses them as well, to withdraw the highlight of a cell that goes
 * away.
 */
#include "scene/CellList.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace eng {

CellList* CellList::create(CellSource* source, Size viewSize) {
    auto* l = new CellList();
    if (!l->init(source, viewSize)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool CellList::init(CellSource* source, Size viewSize) {
    if (!Scroller::init(viewSize, nullptr)) return false;
    source_ = source;
    setDirection(Direction::Vertical);
    return true;
}

CellList::~CellList() = default;

// The same object is handed to the base class, so scroll events and cell events reach one
// listener.
void CellList::setListener(CellListener* listener) {
    cellListener_ = listener;
    Scroller::setListener(listener);
}

// --- layout -----------------------------------------------------------------------

Vec2 CellList::cellOrigin(int index) const {
    const Size c = cellSize_;
    if (direction() == Direction::Horizontal) return Vec2(c.width * static_cast<float>(index), 0);
    if (fill_ == Fill::BottomUp) return Vec2(0, c.height * static_cast<float>(index));
    // Index 0 is the highest cell: with ten cells of height 50 and h = 500, cell 0 starts at y =
    // 450 and cell 9 at 0.
    const float h = scrollSize().height;
    return Vec2(0, h - c.height * static_cast<float>(index + 1));
}

// The inverse of cellOrigin. For the top-down list of ten cells of 50, y = 460 gives floor(0.8) =
// 0, while y = 0 gives 10 and so -1.
int CellList::indexAt(Vec2 p) const {
    if (count_ <= 0 || !(cellSize_.width > 0) || !(cellSize_.height > 0)) return -1;
    double k;
    if (direction() == Direction::Horizontal) {
        if (p.y < 0 || p.y > cellSize_.height) return -1;
        k = std::floor(p.x / cellSize_.width);
    } else {
        if (p.x < 0 || p.x > cellSize_.width) return -1;
        if (fill_ == Fill::BottomUp) k = std::floor(p.y / cellSize_.height);
        else k = std::floor((scrollSize().height - p.y) / cellSize_.height);
    }
    // Compared as a double before the cast, because converting a value that does not fit an int is
    // undefined.
    if (k < 0 || k >= count_) return -1;
    return static_cast<int>(k);
}

// Both ends are inclusive. The empty range is 0 to -1, which makes layoutVisible queue each shown
// cell and fetch none.
void CellList::visibleRange(int& first, int& last) const {
    first = 0;
    last = -1;
    if (count_ <= 0 || !(cellSize_.width > 0) || !(cellSize_.height > 0)) return;
    const Vec2 o = offset();
    const Size v = viewSize();
    // A tolerance in units of cells, so that rounding does not bring in a neighbour that merely
    // touches the edge of the view.
    constexpr double eps = 1e-4;
    double lo, hi;
    if (direction() == Direction::Horizontal) {
        const double c = cellSize_.width;
        lo = std::floor(-o.x / c + eps);
        hi = std::ceil((v.width - o.x) / c - eps) - 1;
    } else if (fill_ == Fill::BottomUp) {
        const double c = cellSize_.height;
        lo = std::floor(-o.y / c + eps);
        hi = std::ceil((v.height - o.y) / c - eps) - 1;
    } else {
        const double c = cellSize_.height, h = scrollSize().height;
        // With h = 500, a view of 200 and cells of 50, offset -300 gives cells 0 to 3. At -290 the
        // upper bound is ceil(4.2) - 1, so cell 4 joins them.
        lo = std::floor((h + o.y - v.height) / c + eps);
        hi = std::ceil((h + o.y) / c - eps) - 1;
    }
    lo = std::max(lo, 0.0);
    hi = std::min(hi, static_cast<double>(count_ - 1));
    if (hi < lo) return;
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
}

void CellList::offsetChanged() { layoutVisible(); }

void CellList::layoutVisible() {
    // The source and the listener are called from here and may move the offset, which would enter
    // this method again; the nested call returns at once.
    if (laying_) return;
    laying_ = true;
    Retained<CellList> keep(this);
    int first, last;
    visibleRange(first, last);
    // Indices are collected first, since erasing during the walk would invalidate the iterator.
    // Leaving cells are queued before the fetches below, so the source can reuse them in the same
    // pass.
    std::vector<int> gone;
    for (auto& e : cells_)
        if (e.first < first || e.first > last) gone.push_back(e.first);
    for (int i : gone) {
        auto it = cells_.find(i);
        // Looked up again because queueCell can call the listener, which may have changed cells_.
        if (it == cells_.end()) continue;
        Retained<Cell> c = it->second;
        cells_.erase(it);
        queueCell(c.get());
    }
    for (int i = first; i <= last; ++i)
        if (!cells_.count(i)) fetch(i);
    laying_ = false;
}

void CellList::queueCell(Cell* cell) {
    if (!cell) return;
    Retained<Cell> keep(cell);
    // Done before the cell is stripped, so the listener still sees its index and children.
    if (highlighted_ && touched_ == cell) unhighlight();
    cell->removeAllChildren(false);
    cell->removeFromParent(false);
    cell->setIndex(-1);
    // A cell queued twice could be handed out for two indices.
    for (auto& q : queue_)
        if (q == cell) return;
    queue_.push_back(cell);
}

// When the source gives nothing usable, the index stays out of cells_ and the next layout asks for
// it again.
void CellList::fetch(int index) {
    if (!source_) return;
    Cell* c = source_->cellAt(this, index);
    if (!c) {
        log::tagged(log::Level::Warn, "CellList", "cell %d: the source gave no cell", index);
        return;
    }
    Retained<Cell> keep(c);
    if (c->parent()) {
        log::tagged(log::Level::Error, "CellList", "cell %d: the source gave a cell that has a parent", index);
        return;
    }
    // The source may return a queued cell that it kept itself instead of calling reusableCell.
    // Left in the queue, it could be given out again while on screen.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Retained<Cell>& q) { return q == c; }),
                 queue_.end());
    c->setIndex(index);
    c->setPosition(cellOrigin(index));
    container()->addChild(c);
    cells_[index] = c;
}

void CellList::reload() {
    Retained<CellList> keep(this);
    unhighlight();
    touched_.reset();
    std::map<int, Retained<Cell>> old;
    // Swapped out first, so cells_ is already empty when queueCell runs.
    old.swap(cells_);
    for (auto& e : old) queueCell(e.second.get());

    // Zeroed before the source is asked, so a list without a source, or one touched during these
    // calls, counts as empty.
    count_ = 0;
    cellSize_ = Size();
    if (source_) {
        int n = source_->cellCount(this);
        Size s = source_->cellSize(this);
        if (n < 0 || n > kMaxCells) {
            log::tagged(log::Level::Warn, "CellList", "reload: cell count %d out of range, using %d", n,
                        n < 0 ? 0 : kMaxCells);
            n = n < 0 ? 0 : kMaxCells;
        }
        // The negated comparisons also catch NaN.
        if (n > 0 && (!(s.width > 0) || !(s.height > 0) || !std::isfinite(s.width) || !std::isfinite(s.height))) {
            log::tagged(log::Level::Warn, "CellList", "reload: bad cell size %g x %g, showing no cells",
                        static_cast<double>(s.width), static_cast<double>(s.height));
            n = 0;
        }
        count_ = n;
        cellSize_ = s;
    }
    const Size v = viewSize();
    const float total = static_cast<float>(count_);
    if (direction() == Direction::Horizontal) {
        setContentSize(Size(cellSize_.width * total, cellSize_.height));
    } else if (fill_ == Fill::BottomUp) {
        setContentSize(Size(cellSize_.width, cellSize_.height * total));
    } else {
        // A short list sits flush with the top of the view.
        setContentSize(Size(cellSize_.width, std::max(cellSize_.height * total, v.height)));
    }
    // The start of the list: the first cell at the top (or the left).
    const bool topDown = direction() != Direction::Horizontal && fill_ == Fill::TopDown;
    setOffset(topDown ? minOffset() : maxOffset());
    // Needed whether or not setOffset has reported a change.
    layoutVisible();
}

// --- cells --------------------------------------------------------------------------

Cell* CellList::cellAt(int index) const {
    auto it = cells_.find(index);
    return it == cells_.end() ? nullptr : it->second.get();
}

void CellList::updateCell(int index) {
    auto it = cells_.find(index);
    // An index off screen needs no work, as it is fetched anew when it scrolls in.
    if (it == cells_.end()) return;
    Retained<CellList> keep(this);
    Retained<Cell> c = it->second;
    cells_.erase(it);
    // Queued before the fetch and taken from the back by reusableCell, so the source's next
    // request gets this same cell.
    queueCell(c.get());
    fetch(index);
}

Cell* CellList::reusableCell() {
    if (queue_.empty()) return nullptr;
    Retained<Cell> c = queue_.back();
    queue_.pop_back();
    // Keeps the cell alive after the local reference ends. It has left the queue, so a caller that
    // does not use it gives it up.
    c->retain();
    c->autorelease();
    return c.get();
}

std::vector<Cell*> CellList::visibleCells() const {
    std::vector<Cell*> out;
    for (auto& e : cells_) out.push_back(e.second.get());
    return out;
}

// --- touches --------------------------------------------------------------------------

Cell* CellList::cellUnder(Vec2 world) const {
    if (!container()) return nullptr;
    // An index of -1 is no key in cells_, so a point outside the list gives null.
    return cellAt(indexAt(container()->toLocal(world)));
}

void CellList::touchBegan(Touch* touch) {
    Cell* c = cellUnder(touch->location());
    if (!c) return;
    touched_ = c;
    highlighted_ = true;
    if (cellListener_) cellListener_->cellHighlighted(this, c);
}

// touched_ stays set, but with the highlight gone tapEnded reports nothing.
void CellList::dragStarted() { unhighlight(); }

void CellList::tapEnded(Touch* touch) {
    if (!highlighted_ || !touched_) return;
    // Held locally because the handler may call reload, which resets touched_.
    Retained<Cell> c = touched_;
    if (cellUnder(touch->location()) == c.get() && cellListener_) cellListener_->cellTouched(this, c.get());
}

void CellList::touchFinished() {
    unhighlight();
    touched_.reset();
}

void CellList::unhighlight() {
    if (!highlighted_) return;
    // Cleared before the callback, so a handler that reloads the list does not cause a second
    // report.
    highlighted_ = false;
    Retained<Cell> c = touched_;
    if (cellListener_ && c) cellListener_->cellUnhighlighted(this, c.get());
}

}  // namespace eng
