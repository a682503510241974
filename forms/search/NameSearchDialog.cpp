#include "forms/search/NameSearchDialog.h"

#include "forms/ControlNames.h"
#include "forms/Messages.h"
#include "forms/CoreText.h"
#include "forms/widgets/FocusChain.h"
#include "forms/Fonts.h"
#include "forms/Twips.h"
#include "forms/widgets/ShiftJisValidator.h"
#include "platform/Dialogs.h"
#include "platform/InputMode.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace harmona {

NameSearchDialog::NameSearchDialog(Platform& platform, const Layout& layout)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_platform(platform),
      m_escapeCancels(layout.escapeCancels), m_centred(layout.centred)
{
    setWindowTitle(QStringLiteral("検索 - ハルモナ"));
    setFixedSize(twips(layout.clientWidth), twips(layout.clientHeight));
    setFont(windowFont());
    setModal(false);

    nameCaption = new QLabel(layout.labelText, this);
    place(nameCaption, layout.labelLeft, layout.labelTop, layout.comboLeft - layout.labelLeft, 240);
    nameCombo = new QComboBox(this);
    place(nameCombo, layout.comboLeft, layout.comboTop, layout.comboWidth, 300);
    nameCombo->setEditable(true);
    nameCombo->setInsertPolicy(QComboBox::NoInsert);  // the history grows by successful searches only
    nameCombo->setCompleter(nullptr);
    limitBoxLength(nameCombo->lineEdit());
    nameCombo->setValidator(new ShiftJisValidator([this] { m_platform.beep(); }, this));
    applyInputMode(nameCombo, InputMode::Katakana);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    place(cancelButton, layout.cancelLeft, layout.buttonTop, layout.buttonWidth, 375);
    searchButton = new QPushButton(QStringLiteral("検索"), this);
    place(searchButton, layout.searchLeft, layout.buttonTop, layout.buttonWidth, 375);
    searchButton->setDefault(true);
    nameCaption->setBuddy(nameCombo);
    nameControls(this, layout.windowClass,
                 {ROLE(nameCaption), ROLE(nameCombo), ROLE(cancelButton), ROLE(searchButton)});
    m_tabChain = {nameCombo, searchButton, cancelButton};

    connect(searchButton, &QPushButton::clicked, this, &NameSearchDialog::search);
    connect(cancelButton, &QPushButton::clicked, this, &NameSearchDialog::cancel);
}

void NameSearchDialog::showDialog()
{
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
        m_platform.setTopMost(this, true);
    show();
    raise();
    activateWindow();
}

bool NameSearchDialog::focusNextPrevChild(bool next)
{
    return moveFocusAlong(m_tabChain, next);
}

void NameSearchDialog::reject()
{
    if (m_escapeCancels)
        cancelButton->click();
}

void NameSearchDialog::search()
{
    const QString name = nameCombo->currentText();
    if (name.isEmpty()) {
        m_platform.stop(this, noNameToSearchMessage(), QStringLiteral("ハルモナ"));
        return;
    }
    const int k = find(toCore(name));
    if (k == 0) {
        m_platform.stop(this, nameNotFoundMessage(), QStringLiteral("検索結果"));
        return;
    }
    nameCombo->addItem(name);
    nameCombo->setEditText(name);
    showFound(k);
    hide();
}

// Closed for good: the text and the history go with it. Not while a box of the search is up: the search
// runs on beneath it (a screen reader can press キャンセル past the box).
void NameSearchDialog::cancel()
{
    if (m_platform.boxIsOpen())
        return;
    hide();
    deleteLater();
}

}  // namespace harmona
