// The main frame: menus from a table, command routing, the tool bar edit,
// MDI children from document templates with their close hook, and the
// painted background.

#include "platform/main_frame.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <map>

#include "platform/dialog_keys.h"
#include "platform/timer.h"
#include "tests/fixtures/window_arrangement.h"

namespace {

using namespace platform;

enum : int { kOpen = 32775, kOptions = 32830, kModulesItem = 32950, kViewOnly = 32990, kDateEdit = 61447 };

MenuTable MainMenu() {
    return {Popup("&File", {Command(ID_FILE_OPEN, "&Open"), Separator(), Command(ID_APP_EXIT, "E&xit")}),
            Popup("&Utilities",
                  {Command(kOptions, "&Options"), Popup("More", {Command(kViewOnly, "View only")})}),
            Popup("Modules", {Command(kModulesItem, "Billing")})};
}

MenuTable ChildMenu() {
    MenuTable menu = MainMenu();
    menu.push_back(Popup("&Window", {Command(ID_WINDOW_CASCADE, "&Cascade"), WindowList()}));
    return menu;
}

struct Log {
    std::vector<std::string> lines;
};

class LogView : public View {
public:
    LogView(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnInitialUpdate() override {
        log_.lines.push_back("init " + name_);
        CreateControl(Button(50, "Done"), QRect(10, 10, 80, 30));
        Bind(50, Notify::Clicked, [this] { GetParentFrame()->PostClose(); });
        Bind(kViewOnly, Notify::Clicked, [this] { log_.lines.push_back("view command " + name_); });
        GetParentFrame()->SetWindowText(name_);
    }
    void OnDestroy() override { log_.lines.push_back("destroy " + name_); }

private:
    Log& log_;
    std::string name_;
};

// A frame that refuses to close while it is told to.
class StubbornFrame : public ChildFrame {
public:
    void PreCreateWindow(FrameStyle& style) override { style.maximize_box = false; }
    void OnClose() override {
        if (may_close) ChildFrame::OnClose();
    }
    bool may_close = false;
};

// A view with a vertical and a horizontal scroll bar of positions 0 to 10,
// which logs the requests they make and moves them a position a line.
class BarsView : public View {
public:
    static constexpr int kVertical = 60, kHorizontal = 61;
    void OnInitialUpdate() override {
        CreateControl(ScrollBar(kVertical), QRect(200, 0, 16, 100));
        CreateControl(ScrollBar(kHorizontal, platform::kHorizontal), QRect(0, 120, 200, 16));
        for (const int id : {kVertical, kHorizontal}) {
            GetDlgItem(id).SetScrollRange(0, 10);
            Bind(id, Notify::Scroll, [this, id](const Notification& n) {
                Control bar = GetDlgItem(id);
                const int step = n.scroll_code == SB_LINEUP ? -1 : n.scroll_code == SB_LINEDOWN ? 1 : 0;
                requests.push_back(std::to_string(id) + (step < 0 ? " up" : step > 0 ? " down" : " other"));
                bar.SetScrollPos(std::clamp(bar.GetScrollPos() + step, 0, 10));
            });
        }
    }
    std::vector<std::string> requests;
};

// A frame of a fixed size without a maximize box.
class FixedFrame : public ChildFrame {
public:
    void PreCreateWindow(FrameStyle& style) override {
        style.maximize_box = false;
        style.sizing_border = false;
    }
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.Create("TREL1", MainMenu(), ChildMenu()));
        main.GetWidget()->resize(900, 640);
        main.ShowWindow(SW_SHOW);
        view_template = templates.Add({"Report", [this] { return std::make_unique<LogView>(log, Next()); }});
        stubborn_template =
            templates.Add({"Stubborn", [this] { return std::make_unique<LogView>(log, Next()); },
                           [] { return std::make_unique<StubbornFrame>(); }});
    }
    std::string Next() { return "W" + std::to_string(++opened); }
    // A template of log views in frames of a fixed size; its position.
    int AddFixedTemplate() {
        return templates.Add({"Fixed", [this] { return std::make_unique<LogView>(log, Next()); },
                              [] { return std::make_unique<FixedFrame>(); }});
    }
    const DocTemplate& Template(int position) { return *templates.Get(position); }

    // The enabled state of a menu item as the menu bar shows it.
    bool MenuShowsEnabled(const QString& text) {
        std::function<QAction*(const QList<QAction*>&)> find =
            [&](const QList<QAction*>& actions) -> QAction* {
            for (QAction* a : actions) {
                if (a->text() == text) return a;
                if (a->menu())
                    if (QAction* found = find(a->menu()->actions())) return found;
            }
            return nullptr;
        };
        QAction* action = find(main.GetMainWindow()->menuBar()->actions());
        EXPECT_NE(action, nullptr) << text.toStdString();
        return action && action->isEnabled();
    }

