#pragma once

// Widget classes of the main frame and its MDI children (internal).

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <optional>

#include "platform/internal_widgets.h"

namespace platform::detail {

// The main window: its close box asks the MainFrame.
class MainWindowWidget : public QMainWindow, public OwnedWidget {
public:
    explicit MainWindowWidget(Window* owner);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The MDI client area, painted by a hook; a new size repaints it whole so a
// centred picture stays centred.
class BackgroundArea : public QMdiArea {
public:
    explicit BackgroundArea(QWidget* parent);
    std::function<void(QPainter&, const QRect&)> painter;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// A child frame: its close box (and the main window's Ctrl+F4, which the
// frame leaves to it) asks the ChildFrame. A frame of a fixed size still
// fills the area while it is maximized (as a child opened or activated
// while the children are maximized is), and takes its fixed size again
// when it is restored.
class SubWindowWidget : public QMdiSubWindow, public OwnedWidget {
public:
    explicit SubWindowWidget(Window* owner);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSize fixed_size_;  // valid while a fixed frame is out of its normal state
};

// Where a child frame of `size` stands in a cascade over `area`: one step
// (its title bar with its frame) down and across from the window before,
// at `previous`; at the area's top left corner when there is none, or when
// the step would leave the frame not wholly inside the area. New windows
// and the Window menu's Cascade take their places by this one rule.
QPoint CascadePlace(std::optional<QPoint> previous, const QWidget* subwindow, QSize size, const QRect& area);

// A frame without a sizing border: its least and largest sizes are one.
bool HasFixedSize(const QWidget* subwindow);

}  // namespace platform::detail
