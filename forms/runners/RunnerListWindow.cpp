// The runner list window's controls (twips inside its frame) and handlers.
#include "forms/runners/RunnerListWindow.h"

#include "core/race/EditorRules.h"
#include "forms/ControlNames.h"
#include "forms/CoreText.h"
#include "forms/Faces.h"
#include "forms/FileDialogs.h"
#include "forms/widgets/FocusChain.h"
#include "forms/Fonts.h"
#include "forms/Messages.h"
#include "forms/runners/RunnerSearchDialog.h"
#include "forms/widgets/ScopedFlag.h"
#include "forms/Texts.h"
#include "forms/Twips.h"
#include "forms/widgets/CaptionFrame.h"
#include "forms/widgets/NotifyingLabel.h"
#include "forms/widgets/PictureButton.h"
#include "forms/widgets/ShiftJisPlainTextEdit.h"
#include "forms/widgets/ShiftJisValidator.h"
#include "platform/InputMode.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace harmona {
namespace {

QLabel* listCaption(QWidget* parent, const QString& text, int left, int top)
{
    return placed<QLabel>(parent, left, top, 480, 240, text);
}

}  // namespace

// The controls as the window shows them, in the order they stack; places in twips inside the frame:
//                                                                left  top width height
RunnerListWindow::RunnerListWindow(Platform& platform, QWidget* owner, std::function<QString()> shownHorseName)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_platform(platform),
      m_shownHorseName(std::move(shownHorseName))
{
    setWindowTitle(QStringLiteral("出走馬リスト作成"));
    setFixedSize(twips(5130), twips(1455));
    setFont(windowFont());
    setModal(false);

    runnerFrame      = new CaptionFrame(QStringLiteral("Select"), this);
    runnerFrame->setGeometry(0, 0, width(), height());
    horseNameCaption = listCaption(runnerFrame, QStringLiteral("馬名"),     120,  290);
    horseNameEdit    = placed<QLineEdit>(runnerFrame,                   600,  240, 1905,  270);
    ownerNameCaption = listCaption(runnerFrame, QStringLiteral("馬主"),     120,  600);
    ownerNameEdit    = placed<QLineEdit>(runnerFrame,                   600,  600, 1905,  270);
    sexAgeCaption    = listCaption(runnerFrame, QStringLiteral("性齢"),     120,  960);
    sexAgeEdit       = placed<QLineEdit>(runnerFrame,                   600,  960,  735,  270);
    horseWeightEdit  = placed<ShiftJisPlainTextEdit>(runnerFrame,      1760,  960,  735,  270, [this] { m_platform.beep(); });
    runnerCounter    = placed<NotifyingLabel>(runnerFrame,             2640,  600,  960,  240);
    runnerScrollBar  = placed<QScrollBar>(runnerFrame,                 3720,  240,  375,  615, Qt::Vertical);
    addButton        = placed<QPushButton>(runnerFrame,                4200,  480,  705,  375, QStringLiteral("追加"));
    openButton       = placed<PictureButton>(runnerFrame,              2760,  960,  615,  255, faces::openFolder(), QStringLiteral("開く"));
    searchButton     = placed<PictureButton>(runnerFrame,              3460,  960,  615,  255, faces::binoculars(), QStringLiteral("検索"));
    closeButton      = placed<QPushButton>(runnerFrame,                4200,  960,  705,  255, QStringLiteral("閉じる"));

    setUpControls();
    connectHandlers();
}

