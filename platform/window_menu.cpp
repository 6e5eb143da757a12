// The main frame's Window menu: Cascade, Tile and Arrange Icons, and the
// keys that step through the child windows and close the active one.
//
// The area's own cascade and tile are not used: its cascade sizes each
// window to its size hint, which a view does not give (they shrank to
// their title bars), and its tile grows the main window when the tiles
// would be smaller than a window's least size.

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>
#include <optional>

#include "platform/frame_widgets.h"
#include "platform/main_frame.h"

namespace platform {
namespace {

// The least size a window can be given: its own, or what its title bar and
// contents need.
QSize LeastSize(const QWidget* subwindow) {
    return subwindow->minimumSize().expandedTo(subwindow->minimumSizeHint());
}

// Places a window at `at` with `size`, as near as it can take: a frame of a
// fixed size only moves, any other takes no less than its least size.
void Place(QMdiSubWindow* subwindow, QPoint at, QSize size) {
    if (detail::HasFixedSize(subwindow))
        subwindow->move(at);
    else
        subwindow->setGeometry(QRect(at, size.expandedTo(LeastSize(subwindow))));
}

// Where `count` icons of one size stand in an area of `area`: along the
// bottom from the left, a row above the last when one row is full.
std::vector<QPoint> IconPlaces(std::size_t count, QSize icon, QSize area) {
    const int per_row = std::max(area.width() / std::max(icon.width(), 1), 1);
    std::vector<QPoint> places;
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i) / per_row;
        const int column = static_cast<int>(i) % per_row;
        places.emplace_back(column * icon.width(), area.height() - (row + 1) * icon.height());
    }
    return places;
}

// Tile `column` of `columns` across and `row` of `rows` down an area, the
// tiles sharing out its pixels so that together they fill it.
QRect Tile(const QRect& area, int row, int rows, int column, int columns) {
    const int left = area.left() + area.width() * column / columns;
    const int right = area.left() + area.width() * (column + 1) / columns;
    const int top = area.top() + area.height() * row / rows;
    const int bottom = area.top() + area.height() * (row + 1) / rows;
    return QRect(left, top, right - left, bottom - top);
}

std::vector<QMdiSubWindow*> Icons(const std::vector<ChildFrame*>& frames) {
    std::vector<QMdiSubWindow*> icons;
    for (ChildFrame* frame : frames)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->GetWidget());
            sub && !sub->isHidden() && sub->isMinimized())
            icons.push_back(sub);
    return icons;
}

}  // namespace

void MainFrame::AddWindowKeys() {
    QMainWindow* w = GetMainWindow();
    auto add = [&](const QList<QKeySequence>& keys, void (MainFrame::*act)()) {
        // Keys of the main window and its child windows alone: a dialog is
        // a window of its own and keeps its keys.
        auto* action = new QAction(w);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, ConnectionContext(), [this, act] { (this->*act)(); });
        w->addAction(action);
    };
    add({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)}, &MainFrame::MDINext);
    // Shift+Tab comes as Backtab.
    add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        &MainFrame::MDIPrev);
    add({QKeySequence(Qt::CTRL | Qt::Key_F4)}, &MainFrame::CloseActiveChild);
}

void MainFrame::MDINext() {
    ActivateByStep(1);
}

void MainFrame::MDIPrev() {
    ActivateByStep(-1);
}

void MainFrame::ActivateByStep(int step) {
    std::vector<ChildFrame*> frames = GetChildFrames();
    std::erase_if(frames, [](const ChildFrame* f) { return f->GetWidget()->isHidden(); });
    const auto count = static_cast<int>(frames.size());
    const auto active = std::find(frames.begin(), frames.end(), MDIGetActive());
    if (count < 2 || active == frames.end()) return;
    const auto at = static_cast<int>(active - frames.begin());
    MDIActivate(frames[static_cast<std::size_t>((at + step + count) % count)]);
}

void MainFrame::CloseActiveChild() {
    // As its close box: the frame is asked, and may refuse.
    if (ChildFrame* frame = MDIGetActive(); frame && !frame->GetWidget()->isHidden())
        frame->GetWidget()->close();
}

std::vector<QMdiSubWindow*> MainFrame::WindowsToArrange() {
    // Back at the area's origin, so that the windows are placed where the
    // area shows them.
    mdi_->horizontalScrollBar()->setValue(0);
    mdi_->verticalScrollBar()->setValue(0);
    const ChildFrame* active = MDIGetActive();
    const QWidget* front = active ? active->GetWidget() : nullptr;
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::StackingOrder)) {
        if (!FrameOf(sub) || sub->isHidden() || sub->isMinimized()) continue;
        if (sub->isMaximized()) sub->showNormal();
        windows.push_back(sub);
    }
    // The active window in front, whatever the stacking said.
    std::stable_partition(windows.begin(), windows.end(),
                          [&](const QMdiSubWindow* sub) { return sub != front; });
    return windows;
}

QRect MainFrame::AreaAboveIcons() const {
    const QSize size = mdi_->maximumViewportSize();
    const std::vector<QMdiSubWindow*> icons = Icons(GetChildFrames());
    if (icons.empty()) return QRect(QPoint(0, 0), size);
    const std::vector<QPoint> places = IconPlaces(icons.size(), icons.front()->size(), size);
    const int top = places.back().y();
    // An area too low for the icons and a window's title bar is shared.
    if (top < icons.front()->height()) return QRect(QPoint(0, 0), size);
    return QRect(0, 0, size.width(), top);
}

void MainFrame::MDICascade() {
    if (!mdi_) return;
    const std::vector<QMdiSubWindow*> windows = WindowsToArrange();
    const QRect area = AreaAboveIcons();
    const QSize two_thirds(area.width() * 2 / 3, area.height() * 2 / 3);
    std::optional<QPoint> previous;
    for (QMdiSubWindow* sub : windows) {
        const QSize size = detail::HasFixedSize(sub)
                               ? sub->size()
                               : two_thirds.expandedTo(LeastSize(sub)).boundedTo(area.size());
        previous = detail::CascadePlace(previous, sub, size, area);
        Place(sub, *previous, size);
    }
    MDIIconArrange();
}

void MainFrame::MDITile(bool horizontal) {
    if (!mdi_) return;
    std::vector<QMdiSubWindow*> windows = WindowsToArrange();
    // The active window first, then the others from front to back.
    std::reverse(windows.begin(), windows.end());
    const QRect area = AreaAboveIcons();
    const int count = static_cast<int>(windows.size());
    // Lines of `per_line` windows (the largest square not above the count),
    // the last line taking those left over.
    int per_line = 1;
    while ((per_line + 1) * (per_line + 1) <= count) ++per_line;
    const int lines = count / per_line;
    int i = 0;
    for (int line = 0; line < lines; ++line) {
        const int in_line = line == lines - 1 ? count - i : per_line;
        for (int k = 0; k < in_line; ++k, ++i) {
            const QRect tile =
                horizontal ? Tile(area, line, lines, k, in_line) : Tile(area, k, in_line, line, lines);
            Place(windows[static_cast<std::size_t>(i)], tile.topLeft(), tile.size());
        }
    }
    MDIIconArrange();
}

void MainFrame::MDIIconArrange() {
    if (!mdi_) return;
    const std::vector<QMdiSubWindow*> icons = Icons(GetChildFrames());
    if (icons.empty()) return;
    const std::vector<QPoint> places =
        IconPlaces(icons.size(), icons.front()->size(), mdi_->viewport()->size());
    for (std::size_t i = 0; i < icons.size(); ++i) icons[i]->move(places[i]);
}

}  // namespace platform
