// Every control of every window carries the objectName and the accessible name that the table of control
// names gives it, and nothing else is named: tools and tests find the controls by these names.
#include "forms/HorseSearchDialog.h"
#include "forms/RunnerListWindow.h"
#include "forms/RunnerSearchDialog.h"
#include "tests/support/MainWindowFixture.h"

#include <QGroupBox>

#include <map>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// What a screen reader is told a control is: a value label's description, else its name.
QString accessibleRole(const QWidget* w)
{
    if (const auto* label = qobject_cast<const NotifyingLabel*>(w))
        return label->accessibleDescription();
    return w->accessibleName();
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

    QList<const QWidget*> named = {&window};
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() == &window && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            named << w;
    }
    std::map<QString, int> found;
    for (const QWidget* w : named) {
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
    for (const QWidget* container : named) {
        if (container != &window && !qobject_cast<const QGroupBox*>(container) &&
            QLatin1String(container->metaObject()->className()) != QLatin1String("QFrame"))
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

    // What tools already find the controls by stays put, whatever the members are called.
    const std::pair<const char*, const char*> kept[] = {
        {"horseNameEdit", "Text16"}, {"registerButton", "Command8"}, {"resultsButton", "Command13"},
        {"writeTableButton", "Command9"}, {"recordScrollBar", "VScroll2"},
    };
    for (const auto& [role, objectName] : kept)
        EXPECT_EQ(ui().get(role)->objectName(), QLatin1String(objectName)) << role;
    EXPECT_EQ(window->objectName(), QStringLiteral("frmUj"));
}