// What the controls are beyond their places: names, faces, ranges, input modes.
void RunnerListWindow::setUpControls()
{
    horseWeightEdit->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    horseWeightEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horseWeightEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horseWeightEdit->document()->setDocumentMargin(1);
    horseWeightEdit->setTabChangesFocus(true);  // Tab moves on, as from every other box
    runnerCounter->setAlignment(Qt::AlignCenter);
    runnerCounter->setBox(Qt::black, QColor(0x00, 0xFF, 0x00));
    runnerCounter->setFont(counterFont());
    runnerScrollBar->setRange(1, RunnerList::RecordCount);
    runnerScrollBar->setSingleStep(1);
    runnerScrollBar->setPageStep(1);
    runnerScrollBar->setValue(1);
    runnerScrollBar->setFocusPolicy(Qt::StrongFocus);
    for (PictureButton* b : {openButton, searchButton}) {
        b->setToolTip(b->accessibleName());
        b->setIconSize(QSize(15, 14));
    }
    closeButton->setDefault(true);

    nameControls(this, "RunnerListWindow",
                 {ROLE(runnerFrame), ROLE(horseNameCaption), ROLE(horseNameEdit), ROLE(ownerNameCaption),
                  ROLE(ownerNameEdit), ROLE(sexAgeCaption), ROLE(sexAgeEdit), ROLE(horseWeightEdit),
                  ROLE(runnerCounter), ROLE(runnerScrollBar), ROLE(addButton), ROLE(openButton), ROLE(searchButton),
                  ROLE(closeButton)});

    applyInputMode(horseNameEdit, InputMode::Katakana);
    applyInputMode(ownerNameEdit, InputMode::Hiragana);
    applyInputMode(sexAgeEdit, InputMode::Hiragana);
    applyInputMode(horseWeightEdit, InputMode::Off);
    auto* validator = new ShiftJisValidator([this] { m_platform.beep(); }, this);
    for (QLineEdit* box : {horseNameEdit, ownerNameEdit, sexAgeEdit}) {
        limitBoxLength(box);
        box->setValidator(validator);
    }
    // The boxes as the window reads them, then the scroll bar and the buttons.
    m_tabChain = {horseNameEdit, ownerNameEdit, sexAgeEdit, horseWeightEdit, runnerScrollBar,
                  addButton,     openButton,    searchButton, closeButton};
}

bool RunnerListWindow::focusNextPrevChild(bool next)
{
    return moveFocusAlong(m_tabChain, next);
}

void RunnerListWindow::connectHandlers()
{
    // The three editable columns are bound to the runner shown.
    connect(horseNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { storeColumn(RunnerRecord::horseName, t); });
    connect(sexAgeEdit, &QLineEdit::textChanged, this, [this](const QString& t) { storeColumn(RunnerRecord::sexAge, t); });
    connect(horseWeightEdit, &QPlainTextEdit::textChanged, this,
            [this] { storeColumn(RunnerRecord::horseWeight, horseWeightEdit->toPlainText()); });
    connect(runnerScrollBar, &QScrollBar::valueChanged, this, &RunnerListWindow::onRunnerScrolled);
    connect(openButton, &QPushButton::clicked, this, &RunnerListWindow::openRunnerListFile);
    connect(searchButton, &QPushButton::clicked, this, &RunnerListWindow::openRunnerSearch);
    connect(addButton, &QPushButton::clicked, this, &RunnerListWindow::addRunnerToEditor);
    // Not beneath a box of the window's own: the act that showed it runs on (a screen reader can press
    // 閉じる past the box).
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (!m_platform.boxIsOpen())
            hide();
    });
}

// The runner search belongs to no window; it outlives a closed runner list window but not this object.
RunnerListWindow::~RunnerListWindow()
{
    delete m_runnerSearchDialog;
}

bool RunnerListWindow::holdsChanges() const
{
    return m_runnerList != m_readList || ownerNameEdit->text() != fromCore(m_runnerList.ownerName);
}

RunnerSearchDialog* RunnerListWindow::runnerSearchDialog() const
{
    return m_runnerSearchDialog;
}

void RunnerListWindow::reject()
{
}

void RunnerListWindow::storeColumn(int column, const QString& text)
{
    if (m_showingRunner)
        return;
    m_runnerList.record(m_runnerCursor).column(column) = toCore(text);
}

