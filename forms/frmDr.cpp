// The runner list window's controls (twips inside its frame) and handlers.
#include "frmDr.h"

#include "Cp932.h"
#include "EditorRules.h"
#include "Faces.h"
#include "InputMode.h"
#include "NameSearch.h"
#include "frmUj.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>


namespace harmona {

ShiftJisPlainTextEdit::ShiftJisPlainTextEdit(std::function<void()> onRefused, QWidget* parent)
    : QPlainTextEdit(parent), m_onRefused(std::move(onRefused))
{
}

// The text to insert as the box will hold it, or nullopt (with the beep) when it cannot go in.
std::optional<QString> ShiftJisPlainTextEdit::accepted(QString text)
{
    const qsizetype kept = document()->characterCount() - 1 - textCursor().selectedText().size();
    if (makeBoxText(text) && kept + text.size() <= static_cast<qsizetype>(MaxFieldCharacters))
        return text;
    if (m_onRefused)
        m_onRefused();
    return std::nullopt;
}

void ShiftJisPlainTextEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter, Tab, Backspace and the other keys that edit rather than type keep their own meaning.
    if (e->text().isEmpty() || (e->text().size() == 1 && e->text().at(0).category() == QChar::Other_Control)) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    if (const auto text = accepted(e->text())) {
        if (*text == e->text())
            QPlainTextEdit::keyPressEvent(e);
        else
            insertPlainText(*text);
    }
}

void ShiftJisPlainTextEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    if (const auto text = accepted(e->commitString())) {
        QInputMethodEvent held(e->preeditString(), e->attributes());
        held.setCommitString(*text, e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&held);
    }
}

void ShiftJisPlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (const auto text = accepted(source->text()))
        insertPlainText(*text);
}

namespace {

QLabel* caption(QWidget* parent, const QString& text, int left, int top)
{
    return placed<QLabel>(parent, left, top, 480, 240, text);
}

// A column nobody edits, carried along unseen.
QLineEdit* hiddenBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    limitBoxLength(box);
    box->hide();
    return box;
}

QLabel* hiddenLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}


}  // namespace

