/*
 * A non-modal tool dialog that looks up a horse name in one list and, on a match, shows that
 * record in the window owning the list. NameSearchDialog builds its controls from a Layout given
 * in twips and handles both buttons. frmShh and frmSh supply find and showFound, over the main
 * window's horse table and over the runner list window's runners. A found name joins the combo's
 * history and the dialog only hides, so its text and history survive until キャンセル deletes it.
 */
#include "NameSearch.h"

#include "Controls.h"
#include "InputMode.h"
#include "Dialogs.h"
#include "frmDr.h"
#include "frmUj.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>


namespace harmona {

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without the usual close and
// system buttons, so the buttons and Esc are the ways out.
NameSearchDialog::NameSearchDialog(Platform& platform, const Layout& layout)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_platform(platform),
      m_escapeCancels(layout.escapeCancels), m_centred(layout.centred)
{
    setWindowTitle(QStringLiteral("検索 - ハルモナ"));
    setFixedSize(twips(layout.clientWidth), twips(layout.clientHeight));
    setFont(windowFont());
    setModal(false);

    Label1 = new QLabel(layout.labelText, this);
    place(Label1, layout.labelLeft, layout.labelTop, layout.comboLeft - layout.labelLeft, 240);
    Combo1 = new QComboBox(this);
    place(Combo1, layout.comboLeft, layout.comboTop, layout.comboWidth, 300);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);  // the history grows by successful searches only
    Combo1->setCompleter(nullptr);
    limitBoxLength(Combo1->lineEdit());
    // Typed text that the validator refuses makes the platform beep.
    Combo1->setValidator(new ShiftJisValidator([this] { m_platform.beep(); }, this));
    Combo1->setAccessibleName(layout.labelText);
    applyInputMode(Combo1, InputMode::Katakana);
    Command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    place(Command2, layout.cancelLeft, layout.buttonTop, layout.buttonWidth, 375);
    Command1 = new QPushButton(QStringLiteral("検索"), this);
    place(Command1, layout.searchLeft, layout.buttonTop, layout.buttonWidth, 375);
    Command1->setDefault(true);
    Label1->setBuddy(Combo1);
    // Object names let each control be found by name from elsewhere.
    for (auto [w, name] : {std::pair<QWidget*, const char*>{Label1, "Label1"}, {Combo1, "Combo1"},
                           {Command2, "Command2"}, {Command1, "Command1"}})
        w->setObjectName(QLatin1String(name));

    connect(Command1, &QPushButton::clicked, this, &NameSearchDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &NameSearchDialog::Command2_Click);
}

void NameSearchDialog::showDialog()
{
    // The check runs only while hidden, so showing an already visible dialog never moves it;
    // frmShh passes centred false and is never centred.
    if (isHidden() && m_centred) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
        m_centred = false;  // centred at its first showing; afterwards it stays where the user put it
    }
    // Shown while the runner list window stands above all others, it stands there too, where it is.
    if (topmostWindowShown() && !windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        SetTopMost(m_platform, this, 1);
    show();
    raise();
    activateWindow();
}

QList<QWidget*> NameSearchDialog::tabChain() const
{
    return {Combo1, Command1, Command2};
}

bool NameSearchDialog::focusNextPrevChild(bool next)
{
    return moveFocusAlong(tabChain(), next);
}

// Esc and other rejects land here; with escapeCancels false (frmShh) they do nothing and the
// dialog stays open.
void NameSearchDialog::reject()
{
    if (m_escapeCancels)
        Command2->click();
}

void NameSearchDialog::Command1_Click()
{
    const QString name = Combo1->currentText();
    if (name.isEmpty()) {
        m_platform.stop(this, QStringLiteral("馬名を入力して下さい！"), QStringLiteral("ハルモナ"));
        return;
    }
    // find gives 1 to N for the first equal name and 0 for none, so 0 is the only not-found case.
    const int k = find(toCore(name));
    if (k == 0) {
        m_platform.stop(this, QStringLiteral("該当する馬名がありません！"), QStringLiteral("検索結果"));
        return;
    }
    // Only successful searches add to the history, as NoInsert keeps Enter from adding anything.
    Combo1->addItem(name);
    Combo1->setEditText(name);
    showFound(k);
    // Hidden rather than deleted, so the next showDialog finds the name still typed.
    hide();
}

void NameSearchDialog::Command2_Click()
{
    hide();
    // Deferred deletion lets the click handler return before the object goes.
    deleteLater();  // unloaded: text and history go with it
}

// The horse table's search ignores Esc and opens where Qt places it.
frmShh::frmShh(Platform& platform, frmUj& mainWindow)
    : NameSearchDialog(platform, {.clientWidth = 4080, .clientHeight = 1485,
                                  .labelText = QStringLiteral("検索馬名"), .labelLeft = 120, .labelTop = 400,
                                  .comboLeft = 960, .comboTop = 360, .comboWidth = 2655,
                                  .buttonTop = 840, .buttonWidth = 1215, .cancelLeft = 960, .searchLeft = 2400,
                                  .escapeCancels = false, .centred = false}),
      m_main(mainWindow)
{
}

int frmShh::find(const std::string& name) const
{
    return m_main.horseTable().findHorseName(name);
}

void frmShh::showFound(int k)
{
    m_main.showFoundHorse(k);
}

// The runner list's search closes on Esc and is centred at its first showing.
frmSh::frmSh(Platform& platform, frmDr& runnerListWindow)
    : NameSearchDialog(platform, {.clientWidth = 3945, .clientHeight = 1200,
                                  .labelText = QStringLiteral("検索する馬名"), .labelLeft = 360, .labelTop = 300,
                                  .comboLeft = 1560, .comboTop = 240, .comboWidth = 2175,
                                  .buttonTop = 720, .buttonWidth = 975, .cancelLeft = 1560, .searchLeft = 2760,
                                  .escapeCancels = true, .centred = true}),
      m_runnerList(runnerListWindow)
{
}

int frmSh::find(const std::string& name) const
{
    return m_runnerList.runnerList().findHorseName(name);
}

void frmSh::showFound(int k)
{
    m_runnerList.showFoundRunner(k);
}

}  // namespace harmona