    // Declared before the frame, which outlives them otherwise: closing its
    // views at the end writes to the log.
    Log log;
    DocTemplateList templates;
    int view_template = 0;
    int stubborn_template = 0;
    int opened = 0;
    MainFrame main;
};

TEST_F(MainFrameTest, TemplatesKeepTheirPositions) {
    EXPECT_EQ(view_template, 0);
    EXPECT_EQ(stubborn_template, 1);
    EXPECT_EQ(templates.Add({"Chart", nullptr}), 2);
    EXPECT_EQ(templates.Get(1)->name, "Stubborn");
    EXPECT_EQ(templates.Get(3), nullptr);
    EXPECT_EQ(templates.Get(-1), nullptr);
}

TEST_F(MainFrameTest, TopLevelItemDeletedByCaption) {
    EXPECT_EQ(main.GetTopLevelMenuCaptions(), (std::vector<std::string>{"&File", "&Utilities", "Modules"}));
    EXPECT_TRUE(main.DeleteTopLevelMenu("Modules"));
    EXPECT_FALSE(main.DeleteTopLevelMenu("Modules"));
    EXPECT_FALSE(main.DeleteTopLevelMenu("Utilities"));  // the caption must match exactly
    EXPECT_EQ(main.GetTopLevelMenuCaptions(), (std::vector<std::string>{"&File", "&Utilities"}));
    EXPECT_EQ(main.GetMainWindow()->menuBar()->actions().size(), 2);
}

TEST_F(MainFrameTest, CommandsWithoutHandlerAreDisabled) {
    EXPECT_FALSE(main.IsCommandEnabled(kOptions));
    EXPECT_FALSE(MenuShowsEnabled("&Options"));
    EXPECT_FALSE(main.InvokeCommand(kOptions));
    int runs = 0;
    main.Bind(kOptions, Notify::Clicked, [&] { ++runs; });
    EXPECT_TRUE(main.IsCommandEnabled(kOptions));
    EXPECT_TRUE(main.InvokeCommand(kOptions));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(MenuShowsEnabled("&Options"));
    main.EnableCommand(kOptions, false);
    EXPECT_FALSE(main.InvokeCommand(kOptions));
    EXPECT_FALSE(MenuShowsEnabled("&Options"));
    main.EnableCommand(kOptions, true);
    main.CheckCommand(kOptions, true);
    EXPECT_TRUE(main.IsCommandChecked(kOptions));
    EXPECT_TRUE(main.InvokeCommand(kOptions));
    EXPECT_EQ(runs, 2);
}

TEST_F(MainFrameTest, CommandsGoToTheActiveViewFirst) {
    int main_runs = 0;
    main.Bind(kViewOnly, Notify::Clicked, [&] { ++main_runs; });
    EXPECT_TRUE(main.InvokeCommand(kViewOnly));
    EXPECT_EQ(main_runs, 1);
    ChildFrame* first = main.OpenView(Template(view_template));
    ChildFrame* second = main.OpenView(Template(view_template));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(main.MDIGetActive(), second);
    EXPECT_TRUE(main.InvokeCommand(kViewOnly));
    main.MDIActivate(first);
    EXPECT_EQ(main.MDIGetActive(), first);
    EXPECT_TRUE(main.InvokeCommand(kViewOnly));
    EXPECT_EQ(main_runs, 1);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"init W1", "init W2", "view command W2", "view command W1"}));
}

TEST_F(MainFrameTest, ChildWindowsListActivateAndClose) {
    ChildFrame* a = main.OpenView(Template(view_template));
    ChildFrame* b = main.OpenView(Template(view_template));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(main.GetChildFrames(), (std::vector<ChildFrame*>{a, b}));
    EXPECT_EQ(a->GetWindowText(), "W1");
    EXPECT_EQ(main.GetTopLevelMenuCaptions().back(), "&Window");  // the child menu shows

    // The view's Done button posts a close to its frame.
    EXPECT_EQ(a->GetView()->UserClick(50), "");
    EXPECT_EQ(main.GetChildFrames().size(), 2u);  // not yet: it was posted
    ProcessPendingMessages();
    EXPECT_EQ(main.GetChildFrames(), std::vector<ChildFrame*>{b});
    EXPECT_EQ(log.lines.back(), "destroy W1");

    b->DestroyWindow();
    EXPECT_TRUE(main.GetChildFrames().empty());
    EXPECT_EQ(main.MDIGetActive(), nullptr);
    EXPECT_EQ(main.GetTopLevelMenuCaptions().back(), "Modules");  // the main menu is back
}

