// The Window menu on the sample firm, over each set of windows a user
// meets: Cascade, Tile and Arrange Icons, and the keys that step through
// the windows and close the one in front. None of them moves or resizes
// the main window, and every window's title bar stays inside the area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "platform/constants.h"
#include "shell/app.h"
#include "tests/app/tutorial_firm.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/window_arrangement.h"
#include "tests/tools/program_run.h"

namespace {

using fixtures::TempDataDir;
using platform::ChildFrame;
using tools::ProgramRun;

constexpr char kTutorial[] = "Getting Started Tutorial";
constexpr char kFirst[] = "Ledra1";

std::string AllFailures(const ProgramRun& run) {
    std::string all;
    for (const std::string& f : run.Failures()) all += f + "\n";
    return all;
}

std::string Show(const QRect& r) {
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

// A set of windows as a user leaves them before picking a command.
struct WindowSet {
    const char* name;
    QSize main_size;         // at start-up; empty: the main window maximized
    bool tutorial_restored;  // else it stays maximized, as start-up shows it
    bool transactions_list;  // opened over the others (maximized when they are)
    const char* minimized;   // a window minimized, its icon then dragged away
    QSize main_size_after;   // the main window resized after the windows opened
    int new_windows;         // File/New windows opened after the others
};

// The last set has more windows than its tiles have room for: a window's
// least size (what its title bar needs) is more than a tile's width.
const WindowSet kWindowSets[] = {
    {"start-up's two windows, the tutorial maximized", {800, 700}, false, false, nullptr, {}, 0},
    {"start-up's two windows restored", {800, 700}, true, false, nullptr, {}, 0},
    {"with the Transactions List maximized", {800, 700}, false, true, nullptr, {}, 0},
    {"with the Transactions List, one window minimized", {800, 700}, true, true, kFirst, {}, 0},
    {"a small main window", {800, 700}, true, true, nullptr, {560, 420}, 0},
    {"a maximized main window", {}, true, true, nullptr, {}, 0},
    {"sixteen windows in a small main window", {800, 700}, true, false, nullptr, {420, 320}, 14},
};

class WindowMenu : public ::testing::Test {
protected:
    void Start(const WindowSet& set) {
        run_.reset();
        dir_.reset();
        dir_ = std::make_unique<TempDataDir>();
        apptest::WriteSampleFirmWithTutorial();
        run_ =
            std::make_unique<ProgramRun>(dir_->path(), ProgramRun::Options{tools::LocalDate(1998, 12, 31)});
        ASSERT_TRUE(run_->Started()) << AllFailures(*run_);
        QMainWindow* main = Main();
        if (set.main_size.isEmpty())
            main->showMaximized();
        else
            main->resize(set.main_size);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        ASSERT_EQ(Frames().size(), 2u);
        if (set.tutorial_restored) Child(kTutorial)->ShowWindow(platform::SW_RESTORE);
        if (set.transactions_list) {
            ASSERT_TRUE(run_->RunScript(apptest::kOpenSmith1Transactions)) << AllFailures(*run_);
        }
        if (set.minimized) {
            // Minimized, its icon dragged away, and the window that was in
            // front clicked again.
            ChildFrame* front = Active();
            QWidget* icon = Child(set.minimized)->GetWidget();
            icon->showMinimized();
            QApplication::processEvents();
            icon->move(150, 60);
            run_->Frame()->MDIActivate(front);
        }
        for (int i = 0; i < set.new_windows; ++i)
            ASSERT_TRUE(run_->RunScript("menu \"File/New\"\n")) << AllFailures(*run_);
        if (!set.main_size_after.isEmpty()) main->resize(set.main_size_after);
        QApplication::processEvents();
    }
    void TearDown() override {
        if (run_)
            for (const std::string& f : run_->Failures()) ADD_FAILURE() << f;
    }

    QMainWindow* Main() { return run_->Frame()->GetMainWindow(); }
    QMdiArea* Area() { return run_->Frame()->GetMdiArea(); }
    std::vector<ChildFrame*> Frames() { return run_->Frame()->GetChildFrames(); }
    ChildFrame* Child(const std::string& title) {
        for (ChildFrame* f : Frames())
            if (f->GetWindowText() == title) return f;
        ADD_FAILURE() << "no window " << title;
        return nullptr;
    }
    ChildFrame* Active() { return run_->Frame()->MDIGetActive(); }
    // The windows a cascade or tile arranges: those not minimized, from
    // back to front.
    std::vector<QMdiSubWindow*> Arranged() {
        std::vector<QMdiSubWindow*> windows;
        for (QMdiSubWindow* sub : Area()->subWindowList(QMdiArea::StackingOrder))
            if (!sub->isHidden() && !sub->isMinimized()) windows.push_back(sub);
        return windows;
    }
    std::vector<QWidget*> Icons() {
        std::vector<QWidget*> icons;
        for (ChildFrame* f : Frames())
            if (f->GetWidget()->isMinimized()) icons.push_back(f->GetWidget());
        return icons;
    }
    QRect Visible() { return Area()->viewport()->rect(); }
    // The room Cascade and Tile share out: the area without its scroll bars,
    // above the icons' rows.
    QRect Room() {
        const QSize whole = Area()->maximumViewportSize();
        int top = whole.height();
        for (const QWidget* icon : Icons()) top = std::min(top, icon->y());
        return QRect(0, 0, whole.width(), top);
    }
    static bool FixedSize(const QWidget* w) { return w->minimumSize() == w->maximumSize(); }

    // The picture of the main window after a command, to look at.
    void Picture(const std::string& name) {
        if (const QByteArray folder = qgetenv("LEDRA_DIALOG_PICTURES"); !folder.isEmpty())
            Main()->grab().save(QString(folder) + "/window-menu-" + QString::fromStdString(name) + ".png");
    }

    // Everything a command may not change: the main window, and where the
    // windows stand.
    struct Snapshot {
        QRect main;
        bool main_maximized = false;
        std::map<const QWidget*, QRect> geometry;
        std::map<const QWidget*, bool> maximized;
    };
    Snapshot Take() {
        Snapshot s{Main()->geometry(), Main()->isMaximized(), {}, {}};
        for (ChildFrame* f : Frames()) {
            s.geometry[f->GetWidget()] = f->GetWidget()->geometry();
            s.maximized[f->GetWidget()] = f->GetWidget()->isMaximized();
        }
        return s;
    }

    // Every command and key leaves the main window as it was.
    void ExpectMainWindowInPlace(const Snapshot& before) {
        EXPECT_EQ(Main()->geometry(), before.main)
            << "the main window moved or changed size: " << Show(before.main) << " to "
            << Show(Main()->geometry());
        EXPECT_EQ(Main()->isMaximized(), before.main_maximized);
    }

    // After Cascade and Tile every window's title bar can be reached
    // without scrolling; one reaching past the area's right edge shows its
    // left end.
    void ExpectTitleBarsInside() {
        const QRect visible = Visible();
        for (ChildFrame* f : Frames()) {
            const QWidget* w = f->GetWidget();
            if (w->isHidden()) continue;
            const int title_height = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
            const QRect title(w->pos(), QSize(w->width(), title_height));
            EXPECT_TRUE(title.right() <= visible.right() ? visible.contains(title)
                                                         : visible.contains(title.topLeft()))
                << f->GetWindowText() << "'s title bar " << Show(title) << " outside the area "
                << Show(visible);
        }
    }

    // A frame of a fixed size keeps it: the size it had, or restored from
    // maximized, the one it is fixed at.
    static void ExpectOwnSize(const QWidget* w, const Snapshot& before) {
        EXPECT_TRUE(FixedSize(w));
        if (before.maximized.at(w))
            EXPECT_EQ(w->size(), w->minimumSize());
        else
            EXPECT_EQ(w->size(), before.geometry.at(w).size());
    }

    void ExpectScrollBarsReachEveryWindow() { fixtures::ExpectScrollBarsReachEveryWindow(Area()); }

    void ExpectIconsInTheBottomRow() {
        const std::vector<QWidget*> icons = Icons();
        int left = 0;
        for (const QWidget* icon : icons) {
            EXPECT_EQ(icon->geometry().bottom(), Visible().bottom());
            EXPECT_EQ(icon->x(), left);
            left += icon->width();
        }
    }

    // Leaves the windows as the set has them and picks the menu command:
    // the main window stays as it was, the active window stays active.
    // What stood where before the command is returned.
    Snapshot Pick(const WindowSet& set, const char* path, const char* picture) {
        Start(set);
        ChildFrame* active = Active();
        const Snapshot before = Take();
        EXPECT_TRUE(run_->RunScript("menu \"Window/" + std::string(path) + "\"\n")) << AllFailures(*run_);
        Picture(picture + std::to_string(&set - kWindowSets));
        ExpectMainWindowInPlace(before);
        EXPECT_EQ(Active(), active);
        return before;
    }

    std::unique_ptr<TempDataDir> dir_;
    std::unique_ptr<ProgramRun> run_;
};

// Cascade: every window that is not minimized is restored and stepped one
// title bar down and across from the area's top left corner, the active
// one in front, back at the corner only when one more step would reach
// past the area; each at least a third of the area each way (or its fixed
// size) and never below its least size. Icons stay icons, in the bottom
// row.
TEST_F(WindowMenu, CascadeStepsTheWindowsAtAUsableSize) {
    for (const WindowSet& set : kWindowSets) {
        SCOPED_TRACE(set.name);
        const Snapshot before = Pick(set, "Cascade", "cascade-");
        ChildFrame* active = Active();
        ExpectTitleBarsInside();
        const std::vector<QMdiSubWindow*> windows = Arranged();
        ASSERT_FALSE(windows.empty());
        EXPECT_EQ(windows.back(), active->GetWidget()) << "the active window is not in front";
        fixtures::ExpectCascaded(windows, Room());
        const QRect visible = Visible();
        for (const QMdiSubWindow* w : windows) {
            EXPECT_FALSE(w->isMaximized());
            if (FixedSize(w)) {
                ExpectOwnSize(w, before);
            } else {
                EXPECT_GE(w->width(), visible.width() / 3) << w->windowTitle().toStdString();
                EXPECT_GE(w->height(), visible.height() / 3) << w->windowTitle().toStdString();
            }
        }
        fixtures::ExpectNoWindowBelowItsLeastSize(Area());
        ExpectIconsInTheBottomRow();
        ExpectScrollBarsReachEveryWindow();
    }
}

// Tile: the windows that are not minimized share the area, the active one
// at the top left. Up to three windows take a row each; more share a grid,
// each at its own place. A frame of a fixed size keeps its size, no window
// goes below its least size, and the area's scroll bars reach what lies
// past the edge. The tiles leave the icons' row free.
TEST_F(WindowMenu, TileSharesTheAreaAndNeverGrowsTheMainWindow) {
    for (const WindowSet& set : kWindowSets) {
        SCOPED_TRACE(set.name);
        const Snapshot before = Pick(set, "Tile", "tile-");
        ExpectTitleBarsInside();
        EXPECT_EQ(Active()->GetWidget()->pos(), QPoint(0, 0));
        const std::vector<QMdiSubWindow*> windows = Arranged();
        fixtures::ExpectNoWindowBelowItsLeastSize(Area());
        ExpectIconsInTheBottomRow();
        ExpectScrollBarsReachEveryWindow();
        const int room = Room().height();
        if (windows.size() > 3) {
            std::set<std::pair<int, int>> places;
            for (const QMdiSubWindow* w : windows) {
                EXPECT_FALSE(w->isMaximized());
                EXPECT_LT(w->y(), room) << w->windowTitle().toStdString() << " over the icons";
                EXPECT_TRUE(places.insert({w->x(), w->y()}).second)
                    << w->windowTitle().toStdString() << " shares its tile";
            }
            continue;
        }
        const int tile_height = room / static_cast<int>(windows.size());
        for (const QMdiSubWindow* w : windows) {
            SCOPED_TRACE(w->windowTitle().toStdString());
            EXPECT_FALSE(w->isMaximized());
            EXPECT_EQ(w->x(), 0);
            if (FixedSize(w)) {
                ExpectOwnSize(w, before);
                continue;
            }
            EXPECT_EQ(w->width(), Area()->maximumViewportSize().width());
            EXPECT_GE(w->height(), tile_height);
            EXPECT_LE(w->height(), tile_height + 1);
            EXPECT_LE(w->geometry().bottom(), room - 1) << "over the icons";
            for (const QMdiSubWindow* other : windows)
                if (other != w && !FixedSize(other)) {
                    EXPECT_FALSE(w->geometry().intersects(other->geometry())) << "overlaps another tile";
                }
        }
    }
}

// Arrange Icons: the icons line up in the bottom row from the left; no
// other window moves, and a maximized window stays maximized.
TEST_F(WindowMenu, ArrangeIconsMovesOnlyTheIcons) {
    for (const WindowSet& set : kWindowSets) {
        SCOPED_TRACE(set.name);
        const Snapshot before = Pick(set, "Arrange Icons", "arrange-");
        ExpectScrollBarsReachEveryWindow();
        for (ChildFrame* f : Frames()) {
            const QWidget* w = f->GetWidget();
            if (w->isMinimized()) continue;
            EXPECT_EQ(w->geometry(), before.geometry.at(w)) << f->GetWindowText() << " moved";
            EXPECT_EQ(w->isMaximized(), before.maximized.at(w)) << f->GetWindowText();
        }
        EXPECT_EQ(Icons().empty(), set.minimized == nullptr);
        ExpectIconsInTheBottomRow();
    }
}

// Ctrl+F6 and Ctrl+Tab activate the next window of the window list (after
// the last the first), Ctrl+Shift+F6 and Ctrl+Shift+Tab the one before;
// a window activated over a maximized one shows maximized, its title in
// the main window's. Ctrl+F4 closes the active window as its close box
// does.
TEST_F(WindowMenu, TheWindowKeysStepThroughTheWindowsAndCloseTheActiveOne) {
    for (const WindowSet& set : kWindowSets) {
        SCOPED_TRACE(set.name);
        Start(set);
        const Snapshot before = Take();
        const std::vector<ChildFrame*> list = Frames();
        const auto count = list.size();
        const auto at =
            static_cast<std::size_t>(std::find(list.begin(), list.end(), Active()) - list.begin());
        ASSERT_LT(at, count);
        const bool maximized = Active()->GetWidget()->isMaximized();
        auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
            QApplication::processEvents();
        };
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            std::size_t expected;
        };
        const Step steps[] = {
            {Qt::Key_F6, Qt::ControlModifier, (at + 1) % count},
            {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, at},
            {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, (at + count - 1) % count},
            {Qt::Key_Tab, Qt::ControlModifier, at},
            {Qt::Key_Tab, Qt::ControlModifier, (at + 1) % count},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, at},
        };
        for (const Step& step : steps) {
            press(step.key, step.modifiers);
            ChildFrame* expected = list[step.expected];
            EXPECT_EQ(Active(), expected) << "key " << &step - steps << ": " << Active()->GetWindowText()
                                          << " in front, not " << expected->GetWindowText();
            if (maximized) {
                EXPECT_TRUE(expected->GetWidget()->isMaximized());
                EXPECT_EQ(Main()->windowTitle().toStdString(), "TREL1 - [" + expected->GetWindowText() + "]");
            }
            EXPECT_EQ(Main()->geometry(), before.main);
        }
        const std::string closing = Active()->GetWindowText();
        press(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_EQ(Frames().size(), count - 1);
        for (ChildFrame* f : Frames()) EXPECT_NE(f->GetWindowText(), closing);
        ASSERT_NE(Active(), nullptr);
        ExpectMainWindowInPlace(before);
        ExpectScrollBarsReachEveryWindow();
    }
}

}  // namespace