// The controls as the window shows them, in the order they stack; places in twips inside Frame1:
//                                                   left  top width height
frmDr::frmDr(Platform& platform, frmUj& mainWindow)
    : QDialog(&mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_platform(platform),
      m_main(mainWindow)
{
    setWindowTitle(QStringLiteral("出走馬リスト作成"));
    setFixedSize(twips(5130), twips(1455));
    setFont(windowFont());
    setModal(false);

    Frame1    = new Frame(QStringLiteral("Select"), this);
    Frame1->setGeometry(0, 0, width(), height());
    Label3    = caption(Frame1, QStringLiteral("馬名"),               120,  290);
    Text4     = placed<QLineEdit>(Frame1,                             600,  240, 1905,  270);
    Label4    = caption(Frame1, QStringLiteral("馬主"),               120,  600);
    Text1     = placed<QLineEdit>(Frame1,                             600,  600, 1905,  270);
    Label5    = caption(Frame1, QStringLiteral("性齢"),               120,  960);
    Text12    = placed<QLineEdit>(Frame1,                             600,  960,  735,  270);
    Text7     = placed<ShiftJisPlainTextEdit>(Frame1,                1760,  960,  735,  270, [this] { m_platform.beep(); });
    Label12   = placed<NotifyingLabel>(Frame1,                       2640,  600,  960,  240);
    VScroll1  = placed<QScrollBar>(Frame1,                           3720,  240,  375,  615, Qt::Vertical);
    Command3  = placed<QPushButton>(Frame1,                          4200,  480,  705,  375, QStringLiteral("追加"));
    Command19 = placed<PictureButton>(Frame1,                        2760,  960,  615,  255, faces::openFolder(), QStringLiteral("開く"));
    Command16 = placed<PictureButton>(Frame1,                        3460,  960,  615,  255, faces::binoculars(), QStringLiteral("検索"));
    Command1  = placed<QPushButton>(Frame1,                          4200,  960,  705,  255, QStringLiteral("閉じる"));
    // Hidden: the columns nobody edits, the other two header fields, the last dialog's outcome.
    for (QLineEdit** column : {&Text5, &Text6, &Text8, &Text9, &Text10, &Text11, &Text13, &Text14, &Text15})
        *column = hiddenBox(Frame1);
    Label1 = hiddenLabel(Frame1);
    Text2 = hiddenBox(Frame1);
    Text3 = hiddenBox(Frame1);
    Label2 = hiddenLabel(Frame1);

    setUpControls();
    connectHandlers();
}

// What the controls are beyond their places: names, faces, ranges, input modes.
void frmDr::setUpControls()
{
    Text7->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    Text7->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text7->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text7->document()->setDocumentMargin(1);
    Text7->setTabChangesFocus(true);  // Tab moves on, as from every other box
    Label12->setAlignment(Qt::AlignCenter);
    Label12->setBox(Qt::black, QColor(0x00, 0xFF, 0x00));
    Label12->setFont(counterFont());
    VScroll1->setRange(1, RunnerList::RecordCount);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setValue(1);
    VScroll1->setFocusPolicy(Qt::StrongFocus);
    for (PictureButton* b : {Command19, Command16}) {
        b->setToolTip(b->accessibleName());
        b->setIconSize(QSize(15, 14));
    }
    Command1->setDefault(true);

    nameControls({
        NAMED(Frame1, {}), NAMED(Label3, {}), NAMED(Text4, QStringLiteral("馬名")), NAMED(Label4, {}),
        NAMED(Text1, QStringLiteral("馬主")), NAMED(Label5, {}), NAMED(Text12, QStringLiteral("性齢")),
        NAMED(Text7, QStringLiteral("馬体重")), NAMED(Label12, QStringLiteral("レコード番号")),
        NAMED(VScroll1, QStringLiteral("出走馬移動")), NAMED(Command3, {}), NAMED(Command19, {}),
        NAMED(Command16, {}), NAMED(Command1, {}), NAMED(Text5, {}), NAMED(Text6, {}), NAMED(Text8, {}),
        NAMED(Text9, {}), NAMED(Text10, {}), NAMED(Text11, {}), NAMED(Text13, {}), NAMED(Text14, {}),
        NAMED(Text15, {}), NAMED(Label1, {}), NAMED(Text2, {}), NAMED(Text3, {}), NAMED(Label2, {}),
    });

    applyInputMode(Text4, InputMode::Katakana);
    applyInputMode(Text1, InputMode::Hiragana);
    applyInputMode(Text12, InputMode::Hiragana);
    applyInputMode(Text7, InputMode::Off);
    auto* validator = new ShiftJisValidator([this] { m_platform.beep(); }, this);
    for (QLineEdit* box : {Text4, Text1, Text12}) {
        limitBoxLength(box);
        box->setValidator(validator);
    }
}

// The boxes as the window reads them, then the scroll bar and the buttons.
bool frmDr::focusNextPrevChild(bool next)
{
    return moveFocusAlong(tabChain(), next);
}

QList<QWidget*> frmDr::tabChain() const
{
    return {Text4, Text1, Text12, Text7, VScroll1, Command3, Command19, Command16, Command1};
}

void frmDr::connectHandlers()
{
    // The three editable columns are bound to the runner shown.
    connect(Text4, &QLineEdit::textChanged, this, [this](const QString& t) { storeColumn(RunnerRecord::horseName, t); });
    connect(Text12, &QLineEdit::textChanged, this, [this](const QString& t) { storeColumn(RunnerRecord::sexAge, t); });
    connect(Text7, &QPlainTextEdit::textChanged, this,
            [this] { storeColumn(RunnerRecord::horseWeight, Text7->toPlainText()); });
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmDr::VScroll1_Change);
    connect(Command19, &QPushButton::clicked, this, &frmDr::Command19_Click);
    connect(Command16, &QPushButton::clicked, this, &frmDr::Command16_Click);
    connect(Command3, &QPushButton::clicked, this, &frmDr::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
}

// The runner search belongs to no window; it outlives a closed runner list window but not this object.
frmDr::~frmDr()
{
    delete m_frmSh;
}

void frmDr::reject()
{
}

void frmDr::storeColumn(int column, const QString& text)
{
    if (m_showingRunner)
        return;
    m_runnerList.record(m_runnerCursor).column(column) = toCore(text);
}

// Puts the 13 columns of the runner at RunnerCursor into their controls and sets the counter.
void frmDr::showRunner()
{
    {
        ScopedFlag showing(m_showingRunner);
        const RunnerRecord& r = m_runnerList.record(m_runnerCursor);
        QLineEdit* boxes[] = {Text4, Text5, Text6, nullptr, Text8, Text9, Text10, Text11, Text12, Text13, Text14, Text15};
        for (int c = 1; c <= 12; ++c) {
            if (QLineEdit* box = boxes[c - 1])
                box->setText(fromCore(r.column(c)));
            else if (Text7->toPlainText() != fromCore(r.column(c)))
                Text7->setPlainText(fromCore(r.column(c)));
        }
        Label1->setText(fromCore(r.column(13)));
    }
    Label12->setText(fromCore(formatCounter(m_runnerCursor, RunnerList::RecordCount)));
}

void frmDr::openWindow()
{
    SetTopMost(m_platform, this, 1);
    Command3->setEnabled(true);
    showList();
}

// The header fields and the runner at the scroll bar, as the list holds them.
void frmDr::showList()
{
    m_runnerCursor = VScroll1->value();
    Text1->setText(fromCore(m_runnerList.ownerName));
    Text2->setText(fromCore(m_runnerList.header2));
    Text3->setText(fromCore(m_runnerList.header3));
    showRunner();
}

void frmDr::showFoundRunner(int k)
{
    if (isHidden())
        openWindow();
    m_runnerCursor = k;
    VScroll1->setValue(k);
    showRunner();
}

void frmDr::VScroll1_Change(int value)
{
    m_runnerCursor = value;
    showRunner();
}

void frmDr::Command19_Click()
{
    const auto path = m_platform.openFileDialog(dataFileDialog(
        &m_main, {QStringLiteral("rq形式 (.rq)"), QStringLiteral("*.rq")}, m_platform.programDirectory()));
    if (!path || path->isEmpty()) {
        Label2->setText(QStringLiteral("キャンセルしました"));
        return;
    }
    Label2->setText(path->trimmed());
    m_platform.setWorkingDirectory(QFileInfo(*path).absolutePath());
    // The whole list is read aside first: a file that fails part-way changes nothing.
    auto loaded = loadRunnerList(toCore(*path));
    if (!loaded) {
        m_platform.notice(&m_main, QStringLiteral("指定したファイルは不適合です。"), AppTitle);
        return;
    }
    m_runnerList = std::move(*loaded);
    showList();
}

void frmDr::Command16_Click()
{
    if (!m_frmSh)
        m_frmSh = new frmSh(m_platform, *this);
    m_frmSh->showDialog();
}

void frmDr::Command3_Click()
{
    if (Text4->text().isEmpty()) {
        m_platform.notice(this, QStringLiteral("ファイルを読み込んで下さい！"), CheckTitle);
        return;
    }
    const QString title = QStringLiteral("ハルモナ");
    const QString shownName = m_main.shownField(HorseField::horseName);
    if (shownName == Text4->text()) {
        if (!m_platform.ask(this, QStringLiteral("登録済みです！上書きしますか？"), title, Platform::Default::No))
            return;
    } else if (!shownName.isEmpty()) {
        if (!m_platform.ask(this, QStringLiteral("上書きしますか？"), title, Platform::Default::No))
            return;
    }
    // Through the editor's binding, as typing would: a changed sex-age sets the burden weight.
    const RunnerRecord& runner = m_runnerList.record(m_runnerCursor);
    m_main.copyRunnerIn({Text4->text(), Text1->text(), Text12->text(),
                         fromCore(runner.column(RunnerRecord::horseWeight)), Text14->text(), Text5->text()});
}

}  // namespace harmona