// The Window menu lists the open windows; only the first nine carry their
// digit as a mnemonic, so that typing a digit chooses one window. A title's
// "&" is shown as it is, not taken for a mnemonic.
TEST_F(MainFrameTest, WindowMenuNumbersOnlyTheFirstNineAsMnemonics) {
    for (int i = 0; i < 12; ++i) ASSERT_NE(main.OpenView(Template(view_template)), nullptr);
    main.GetChildFrames()[1]->SetWindowText("W2 Jack White & Company");
    QMenu* window_menu = nullptr;
    for (QAction* a : main.GetMainWindow()->menuBar()->actions())
        if (a->text() == "&Window") window_menu = a->menu();
    ASSERT_NE(window_menu, nullptr);
    emit window_menu->aboutToShow();
    std::vector<QString> listed;
    for (QAction* a : window_menu->actions())
        if (a->text().contains(" W")) listed.push_back(a->text());
    ASSERT_EQ(listed.size(), 12u);
    EXPECT_EQ(listed[0], "&1 W1");
    EXPECT_EQ(listed[1], "&2 W2 Jack White && Company");
    EXPECT_EQ(listed[8], "&9 W9");
    EXPECT_EQ(listed[9], "10 W10");
    EXPECT_EQ(listed[11], "12 W12");
    for (ChildFrame* frame : main.GetChildFrames()) frame->DestroyWindow();
}

// A child window's form shares the main window with the menu bar, whose
// letters open its menus: the form's keys leave them to the bar (an own
// letter the bar has given up, another kept), a text the program puts in
// takes a letter the bar leaves, and the key check counts the bar.
TEST_F(MainFrameTest, AFormLeavesTheMenuBarsLettersToItsMenus) {
    enum : int { kMonth = 60, kFund = 61, kWindow = 62, kKeep = 63 };
    const DialogTemplate form{
        910, "Form",
        Column({Row({Label("Month"), Edit(kMonth)}),
                Row({Button(kFund, "Fund"), Button(kWindow, "&Window"), Button(kKeep, "&Keep")})})};
    const int form_template = templates.Add({"Form", [form] { return std::make_unique<FormView>(form); }});
    ChildFrame* frame = main.OpenView(Template(form_template));
    ASSERT_NE(frame, nullptr);
    View& view = *frame->GetView();
    EXPECT_EQ(main.GetMenuBarCaptions(),
              (std::vector<std::string>{"&File", "&Utilities", "&Modules", "&Window"}));
    const auto shown = [&](int id) {
        QWidget* w = view.GetDlgItem(id).Widget();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
        for (QLabel* label : view.GetWidget()->findChildren<QLabel*>())
            if (label->buddy() == w) return label->text().toStdString();
        return std::string();
    };
    EXPECT_EQ(shown(kFund), "Fu&nd");
    EXPECT_EQ(shown(kWindow), "W&indow");
    EXPECT_EQ(shown(kKeep), "&Keep");
    EXPECT_EQ(shown(kMonth), "M&onth");
    EXPECT_EQ(view.GetDlgItemText(kWindow), "&Window") << "the program reads its captions as written";
    EXPECT_EQ(KeyFaults(view), std::vector<std::string>{});
    // "Mill" lacks the N of "Fund": M is the bar's, I the window's.
    view.SetDlgItemText(kFund, "Mill");
    EXPECT_EQ(shown(kFund), "Mi&ll");
    view.SetDlgItemText(kKeep, "&Utilities");
    EXPECT_EQ(KeyFaults(view), std::vector<std::string>{"Alt+U is menu \"Utilities\" and \"Utilities\""});
    frame->DestroyWindow();
}

