// What the Qt window gives Qt's accessibility, without a display: the interfaces a
// screen reader reads, following the form through a round pressed by their action.
// (What the window tells as the round goes on needs a bridge listening: the window
// test window_accessibility hears it through AT-SPI.)

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "ui/qt/FormWindow.h"

namespace {

class WindowAccessible : public RenderFixture {
protected:
    // What the window's presents posted, handled.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    [[nodiscard]] QAccessibleInterface* Window() const {
        return QAccessible::queryAccessibleInterface(window.get());
    }
    [[nodiscard]] std::vector<std::pair<QAccessible::Role, QString>> Children() const {
        std::vector<std::pair<QAccessible::Role, QString>> children;
        QAccessibleInterface* w = Window();
        for (int i = 0; i < w->childCount(); ++i) {
            children.emplace_back(w->child(i)->role(), w->child(i)->text(QAccessible::Name));
        }
        return children;
    }
    [[nodiscard]] QAccessibleInterface* Button() const {
        QAccessibleInterface* w = Window();
        for (int i = 0; i < w->childCount(); ++i) {
            if (w->child(i)->role() == QAccessible::Button) return w->child(i);
        }
        return nullptr;
    }

    std::unique_ptr<ui::qt::FormWindow> window =
        std::make_unique<ui::qt::FormWindow>(*form, app.GetScheduler(), planner, painter);
};

using Role = QAccessible::Role;
const QString Instruction = QStringLiteral(u"請按指示舉上左手或右手");

TEST_F(WindowAccessible, AFrameNamedByTheCaptionHoldingTheDescription) {
    QAccessibleInterface* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->role(), QAccessible::Window);
    EXPECT_EQ(w->text(QAccessible::Name), QStringLiteral(u"Kelvara\u3000Sovrati"));
    using Child = std::pair<Role, QString>;
    EXPECT_EQ(Children(),
              (std::vector<Child>{{Role::StaticText, QStringLiteral(u"左手")},
                                  {Role::StaticText, QStringLiteral(u"右手")},
                                  {Role::Button, QStringLiteral(u"開始遊戲 按要求舉手")},
                                  {Role::StaticText, QStringLiteral(u"Sovrati")},
                                  {Role::StaticText, QStringLiteral(u"計時區")}}));
    QAccessibleInterface* button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), w);
    EXPECT_EQ(w->indexOfChild(button), 2);
    EXPECT_TRUE(button->state().focusable);
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(button->rect(), QRect(310, 550, 385, 129).translated(corner));
    EXPECT_EQ(w->childAt(corner.x() + 400, corner.y() + 600), button);
    EXPECT_EQ(w->childAt(corner.x() + 400, corner.y() + 300), nullptr) << "nothing there";
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_EQ(button->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(w->child(0)->actionInterface(), nullptr) << "a label has no action";
}

// The button's action plays a round as a click does, and the interfaces follow it:
// the hand labels gone and the instruction renamed at once, the cue a second later,
// "Time Up" at the answer.
TEST_F(WindowAccessible, ThePressPlaysARoundAndTheChildrenFollowIt) {
    Settle();
    Button()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form->btnStart->Tag(), 1) << "one press";
    Settle();
    using Child = std::pair<Role, QString>;
    EXPECT_EQ(Children(),
              (std::vector<Child>{{Role::Button, QStringLiteral(u"開始遊戲 按要求舉手")},
                                  {Role::StaticText, Instruction},
                                  {Role::StaticText, QStringLiteral(u"計時區")}}));
    AdvanceMs(999);
    Settle();
    EXPECT_EQ(Window()->childCount(), 3) << "no cue before it is due";
    AdvanceMs(1);
    Settle();
    const QString cue = form->mySelect == 1 ? QStringLiteral(u"舉左手") : QStringLiteral(u"舉右手");
    EXPECT_EQ(Children().front(), (Child{Role::StaticText, cue}));
    AdvanceMs(5750);
    Settle();
    EXPECT_EQ(Children().back(), (Child{Role::StaticText, QStringLiteral("Time Up")}));
}

// A node that goes is taken out of Qt's registry: a screen reader that kept it finds
// nothing there, and the window's description no longer holds it.
TEST_F(WindowAccessible, AGoneNodeIsUnregistered) {
    QAccessibleInterface* first = Window()->child(0);
    const QAccessible::Id id = QAccessible::uniqueId(first);
    ASSERT_EQ(QAccessible::accessibleInterface(id), first);
    form->txtLeft->SetVisible(false);
    Settle();
    EXPECT_EQ(Children().front().second, QStringLiteral(u"右手"));
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

// The button is focused while its window has the keyboard.
TEST_F(WindowAccessible, TheButtonIsFocusedWithItsWindow) {
    EXPECT_TRUE(Button()->state().focusable);
    window->show();
    window->activateWindow();
    for (int i = 0; i < 200 && !window->isActiveWindow(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    Settle();
    EXPECT_TRUE(Button()->state().focused);
    EXPECT_EQ(Window()->focusChild(), Button());
}

}  // namespace
