// Every control of every window carries the objectName and the accessible name that the table of control
// names gives it, and nothing else is named: tools and tests find the controls by these names.
#include "forms/blog/BlogAccountsDialog.h"
#include "forms/blog/BlogPostDialog.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/runners/RunnerListWindow.h"
#include "forms/runners/RunnerSearchDialog.h"
#include "forms/help/GuideWindow.h"
#include "forms/publish/PreviewWindow.h"
#include "forms/history/PayoutsWindow.h"
#include "forms/paste/MarksDialog.h"
#include "forms/paste/PasteWindow.h"
#include "forms/history/ScoreboardWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"

#include <QGroupBox>
#include <QAction>
#include <QMenu>

#include <map>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// What a screen reader is told a control is: a value label's description, else its name.
QString accessibleRole(const QObject* o)
{
    if (const auto* label = qobject_cast<const NotifyingLabel*>(o))
        return label->accessibleDescription();
    const auto* w = qobject_cast<const QWidget*>(o);
    return w ? w->accessibleName() : QString();
}

// The window an object belongs to: its nearest window above it, a menu's window being the one whose
// menu bar holds it.
const QWidget* owningWindow(const QObject* o)
{
    for (; o; o = o->parent()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && w->isWindow() && !qobject_cast<const QMenu*>(w))
            return w;
    }
    return nullptr;
}

void expectNamedByTheTable(const QWidget& window)
{
    const std::string_view windowClass = windowClassOf(window);
    SCOPED_TRACE(std::string(windowClass));
    std::map<QString, const ControlName*> rows;
    for (const ControlName& row : controlNames()) {
        if (row.window == windowClass) {
            EXPECT_TRUE(rows.emplace(text(row.objectName), &row).second) << "named twice: " << row.objectName;
        }
    }
    ASSERT_FALSE(rows.empty());

    QList<const QObject*> named = {&window};
    for (const QObject* o : window.findChildren<QObject*>()) {
        const bool control = qobject_cast<const QWidget*>(o) || qobject_cast<const QAction*>(o);
        if (control && owningWindow(o) == &window && !o->objectName().isEmpty() &&
            !o->objectName().startsWith(QLatin1String("qt_")))
            named << o;
    }
    std::map<QString, int> found;
    for (const QObject* w : named) {
        const auto row = rows.find(w->objectName());
        if (row == rows.end()) {
            ADD_FAILURE() << "not in the table: " << w->objectName().toStdString();
            continue;
        }
        ++found[w->objectName()];
        if (!row->second->accessibleName.empty()) {
            EXPECT_EQ(accessibleRole(w), text(row->second->accessibleName)) << w->objectName().toStdString();
        }
    }
    for (const auto& [objectName, row] : rows)
        EXPECT_EQ(found[objectName], 1) << objectName.toStdString() << " (" << row->role << ")";

    // Every control the window or its frames and boxes hold is named: one left out of the naming would
    // have no name at all.
    for (const QObject* container : named) {
        const QLatin1String kind(container->metaObject()->className());
        if (container != &window && !qobject_cast<const QGroupBox*>(container) && kind != QLatin1String("QFrame") &&
            kind != QLatin1String("QWidget"))
            continue;
        for (const QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;  // a window of its own (the runner list window belongs to the main window)
            EXPECT_TRUE(rows.count(child->objectName()) == 1)
                << "unnamed " << child->metaObject()->className() << " in " << container->objectName().toStdString();
        }
    }
}

}  // namespace

TEST_F(MainWindowTest, EveryControlIsNamedByTheTable)
{
    click("listMakingButton");
    click("searchButton");
    click(runnerUi().button("searchButton"));
    expectNamedByTheTable(*window);
    expectNamedByTheTable(*window->runnerListWindow());
    expectNamedByTheTable(*window->horseSearchDialog());
    expectNamedByTheTable(*window->runnerListWindow()->runnerSearchDialog());

    // The windows of the menus.
    TempDir programDir;
    platform.programDir = QString::fromStdString(programDir.path());
    enterRaceCard();
    for (const char* action : {"previewAction", "guideAction", "scoreboardAction", "payoutsAction", "blogPostAction",
                               "blogAccountsAction"})
        window->findChild<QAction*>(QLatin1String(action))->trigger();
    expectNamedByTheTable(*window->findChild<PreviewWindow*>());
    expectNamedByTheTable(*window->findChild<GuideWindow*>());
    expectNamedByTheTable(*window->findChild<ScoreboardWindow*>());
    expectNamedByTheTable(*window->findChild<PayoutsWindow*>());
    expectNamedByTheTable(*window->findChild<BlogPostDialog*>());
    expectNamedByTheTable(*window->findChild<BlogAccountsDialog*>());
    platform.clipboardHtml = QStringLiteral("<table><tr><th>馬番<th>馬名<tr><td>1<td>アオバ</table>");
    window->findChild<QAction*>(QStringLiteral("pasteEntriesAction"))->trigger();
    expectNamedByTheTable(*window->findChild<PasteWindow*>());
    fillHorse(QStringLiteral("アオバ"), 1);
    click("registerButton");
    window->findChild<QAction*>(QStringLiteral("marksAction"))->trigger();
    expectNamedByTheTable(*window->findChild<MarksDialog*>());

    // What tools already find the controls by stays put, whatever the members are called.
    const std::pair<const char*, const char*> kept[] = {
        {"horseNameEdit", "Text16"}, {"registerButton", "Command8"}, {"resultsButton", "Command13"},
        {"writeTableButton", "Command9"}, {"recordScrollBar", "VScroll2"},
    };
    for (const auto& [role, objectName] : kept)
        EXPECT_EQ(ui().get(role)->objectName(), QLatin1String(objectName)) << role;
    EXPECT_EQ(window->objectName(), QStringLiteral("frmUj"));
}