// Windows of one title are numbered as they open: the second shows
// ":2", the third ":3", in their title bars and in the Window menu; a
// closed window's number goes to the next window of its title, and a
// window keeps its number when the program sets its title again.
TEST_F(MainFrameTest, RepeatedTitlesAreNumbered) {
    const std::string title = "Commission by Broker";
    const auto open = [&](const std::string& text) {
        ChildFrame* frame = main.OpenView(Template(view_template));
        frame->SetWindowText(text);
        return frame;
    };
    ChildFrame* first = open(title);
    ChildFrame* second = open(title);
    ChildFrame* other = open("Broker List");
    ChildFrame* third = open(title);
    EXPECT_EQ(first->GetWindowText(), title);
    EXPECT_EQ(second->GetWindowText(), title + ":2");
    EXPECT_EQ(other->GetWindowText(), "Broker List");
    EXPECT_EQ(third->GetWindowText(), title + ":3");
    EXPECT_EQ(third->GetWidget()->windowTitle().toStdString(), title + ":3");
    third->SetWindowText(title);
    EXPECT_EQ(third->GetWindowText(), title + ":3");

    QMenu* window_menu = nullptr;
    for (QAction* a : main.GetMainWindow()->menuBar()->actions())
        if (a->text() == "&Window") window_menu = a->menu();
    ASSERT_NE(window_menu, nullptr);
    emit window_menu->aboutToShow();
    std::vector<std::string> listed;
    for (QAction* a : window_menu->actions())
        if (a->isCheckable()) listed.push_back(a->text().toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{"&1 " + title, "&2 " + title + ":2", "&3 Broker List",
                                                "&4 " + title + ":3"}));

    second->DestroyWindow();
    EXPECT_EQ(open(title)->GetWindowText(), title + ":2");
    first->DestroyWindow();
    other->SetWindowText(title);
    EXPECT_EQ(other->GetWindowText(), title);
    for (ChildFrame* frame : main.GetChildFrames()) frame->DestroyWindow();
}

TEST_F(MainFrameTest, CloseHookCanRefuse) {
    ChildFrame* plain = main.OpenView(Template(view_template));
    auto* stubborn = static_cast<StubbornFrame*>(main.OpenView(Template(stubborn_template)));
    ASSERT_TRUE(plain && stubborn);
    main.OnClose();  // the main frame asks its children first
    EXPECT_TRUE(main.IsWindow());
    EXPECT_EQ(main.GetChildFrames(), std::vector<ChildFrame*>{stubborn});
    stubborn->may_close = true;
    main.OnClose();
    EXPECT_FALSE(main.IsWindow());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"init W1", "init W2", "destroy W1", "destroy W2"}));
}

TEST_F(MainFrameTest, ToolBarEditIsAControlOfTheFrame) {
    std::vector<std::string> events;
    main.AddToolBarEdit(kDateEdit, 8);
    main.Bind(kDateEdit, Notify::Changed,
              [&] { events.push_back("changed " + main.GetDlgItemText(kDateEdit)); });
    main.Bind(kDateEdit, Notify::FocusLost, [&] { events.push_back("lost"); });
    main.SetDlgItemText(kDateEdit, "12/08/98");
    EXPECT_EQ(main.GetDlgItemText(kDateEdit), "12/08/98");
    main.GetDlgItem(kDateEdit).LimitText(8);
    EXPECT_EQ(main.UserSetText(kDateEdit, "1/5/99"), "");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "changed 1/5/99");
    main.SetMessageText("Ready");
    EXPECT_EQ(main.GetMessageText(), "Ready");
}

TEST_F(MainFrameTest, BackgroundIsPaintedCentredOnWhite) {
    QWidget* area = main.GetMdiArea()->viewport();
    const QImage image = area->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    // The picture sits in the middle: some of its pixels there are not white.
    bool drawn = false;
    const QPoint centre = image.rect().center();
    for (int dx = -60; dx <= 60 && !drawn; dx += 3)
        for (int dy = -60; dy <= 60 && !drawn; dy += 3)
            drawn = image.pixelColor(centre + QPoint(dx, dy)) != QColor(Qt::white);
    EXPECT_TRUE(drawn);

    main.SetBackgroundPainter([](QPainter& p, const QRect& r) { p.fillRect(r, Qt::red); });
    EXPECT_EQ(area->grab().toImage().pixelColor(2, 2), QColor(Qt::red));
}

}  // namespace