// Shows the runner at the cursor in the three boxes that show a runner, and the counter.
void RunnerListWindow::showRunner()
{
    {
        ScopedFlag showing(m_showingRunner);
        const RunnerRecord& r = m_runnerList.record(m_runnerCursor);
        horseNameEdit->setText(fromCore(r.column(RunnerRecord::horseName)));
        const QString weight = fromCore(r.column(RunnerRecord::horseWeight));
        if (horseWeightEdit->toPlainText() != weight)
            horseWeightEdit->setPlainText(weight);
        sexAgeEdit->setText(fromCore(r.column(RunnerRecord::sexAge)));
    }
    runnerCounter->setText(fromCore(formatCounter(m_runnerCursor, RunnerList::RecordCount)));
}

void RunnerListWindow::openWindow()
{
    m_platform.setTopMost(this, true);
    addButton->setEnabled(true);
    showList();
}

// The owner and the runner at the scroll bar, as the list holds them.
void RunnerListWindow::showList()
{
    m_runnerCursor = runnerScrollBar->value();
    ownerNameEdit->setText(fromCore(m_runnerList.ownerName));
    showRunner();
}

void RunnerListWindow::showFoundRunner(int k)
{
    if (isHidden())
        openWindow();
    m_runnerCursor = k;
    runnerScrollBar->setValue(k);
    showRunner();
}

void RunnerListWindow::onRunnerScrolled(int value)
{
    m_runnerCursor = value;
    showRunner();
}

void RunnerListWindow::openRunnerListFile()
{
    const auto path = m_platform.openFileDialog(
        dataFileDialog(parentWidget(), {QStringLiteral("rq形式 (.rq)"), QStringLiteral("*.rq")}, m_platform));
    if (!path || path->isEmpty())
        return;
    emit fileChosen(*path);
    // The whole list is read aside first: a file that fails part-way changes nothing.
    auto loaded = loadRunnerList(toCore(*path));
    if (!loaded && loaded.error().problem == ReadProblem::twoReadings)
        loaded = loadRunnerList(toCore(*path),
                                askTextEncoding(parentWidget(), m_platform, loaded.error(), DataFile::runnerList));
    if (!loaded) {
        m_platform.notice(parentWidget(), unfitFileMessage(loaded.error(), DataFile::runnerList), AppTitle);
        return;
    }
    if (holdsChanges() &&
        !m_platform.ask(this, QStringLiteral("保存されていない変更があります。\nこのファイルを読み込むと、出走馬リストの変更は失われます。読み込みますか？"),
                        ConfirmTitle, Platform::Default::No))
        return;
    m_runnerList = std::move(*loaded);
    m_readList = m_runnerList;
    showList();
}

void RunnerListWindow::openRunnerSearch()
{
    if (!m_runnerSearchDialog)
        m_runnerSearchDialog = new RunnerSearchDialog(m_platform, *this);
    m_runnerSearchDialog->showDialog();
}

void RunnerListWindow::addRunnerToEditor()
{
    if (horseNameEdit->text().isEmpty()) {
        m_platform.notice(this, noRunnerListMessage(), CheckTitle);
        return;
    }
    const QString title = QStringLiteral("ハルモナ");
    const QString shownName = m_shownHorseName();
    if (shownName == horseNameEdit->text()) {
        if (!m_platform.ask(this, QStringLiteral("登録済みです！上書きしますか？"), title, Platform::Default::No))
            return;
    } else if (!shownName.isEmpty()) {
        if (!m_platform.ask(this, QStringLiteral("上書きしますか？"), title, Platform::Default::No))
            return;
    }
    // Through the editor's binding, as typing would: a changed sex-age sets the burden weight. The owner
    // comes from its box as it stands; the rest of the runner from the list.
    const RunnerRecord& runner = m_runnerList.record(m_runnerCursor);
    emit runnerCopied({horseNameEdit->text(), ownerNameEdit->text(), sexAgeEdit->text(),
                       fromCore(runner.column(RunnerRecord::horseWeight)), fromCore(runner.column(RunnerRecord::jockey)),
                       fromCore(runner.column(RunnerRecord::note))});
}

}  // namespace harmona
