#include "platform/frame_widgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "platform/window.h"

namespace platform::detail {

MainWindowWidget::MainWindowWidget(Window* owner) : OwnedWidget(owner) {}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (Window* w = owner()) {
        Window::Busy busy(*w);
        w->OnClose();
    }
}

BackgroundArea::BackgroundArea(QWidget* parent) : QMdiArea(parent) {}

void BackgroundArea::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    if (painter) painter(p, viewport()->rect());
}

void BackgroundArea::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    viewport()->update();
}

SubWindowWidget::SubWindowWidget(Window* owner) : OwnedWidget(owner) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The system menu's Close would put Ctrl+F4 on every frame, a key of
    // the whole main window: whichever frame it closed, and with a second
    // frame open the two keys would cancel each other out. The key is the
    // main window's, which closes the active frame; the menu still shows it.
    const QKeySequence close(Qt::CTRL | Qt::Key_F4);
    for (QAction* action : actions()) {
        if (!action->shortcuts().contains(close)) continue;
        action->setShortcuts({});
        action->setText(action->text() + '\t' + close.toString(QKeySequence::NativeText));
    }
}

void SubWindowWidget::changeEvent(QEvent* event) {
    const bool state = event->type() == QEvent::WindowStateChange;
    if (state && isMaximized() && !fixed_size_.isValid() && HasFixedSize(this)) {
        fixed_size_ = minimumSize();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    QMdiSubWindow::changeEvent(event);
    if (state && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) && fixed_size_.isValid()) {
        setFixedSize(fixed_size_);
        fixed_size_ = QSize();
    }
}

void SubWindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (Window* w = owner()) {
        Window::Busy busy(*w);
        w->OnClose();
    }
}

QPoint CascadePlace(std::optional<QPoint> previous, const QWidget* subwindow, QSize size, const QRect& area) {
    if (!previous) return area.topLeft();
    const int step = std::max(subwindow->height() - subwindow->contentsRect().height(),
                              subwindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subwindow));
    const QPoint at = *previous + QPoint(step, step);
    return area.contains(QRect(at, size)) ? at : area.topLeft();
}

bool HasFixedSize(const QWidget* subwindow) {
    return subwindow->minimumSize() == subwindow->maximumSize();
}

}  // namespace platform::detail