namespace {

// New children open inside the visible client area, one title bar down
// and across from the one before, back at the top left when the next step
// would reach past the edge; a child larger than the area is cut to it.
TEST_F(MainFrameTest, NewChildrenCascadeInsideTheVisibleArea) {
    const QMdiArea* area = main.GetMdiArea();
    for (const QSize frame : {QSize(900, 640), QSize(520, 380)}) {
        SCOPED_TRACE(frame.width());
        main.GetWidget()->resize(frame);
        QApplication::processEvents();
        const QRect visible(QPoint(0, 0), area->viewport()->size());
        QPoint previous(-1, -1);
        for (int i = 0; i < 8; ++i) {
            ChildFrame* child = main.OpenView(Template(i % 2 == 0 ? view_template : stubborn_template));
            ASSERT_NE(child, nullptr);
            QApplication::processEvents();
            const QRect placed = child->GetWidget()->geometry();
            EXPECT_TRUE(visible.contains(placed)) << i << ": " << placed.x() << "," << placed.y() << " "
                                                  << placed.width() << "x" << placed.height();
            if (i == 0) {
                EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
            } else if (placed.topLeft() != QPoint(0, 0)) {
                EXPECT_GT(placed.x(), previous.x()) << i;
                EXPECT_EQ(placed.x() - previous.x(), placed.y() - previous.y()) << i;
            }
            previous = placed.topLeft();
        }
        for (ChildFrame* child : main.GetChildFrames()) {
            if (auto* stubborn = dynamic_cast<StubbornFrame*>(child)) stubborn->may_close = true;
        }
        EXPECT_TRUE(main.CloseAllChildren());
        QApplication::processEvents();
    }
}

// As in a multiple-document frame: a child opened or activated while the
// active child is maximized shows maximized, filling the area even when
// its frame has a fixed size, which it takes again once restored; when the
// active child closes, the child active before it comes back, maximized
// when the closed one was.
TEST_F(MainFrameTest, MaximizedChildrenStayMaximizedAndClosingGivesBackThePreviousOne) {
    const int fixed_template = AddFixedTemplate();
    const QMdiArea* area = main.GetMdiArea();
    auto fills = [&](const ChildFrame* child) {
        const QWidget* w = child->GetWidget();
        return w->isMaximized() && w->geometry() == area->viewport()->rect();
    };
    ChildFrame* fixed = main.OpenView(Template(fixed_template));
    ChildFrame* a = main.OpenView(Template(view_template));
    ChildFrame* b = main.OpenView(Template(view_template));
    ChildFrame* c = main.OpenView(Template(view_template));
    ASSERT_TRUE(fixed && a && b && c);
    QApplication::processEvents();
    const QSize own_size = fixed->GetWidget()->size();
    ASSERT_EQ(fixed->GetWidget()->minimumSize(), own_size);
    ASSERT_EQ(fixed->GetWidget()->maximumSize(), own_size);
    // Closing goes back by activation, not by opening order.
    main.MDIActivate(b);
    main.MDIActivate(c);
    c->DestroyWindow();
    EXPECT_EQ(main.MDIGetActive(), b);
    EXPECT_FALSE(b->GetWidget()->isMaximized());

    // Activated in turn while maximized: the one in front fills the area;
    // the fixed frame restored has its own size again.
    b->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(fills(b));
    main.MDIActivate(fixed);
    EXPECT_TRUE(fills(fixed));
    EXPECT_FALSE(b->GetWidget()->isMaximized());
    main.MDIActivate(b);
    EXPECT_TRUE(fills(b));
    EXPECT_FALSE(fixed->GetWidget()->isMaximized());
    EXPECT_EQ(fixed->GetWidget()->size(), own_size);
    EXPECT_EQ(fixed->GetWidget()->minimumSize(), own_size);
    EXPECT_EQ(fixed->GetWidget()->maximumSize(), own_size);

    // Opened while maximized.
    ChildFrame* d = main.OpenView(Template(fixed_template));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(main.MDIGetActive(), d);
    EXPECT_TRUE(fills(d));
    EXPECT_FALSE(b->GetWidget()->isMaximized());
    d->DestroyWindow();
    EXPECT_EQ(main.MDIGetActive(), b);
    EXPECT_TRUE(fills(b));
    EXPECT_FALSE(a->GetWidget()->isMaximized());
}

// Cascade steps the windows that are not minimized one title bar down and
// across from the area's top left corner, from the one behind to the
// active one in front, back at the corner when the next would reach past
// the area; each is two thirds of the area each way, a maximized one is
// restored first, and a frame of a fixed size keeps its size. Windows of
// one size make runs of as many as fit one step apart.
TEST_F(MainFrameTest, CascadeStartsAgainAtTheCornerAndKeepsEveryWindowInside) {
    const int fixed_template = AddFixedTemplate();
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(main.OpenView(Template(i == 3 ? fixed_template : view_template)), nullptr);
    QApplication::processEvents();
    const std::vector<ChildFrame*> frames = main.GetChildFrames();
    const QSize fixed_size = frames[3]->GetWidget()->size();
    frames[5]->ShowWindow(SW_SHOWMAXIMIZED);
    main.MDIActivate(frames[7]);
    QMdiArea* area = main.GetMdiArea();
    const QSize before = main.GetWidget()->size();

    main.MDICascade();
    const QRect visible = area->viewport()->rect();
    const QSize two_thirds(visible.width() * 2 / 3, visible.height() * 2 / 3);
    // The fixed frame opened at two thirds of the area too (its own size),
    // so that all twelve are of one size.
    ASSERT_EQ(fixed_size, two_thirds);
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 12);
    EXPECT_EQ(stack.back(), frames[7]->GetWidget()) << "the active window is not in front";
    for (const QMdiSubWindow* w : stack) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_TRUE(visible.contains(w->geometry())) << fixtures::Title(w);
        EXPECT_EQ(w->size(), two_thirds) << fixtures::Title(w);
    }
    const fixtures::Cascade cascade = fixtures::ExpectCascaded({stack.begin(), stack.end()}, visible);
    // A run holds as many windows as fit one step apart: the room the area
    // leaves beside a window, in steps, and one.
    const int per_run =
        std::min(visible.width() - two_thirds.width(), visible.height() - two_thirds.height()) /
            cascade.step +
        1;
    ASSERT_LT(per_run, 12) << "the area holds all twelve in one run";
    EXPECT_EQ(cascade.at_corner, (12 + per_run - 1) / per_run) << "runs of " << per_run;
    EXPECT_EQ(main.GetWidget()->size(), before);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

