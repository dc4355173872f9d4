#pragma once
// A table view: a scroller whose content is a list of equal cells asked from a
// source, only the ones that intersect the view existing at a time.
//
// Layout. Vertical lists (the default) fill top-down: cell i sits at
// y = H − (i + 1) × cellH with H = max(count × cellH, viewH), so minOffset()
// shows the first cell and maxOffset() the last, and a list shorter than the
// view sits flush with its top. Bottom-up lists put cell i at y = i × cellH;
// horizontal lists at x = i × cellW.
//
// Reuse. A cell that scrolls out is removed from the container, loses its
// children (removed without cleanup, so nodes others retain live on without a
// parent) and is queued; reusableCell() hands one back. The source is asked
// only for indices that become visible; at most ⌈view ÷ cell⌉ + 1 cells exist.
//
// Touches (see Scroller). The cell under the finger is highlighted inside the
// began, before handlers of lower priority hear the touch; a drag withdraws the
// highlight; a tap that ends over the same cell reports cellTouched, then
// cellUnhighlighted. Every cellHighlighted is followed by exactly one
// cellUnhighlighted. Source and listener are not retained.
#include <map>
#include <vector>

#include "scene/Scroller.h"

namespace eng {

class CellList;

class Cell : public Node {
public:
    static Cell* create() { return createObject<Cell>(); }
    // -1 while not shown.
    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }
    const char* typeName() const override { return "Cell"; }

private:
    int index_ = -1;
};

class CellSource {
public:
    virtual ~CellSource() = default;
    virtual int cellCount(CellList* list) = 0;
    virtual Size cellSize(CellList* list) = 0;
    // A new cell, or one from list->reusableCell(), for index i.
    virtual Cell* cellAt(CellList* list, int index) = 0;
};

class CellListener : public ScrollListener {
public:
    virtual void cellTouched(CellList* list, Cell* cell) { (void)list; (void)cell; }
    virtual void cellHighlighted(CellList* list, Cell* cell) { (void)list; (void)cell; }
    virtual void cellUnhighlighted(CellList* list, Cell* cell) { (void)list; (void)cell; }
};

class CellList : public Scroller {
public:
    enum class Fill { TopDown, BottomUp };
    static constexpr int kMaxCells = 1000000;

    static CellList* create(CellSource* source, Size viewSize);
    using Scroller::init;
    bool init(CellSource* source, Size viewSize);
    ~CellList() override;

    void setSource(CellSource* source) { source_ = source; }
    CellSource* source() const { return source_; }
    // Also the scroll listener.
    void setListener(CellListener* listener);
    CellListener* cellListener() const { return cellListener_; }
    void setFill(Fill f) { fill_ = f; }
    Fill fill() const { return fill_; }

    // Queues every cell, asks the source for the count and size, shows the start
    // of the list and asks for the visible cells.
    void reload();
    // The cell of index i while it is on screen, else null.
    Cell* cellAt(int index) const;
    // When cell i is on screen: queues it and asks the source for it again.
    void updateCell(int index);
    // A queued cell (autoreleased) or null.
    Cell* reusableCell();

    int count() const { return count_; }
    Size cellSize() const { return cellSize_; }
    // The cells on screen, by index.
    std::vector<Cell*> visibleCells() const;
    size_t queuedCount() const { return queue_.size(); }
    // The cell under the finger that is highlighted now (null when none).
    Cell* highlightedCell() const { return highlighted_ ? touched_.get() : nullptr; }

    const char* typeName() const override { return "CellList"; }

protected:
    void offsetChanged() override;
    void touchBegan(Touch* touch) override;
    void dragStarted() override;
    void tapEnded(Touch* touch) override;
    void touchFinished() override;

private:
    Vec2 cellOrigin(int index) const;
    // Index of the cell at a point in container space (-1 outside the list).
    int indexAt(Vec2 p) const;
    void visibleRange(int& first, int& last) const;
    void layoutVisible();
    void queueCell(Cell* cell);
    void fetch(int index);
    void unhighlight();
    Cell* cellUnder(Vec2 world) const;

    CellSource* source_ = nullptr;
    CellListener* cellListener_ = nullptr;
    Fill fill_ = Fill::TopDown;
    int count_ = 0;
    Size cellSize_;
    std::map<int, Retained<Cell>> cells_;
    std::vector<Retained<Cell>> queue_;
    Retained<Cell> touched_;
    bool highlighted_ = false;
    bool laying_ = false;
};

}  // namespace eng