// Tile shares the area in a grid whose lines hold as many windows as the
// largest square not above their number, the last line taking those left
// over: across (the Window menu's Tile) rows of windows side by side,
// otherwise columns of windows one above another. The tiles fill the area
// without overlapping, the active window in the first. In a main window
// too small for its tiles a window keeps its least size (what its title
// bar needs) at its tile's corner, the main window keeps its size and the
// area's scroll bars reach what lies past the edge.
TEST_F(MainFrameTest, TileSharesTheAreaInAGrid) {
    struct Case {
        int windows;
        bool horizontal;
        std::vector<int> lines;  // windows a line, from the top (the left)
        QSize frame{900, 640};   // the main window
    };
    const Case cases[] = {{1, true, {1}},
                          {2, true, {1, 1}},
                          {3, true, {1, 1, 1}},
                          {4, true, {2, 2}},
                          {5, true, {2, 3}},
                          {7, true, {2, 2, 3}},
                          {2, false, {1, 1}},
                          {5, false, {2, 3}},
                          {10, false, {3, 3, 4}},
                          {16, true, {4, 4, 4, 4}, {420, 320}},
                          {16, false, {4, 4, 4, 4}, {420, 320}}};
    QMdiArea* area = main.GetMdiArea();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windows) + (c.horizontal ? " across in " : " down in ") +
                     std::to_string(c.frame.width()) + "x" + std::to_string(c.frame.height()));
        main.GetWidget()->resize(c.frame);
        QApplication::processEvents();
        for (int i = 0; i < c.windows; ++i) ASSERT_NE(main.OpenView(Template(view_template)), nullptr);
        ChildFrame* active = main.GetChildFrames().front();
        main.MDIActivate(active);
        const QRect frame = main.GetWidget()->geometry();
        const QRect whole(QPoint(0, 0), area->maximumViewportSize());
        main.MDITile(c.horizontal);
        QApplication::processEvents();
        EXPECT_EQ(main.GetWidget()->geometry(), frame) << "the main window changed";
        fixtures::ExpectNoWindowBelowItsLeastSize(area);
        fixtures::ExpectScrollBarsReachEveryWindow(area);
        // Tiles smaller than a window can be made: the windows overlap and
        // reach past the area, so only their corners share it out.
        // (The last line holds the most.)
        const QSize least = active->GetWidget()->minimumSizeHint();
        const auto most = c.lines.back(), count = static_cast<int>(c.lines.size());
        const bool cramped = whole.width() / (c.horizontal ? most : count) < least.width() ||
                             whole.height() / (c.horizontal ? count : most) < least.height();
        std::map<int, int> lines;  // top (left) of a line: its windows
        long covered = 0;
        const std::vector<ChildFrame*> frames = main.GetChildFrames();
        for (ChildFrame* f : frames) {
            const QRect tile = f->GetWidget()->geometry();
            EXPECT_TRUE(cramped ? whole.contains(tile.topLeft()) : whole.contains(tile));
            ++lines[c.horizontal ? tile.top() : tile.left()];
            covered += static_cast<long>(tile.width()) * tile.height();
            for (ChildFrame* other : frames)
                EXPECT_TRUE(other == f || cramped || !tile.intersects(other->GetWidget()->geometry()));
        }
        if (!cramped) {
            EXPECT_EQ(covered, static_cast<long>(whole.width()) * whole.height()) << "the tiles leave a gap";
        }
        std::vector<int> counts;
        for (const auto& [at, count] : lines) counts.push_back(count);
        EXPECT_EQ(counts, c.lines);
        EXPECT_EQ(active->GetWidget()->pos(), QPoint(0, 0));
        EXPECT_TRUE(main.CloseAllChildren());
        QApplication::processEvents();
    }
}

// A window that cannot be made as small as its tile keeps its least size
// (a fixed frame its own, another the least size set on it or what its
// contents need) and the area's scroll bars reach what lies past its edge:
// the main window does not grow. The same holds for Cascade in a main
// window too small for two thirds of those windows.
TEST_F(MainFrameTest, TileNeverGrowsTheMainWindow) {
    const int fixed_template = AddFixedTemplate();
    ChildFrame* fixed = main.OpenView(Template(fixed_template));
    ChildFrame* large = main.OpenView(Template(view_template));
    ChildFrame* wide_contents = main.OpenView(Template(view_template));
    ASSERT_TRUE(fixed && large && wide_contents);
    large->GetWidget()->setMinimumSize(700, 500);
    wide_contents->GetView()->GetWidget()->setMinimumSize(600, 260);
    main.GetWidget()->resize(520, 380);
    QApplication::processEvents();
    const QRect frame = main.GetWidget()->geometry();
    const QSize fixed_size = fixed->GetWidget()->size();
    main.MDIActivate(fixed);
    main.MDITile(true);
    QApplication::processEvents();
    EXPECT_EQ(main.GetWidget()->geometry(), frame);
    EXPECT_EQ(fixed->GetWidget()->size(), fixed_size);
    EXPECT_EQ(fixed->GetWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(large->GetWidget()->size(), QSize(700, 500));
    QMdiArea* area = main.GetMdiArea();
    fixtures::ExpectNoWindowBelowItsLeastSize(area);
    fixtures::ExpectScrollBarsReachEveryWindow(area);
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    // Scrolled to the end, the large window's far corner shows.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(area->viewport()->rect().contains(large->GetWidget()->geometry().bottomRight()));
    // Cascade starts from the area's origin again, with nothing left of it
    // or above it to scroll to.
    main.MDICascade();
    QApplication::processEvents();
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).front()->pos(), QPoint(0, 0));
    for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_EQ(main.GetWidget()->geometry(), frame);
    EXPECT_EQ(large->GetWidget()->size(), QSize(700, 500));
    fixtures::ExpectNoWindowBelowItsLeastSize(area);
    fixtures::ExpectScrollBarsReachEveryWindow(area);
}

// Arrange Icons lines the icons up from the bottom left, in the order of
// the window list, a row above the last when a row is full, and moves
// nothing else; Cascade and Tile arrange them as well and keep the other
// windows above their rows.
TEST_F(MainFrameTest, IconsLineUpInRowsFromTheBottomAndTheWindowsStayAboveThem) {
    main.GetWidget()->resize(520, 640);
    for (int i = 0; i < 7; ++i) ASSERT_NE(main.OpenView(Template(view_template)), nullptr);
    const std::vector<ChildFrame*> frames = main.GetChildFrames();
    std::vector<QWidget*> icons;
    for (int i = 0; i < 5; ++i) {
        QWidget* w = frames[static_cast<std::size_t>(i)]->GetWidget();
        w->showMinimized();
        w->move(40 * i, 30 * i);  // dragged away
        icons.push_back(w);
    }
    main.MDIActivate(frames[5]);
    QApplication::processEvents();
    const QRect six = frames[5]->GetWidget()->geometry(), seven = frames[6]->GetWidget()->geometry();

    main.MDIIconArrange();
    const QRect visible = main.GetMdiArea()->viewport()->rect();
    const QSize icon = icons[0]->size();
    const int per_row = visible.width() / icon.width();
    ASSERT_GE(per_row, 1);
    ASSERT_LT(per_row, 5) << "the area is too wide to need a second row";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const int row = static_cast<int>(i) / per_row, column = static_cast<int>(i) % per_row;
        EXPECT_EQ(icons[i]->pos(),
                  QPoint(column * icon.width(), visible.height() - (row + 1) * icon.height()))
            << i;
    }
    EXPECT_EQ(frames[5]->GetWidget()->geometry(), six);
    EXPECT_EQ(frames[6]->GetWidget()->geometry(), seven);

    const int icon_rows_top = visible.height() - ((4 / per_row) + 1) * icon.height();
    for (const bool tile : {true, false}) {
        icons[4]->move(200, 10);
        if (tile)
            main.MDITile(true);
        else
            main.MDICascade();
        EXPECT_EQ(icons[4]->pos().y(), visible.height() - (4 / per_row + 1) * icon.height());
        for (ChildFrame* f : {frames[5], frames[6]})
            EXPECT_LE(f->GetWidget()->geometry().bottom(), icon_rows_top - 1) << (tile ? "tile" : "cascade");
    }
}

// The window keys of the main window: Ctrl+F6 and Ctrl+Tab activate the
// next window of the window list, Ctrl+Shift+F6 and Ctrl+Shift+Tab the one
// before, passing over a hidden window; Ctrl+F4 asks the active window to
// close as its close box does, and a window that refuses stays. The keys
// are the main window's alone: the frames' own Close key would close
// whichever frame, and two of them cancel each other out.
TEST_F(MainFrameTest, WindowKeysStepThroughTheWindowListAndCloseTheActiveOne) {
    QMainWindow* w = main.GetMainWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ChildFrame* a = main.OpenView(Template(view_template));
    ChildFrame* hidden = main.OpenView(Template(view_template), false);
    ChildFrame* b = main.OpenView(Template(stubborn_template));
    ChildFrame* c = main.OpenView(Template(view_template));
    ASSERT_TRUE(a && hidden && b && c);
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, modifiers);
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier,
                                ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ChildFrame* active;
    };
    for (const Step& step : {Step{Qt::Key_F6, ctrl, a}, Step{Qt::Key_F6, ctrl, b}, Step{Qt::Key_Tab, ctrl, c},
                             Step{Qt::Key_Backtab, ctrl_shift, b}, Step{Qt::Key_F6, ctrl_shift, a},
                             Step{Qt::Key_F6, ctrl_shift, c}}) {
        press(step.key, step.modifiers);
        EXPECT_EQ(main.MDIGetActive(), step.active) << main.MDIGetActive()->GetWindowText();
    }
    main.MDIActivate(b);
    press(Qt::Key_F4, ctrl);
    EXPECT_EQ(main.GetChildFrames().size(), 4u) << "the stubborn window closed";
    static_cast<StubbornFrame*>(b)->may_close = true;
    press(Qt::Key_F4, ctrl);
    EXPECT_EQ(main.GetChildFrames(), (std::vector<ChildFrame*>{a, hidden, c}));
    press(Qt::Key_F4, ctrl);
    press(Qt::Key_F4, ctrl);
    EXPECT_EQ(main.GetChildFrames(), std::vector<ChildFrame*>{hidden}) << "a hidden window closed";
}

// The mouse wheel over a view, or over one of its scroll bars, asks the bar
// for lines as its arrows do: the desktop's lines a notch (120), a finer
// wheel's steps added up to a notch; the wheel turned away from the person
// goes up (left), towards them down (right). A sideways wheel goes to the
// horizontal bar; a bar that is hidden takes nothing.
TEST_F(MainFrameTest, TheMouseWheelAsksTheScrollBarsForLines) {
    const int bars_template = templates.Add({"Bars", [] { return std::make_unique<BarsView>(); }});
    ChildFrame* child = main.OpenView(Template(bars_template));
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<BarsView*>(child->GetView());
    ASSERT_NE(view, nullptr);
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(2);
    auto wheel = [](QWidget* target, QPoint delta) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    using Requests = std::vector<std::string>;
    QWidget* area = view->GetWidget();
    EXPECT_TRUE(wheel(area, QPoint(0, -120)));
    EXPECT_EQ(view->requests, (Requests{"60 down", "60 down"}));
    EXPECT_EQ(view->GetDlgItem(BarsView::kVertical).GetScrollPos(), 2);
    view->requests.clear();
    wheel(area, QPoint(0, 60));  // half a notch: nothing yet
    EXPECT_TRUE(view->requests.empty());
    wheel(area, QPoint(0, 60));
    EXPECT_EQ(view->requests, (Requests{"60 up", "60 up"}));
    view->requests.clear();
    wheel(area, QPoint(-240, 0));
    EXPECT_EQ(view->requests, (Requests(4, "61 down")));
    view->requests.clear();
    // Over a bar the wheel goes to that bar, whichever way it turns.
    wheel(view->GetDlgItem(BarsView::kHorizontal).Widget(), QPoint(0, 120));
    EXPECT_EQ(view->requests, (Requests{"61 up", "61 up"}));
    EXPECT_EQ(view->GetDlgItem(BarsView::kHorizontal).GetScrollPos(), 2);
    view->requests.clear();
    wheel(view->GetDlgItem(BarsView::kVertical).Widget(), QPoint(0, -120));
    EXPECT_EQ(view->requests, (Requests{"60 down", "60 down"}));
    view->requests.clear();
    view->GetDlgItem(BarsView::kVertical).ShowWindow(SW_HIDE);
    EXPECT_FALSE(wheel(area, QPoint(0, -120)));
    EXPECT_TRUE(view->requests.empty());
    QApplication::setWheelScrollLines(lines);
}

}  // namespace
