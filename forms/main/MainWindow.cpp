// The main window's controls: where each one sits (twips), its face, its lists and the start state.
#include "forms/main/MainWindow.h"
#include "forms/widgets/ScopedFlag.h"

#include "core/recovery/RecoverySession.h"
#include "forms/ControlNames.h"
#include "forms/Faces.h"
#include "forms/widgets/FocusChain.h"
#include "forms/Fonts.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/runners/RunnerListWindow.h"
#include "forms/Texts.h"
#include "forms/Twips.h"
#include "forms/widgets/CaptionFrame.h"
#include "forms/widgets/NotifyingLabel.h"
#include "forms/widgets/PictureButton.h"
#include "forms/widgets/ShiftJisValidator.h"
#include "forms/widgets/SmallCheckBox.h"
#include "platform/InputMode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>

namespace harmona {
namespace {


// The captions beside the editor's boxes: the fields' own, then one "印" for the five marks.
const std::array<QString, 9> fieldCaptionTexts = {
    horseFieldCaption(HorseField::horseName),   horseFieldCaption(HorseField::ownerName),
    horseFieldCaption(HorseField::sexAge),      horseFieldCaption(HorseField::horseWeight),
    horseFieldCaption(HorseField::winOdds),     horseFieldCaption(HorseField::burdenWeight),
    horseFieldCaption(HorseField::jockey),      horseFieldCaption(HorseField::condition),
    u"印"_qs};
struct TopLeft {
    int left, top;
};
const std::array<TopLeft, 9> fieldCaptionPlaces = {{{120, 360}, {120, 840}, {120, 1320}, {120, 1800}, {120, 2280},
                                                    {2040, 1320}, {2040, 1800}, {2040, 2280}, {120, 2760}}};

CaptionFrame* frame(QWidget* parent, int left, int top, int width, int height)
{
    auto* f = new CaptionFrame(parent);
    place(f, left, top, width, height);
    return f;
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width = 480, int height = 270)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(l, left, top, width, height);
    return l;
}

NotifyingLabel* boxedLabel(QWidget* parent, const QColor& ground, const QColor& text, int left, int top, int width,
                           int height)
{
    auto* l = new NotifyingLabel(parent);
    l->setBox(ground, text);
    l->setAlignment(Qt::AlignCenter);
    place(l, left, top, width, height);
    return l;
}

// A plain box slightly larger than the picture button that sits at its top-left corner.
QFrame* pictureBox(QWidget* parent, int left, int top, int width, int height)
{
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::NoFrame);
    box->setGeometry(twips(left), twips(top), twips(width) + 2, twips(height) + 2);
    return box;
}

PictureButton* largeButton(QFrame* box, const QString& face, bool yellowCapitals = false)
{
    auto* b = new PictureButton(faces::largeFace(face, yellowCapitals), face, box);
    place(b, 0, 0, 1215, 375);
    return b;
}

PictureButton* toolButton(QWidget* parent, const QIcon& icon, const QString& tip, int left, int top)
{
    auto* b = new PictureButton(icon, tip, parent);
    b->setToolTip(tip);
    place(b, left, top, 855, 375);
    return b;
}

const QStringList margins = {
    QStringLiteral("ハナ"),    QStringLiteral("アタマ"),  QStringLiteral("クビ"),    QStringLiteral("1/4"),
    QStringLiteral("1/2"),     QStringLiteral("3/4"),     QStringLiteral("１"),      QStringLiteral("１ 1/4"),
    QStringLiteral("１ 1/2"),  QStringLiteral("１ 3/4"),  QStringLiteral("２"),      QStringLiteral("２ 1/4"),
    QStringLiteral("２ 1/2"),  QStringLiteral("２ 3/4"),  QStringLiteral("３"),      QStringLiteral("３ 1/2"),
    QStringLiteral("４"),      QStringLiteral("５"),      QStringLiteral("６"),      QStringLiteral("７"),
    QStringLiteral("８"),      QStringLiteral("９"),      QStringLiteral("１０"),    QStringLiteral("大差"),
};

// Common surnames, not the names of real jockeys: 38 in kanji, then 4 in katakana.
const QStringList jockeys = {
    QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"), QStringLiteral("田中"),
    QStringLiteral("伊藤"), QStringLiteral("渡辺"), QStringLiteral("山本"), QStringLiteral("中村"),
    QStringLiteral("小林"), QStringLiteral("加藤"), QStringLiteral("吉田"), QStringLiteral("山田"),
    QStringLiteral("佐々木"), QStringLiteral("山口"), QStringLiteral("松本"), QStringLiteral("井上"),
    QStringLiteral("木村"), QStringLiteral("林"), QStringLiteral("斎藤"), QStringLiteral("清水"),
    QStringLiteral("山崎"), QStringLiteral("森"), QStringLiteral("池田"), QStringLiteral("橋本"),
    QStringLiteral("阿部"), QStringLiteral("石川"), QStringLiteral("山下"), QStringLiteral("中島"),
    QStringLiteral("石井"), QStringLiteral("小川"), QStringLiteral("前田"), QStringLiteral("岡田"),
    QStringLiteral("長谷川"), QStringLiteral("藤田"), QStringLiteral("後藤"), QStringLiteral("近藤"),
    QStringLiteral("村上"), QStringLiteral("遠藤"),
    QStringLiteral("スミス"), QStringLiteral("ブラウン"), QStringLiteral("マルタン"), QStringLiteral("ロッシ"),
};

const QStringList marks = {QStringLiteral("◎"), QStringLiteral("○"), QStringLiteral("▲"), QStringLiteral("△"),
                           QStringLiteral("－")};

}  // namespace

MainWindow::MainWindow(Platform& platform, FileOps& fileOps, RecoverySession* recovery, QWidget* parent)
    : QMainWindow(parent), m_platform(platform), m_fileOps(fileOps), m_recovery(recovery)
{
    setWindowTitle(MainWindowTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    // The window's face as it was drawn, with the menu bar above it: the window is as tall as both.
    face = new QWidget(this);
    face->setFixedSize(twips(7590), twips(6825));
    setCentralWidget(face);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    createControls();
    createMenus();
    guardBoxes();
    chainTabOrder();
    bindEditor();
    connectHandlers();

    // The editor starts on the desk's record; the race is drawn as the window is first shown.
    {
        ScopedFlag drawing(m_drawing);
        drawEditor();
    }

    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(1000);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &MainWindow::keepRecoveryNow);
    m_recoveryRetryTimer.setInterval(10 * 1000);
    connect(&m_recoveryRetryTimer, &QTimer::timeout, this, &MainWindow::keepRecoveryNow);
    if (m_recovery) {
        // Told on the writing thread; followed on this one, unless the window has gone by then.
        m_recovery->setWriteReport([this](int errorNumber) {
            QMetaObject::invokeMethod(this, [this, errorNumber] { followRecoveryWriting(errorNumber); },
                                      Qt::QueuedConnection);
        });
    }
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(0);
    connect(&m_previewTimer, &QTimer::timeout, this, &MainWindow::refreshPreview);
}

// The horse search belongs to no window, so it goes with the main window at the end of the run.
MainWindow::~MainWindow()
{
    if (m_recovery)
        m_recovery->setWriteReport(nullptr);
    delete m_horseSearchDialog;
}

// The controls as the window shows them, frame by frame, in the order they stack. Places are in twips:
//                                                                    left   top width height
void MainWindow::createControls()
{
    const QColor green(0x00, 0x80, 0x00), cyan(0x00, 0xFF, 0xFF);

    // --- top bar: runner-count buttons and the banner
    topFrame              = frame(face,                                120,    0, 5055,  735);
    runnerCountBox        = pictureBox(topFrame,                       240,  200, 2070,  375);
    sixteenRunnersButton  = placed<PictureButton>(runnerCountBox,        0,    0,  630,  375, faces::runnerCountFace(u"ps"_qs), u"ps"_qs);
    twelveRunnersButton   = placed<PictureButton>(runnerCountBox,      720,    0,  630,  375, faces::runnerCountFace(u"98"_qs), u"98"_qs);
    eighteenRunnersButton = placed<PictureButton>(runnerCountBox,     1440,    0,  630,  375, faces::runnerCountFace(u"SS"_qs), u"SS"_qs);
    tableNameBanner       = boxedLabel(topFrame, green, Qt::white,    2520,  290, 2295,  255);

    // --- record editor
    editorFrame        = frame(face,                                   120,  800, 5055, 4500);
    for (size_t i = 0; i < fieldCaptions.size(); ++i)
        fieldCaptions[i] = caption(editorFrame, fieldCaptionTexts[i], fieldCaptionPlaces[i].left, fieldCaptionPlaces[i].top);
    horseNameEdit      = placed<QLineEdit>(editorFrame,                600,  360, 1935,  270);
    recordCounter      = boxedLabel(editorFrame, Qt::black, cyan,     2760,  480, 1335,  255);
    ownerNameEdit      = placed<QLineEdit>(editorFrame,                600,  840, 1935,  270);
    noteLabel          = boxedLabel(editorFrame, Qt::white, QColor(), 2760,  840, 2055,  255);  // grey when disabled
    sexAgeEdit         = placed<QLineEdit>(editorFrame,                600, 1320, 1095,  270);
    burdenWeightCombo  = placed<QComboBox>(editorFrame,               2640, 1320, 1095,  300);
    recordScrollBar    = placed<QScrollBar>(editorFrame,              3960, 1320,  855,  615, Qt::Vertical);
    horseWeightEdit    = placed<QLineEdit>(editorFrame,                600, 1800, 1095,  270);
    jockeyCombo        = placed<QComboBox>(editorFrame,               2640, 1800, 1095,  300);
    winOddsEdit        = placed<QLineEdit>(editorFrame,                600, 2280, 1095,  270);
    conditionCombo     = placed<QComboBox>(editorFrame,               2640, 2280, 1095,  300);
    marginCombo        = placed<QComboBox>(editorFrame,               2640, 2280, 1095,  300);  // where the condition is, in results
    marginCaption      = caption(editorFrame, u"着差"_qs,              2040, 2280);
    clearButton        = toolButton(editorFrame, faces::blankSheet(), u"クリアー"_qs, 3960, 2520);
    markLists[0]       = placed<QListWidget>(editorFrame,              480, 2760,  375,  960);
    markLists[1]       = placed<QListWidget>(editorFrame,             1200, 2760,  375,  960);
    markLists[2]       = placed<QListWidget>(editorFrame,             1920, 2760,  375,  960);
    markLists[3]       = placed<QListWidget>(editorFrame,             2640, 2760,  375,  960);
    markLists[4]       = placed<QListWidget>(editorFrame,             3360, 2760,  375,  960);
    pointsEdit         = placed<QLineEdit>(editorFrame,                840, 2760,  855,  270);
    pointsCaption      = caption(editorFrame, u"ポイント"_qs,           120, 2760,  720);
    timeEdit           = placed<QLineEdit>(editorFrame,               2640, 2760, 1095,  270);
    timeCaption        = caption(editorFrame, u"タイム"_qs,            2040, 2760,  600);
    searchButton       = toolButton(editorFrame, faces::binoculars(), u"検索"_qs,   3960, 3000);
    finalThreeFEdit    = placed<QLineEdit>(editorFrame,               2640, 3240, 1095,  270);
    finalThreeFCaption = caption(editorFrame, u"３Ｆ"_qs,              2040, 3240,  600);
    openButton         = toolButton(editorFrame, faces::openFolder(), u"開く"_qs,   3960, 3480);
    markLabels[0]      = boxedLabel(editorFrame, Qt::white, QColor(),  480, 3840,  375,  240);
    markLabels[1]      = boxedLabel(editorFrame, Qt::white, QColor(), 1200, 3840,  375,  240);
    markLabels[2]      = boxedLabel(editorFrame, Qt::white, QColor(), 1920, 3840,  375,  240);
    markLabels[3]      = boxedLabel(editorFrame, Qt::white, QColor(), 2640, 3840,  375,  240);
    markLabels[4]      = boxedLabel(editorFrame, Qt::white, QColor(), 3360, 3840,  375,  240);
    saveButton         = toolButton(editorFrame, faces::floppyDisk(), u"保存"_qs,   3960, 3960);
    allDashesCheck     = placed<SmallCheckBox>(editorFrame,            480, 4230,  855,  180, u"All --"_qs);

    // --- registration buttons, on the window itself beside the tool buttons (one or the other shows)
    registerButton     = placed<QPushButton>(face,                    4080, 2880,  855,  375, u"登録"_qs);
    confirmButton      = placed<QPushButton>(face,                    4080, 2880,  855,  375, u"確定"_qs);

    // --- race slots: eighteen rows of 360 twips from the top; two-digit numbers stand further left
    for (int i = 0; i < RaceSlots::Count; ++i) {
        const int top = 240 + 360 * i;
        slotNumberLabels[i] = caption(face, QString::number(i + 1), i < 9 ? 5355 : 5280, top, 240);
        slotNameEdits[i] = placed<QLineEdit>(face, 5520, top, 1905, 270);
    }

    // --- table buttons
    tableButtonsFrame   = frame(face,                                  120, 5400, 3135, 1280);
    raceCardButtonBox   = pictureBox(tableButtonsFrame,                240,  240, 1215,  375);
    raceCardButton      = largeButton(raceCardButtonBox, u"出走表作成"_qs);
    resultsButtonBox    = pictureBox(tableButtonsFrame,               1680,  240, 1215,  375);
    resultsButton       = largeButton(resultsButtonBox, u"結果表作成"_qs);
    listMakingButtonBox = pictureBox(tableButtonsFrame,                240,  720, 1215,  375);
    listMakingButton    = largeButton(listMakingButtonBox, u"リスト作成"_qs);
    resetButtonBox      = pictureBox(tableButtonsFrame,               1680,  720, 1215,  375);
    resetButton         = largeButton(resetButtonBox, u"表組全消去"_qs);
    outputFrame         = frame(face,                                 3430, 5400, 1735, 1280);
    writeTableButtonBox = pictureBox(outputFrame,                      240,  220, 1215,  375);
    writeTableButton    = largeButton(writeTableButtonBox, u"CHANGE"_qs, true);
    exitButtonBox       = pictureBox(outputFrame,                      240,  740, 1215,  375);
    exitButton          = largeButton(exitButtonBox, u"EXIT"_qs);

    fillLists();
    setUpControls();
}

// What the controls are beyond their places: names, faces, ranges, input modes.
void MainWindow::setUpControls()
{
    for (NotifyingLabel* counter : {tableNameBanner, recordCounter})
        counter->setFont(counterFont());
    noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noteLabel->setEnabled(false);
    recordScrollBar->setRange(1, HorseTable::RecordCount);
    recordScrollBar->setSingleStep(1);
    recordScrollBar->setPageStep(1);
    recordScrollBar->setValue(1);
    confirmButton->setEnabled(false);  // follows the horse name, which starts empty

    nameControls(this, "MainWindow",
                 {ROLE(face), ROLE(topFrame), ROLE(runnerCountBox), ROLE(sixteenRunnersButton), ROLE(twelveRunnersButton),
                  ROLE(eighteenRunnersButton), ROLE(tableNameBanner), ROLE(editorFrame), ROLE(fieldCaptions),
                  ROLE(horseNameEdit), ROLE(recordCounter), ROLE(ownerNameEdit), ROLE(noteLabel), ROLE(sexAgeEdit),
                  ROLE(burdenWeightCombo), ROLE(recordScrollBar), ROLE(horseWeightEdit), ROLE(jockeyCombo),
                  ROLE(winOddsEdit), ROLE(conditionCombo), ROLE(marginCombo), ROLE(marginCaption), ROLE(clearButton),
                  ROLE(markLists), ROLE(pointsEdit), ROLE(pointsCaption), ROLE(timeEdit), ROLE(timeCaption),
                  ROLE(searchButton), ROLE(finalThreeFEdit), ROLE(finalThreeFCaption), ROLE(openButton),
                  ROLE(markLabels), ROLE(saveButton), ROLE(allDashesCheck), ROLE(registerButton), ROLE(confirmButton),
                  ROLE(slotNumberLabels), ROLE(slotNameEdits), ROLE(tableButtonsFrame), ROLE(raceCardButtonBox),
                  ROLE(raceCardButton), ROLE(resultsButtonBox), ROLE(resultsButton), ROLE(listMakingButtonBox),
                  ROLE(listMakingButton), ROLE(resetButtonBox), ROLE(resetButton), ROLE(outputFrame),
                  ROLE(writeTableButtonBox), ROLE(writeTableButton), ROLE(exitButtonBox), ROLE(exitButton)});

    const std::pair<QWidget*, InputMode> modes[] = {
        {horseNameEdit, InputMode::Katakana},     {ownerNameEdit, InputMode::Hiragana},
        {sexAgeEdit, InputMode::Hiragana},        {burdenWeightCombo, InputMode::Off},
        {horseWeightEdit, InputMode::Off},        {jockeyCombo, InputMode::Hiragana},
        {winOddsEdit, InputMode::Off},            {marginCombo, InputMode::Off},
        {pointsEdit, InputMode::Off},             {timeEdit, InputMode::Off},
        {finalThreeFEdit, InputMode::Off},
    };
    for (const auto& [w, mode] : modes)
        applyInputMode(w, mode);
}

// Every box holds only what its file gives back. Set after the lists are filled: the program's own
// list items need no check.
void MainWindow::guardBoxes()
{
    auto* validator = new ShiftJisValidator([this] { m_platform.beep(); }, this);
    m_raceNameValidator = new ShiftJisValidator([this] { m_platform.beep(); }, this);
    QList<QLineEdit*> boxes = {horseNameEdit, ownerNameEdit, sexAgeEdit, horseWeightEdit,
                               winOddsEdit,   timeEdit,      finalThreeFEdit, pointsEdit};
    for (QComboBox* combo : {burdenWeightCombo, jockeyCombo, conditionCombo, marginCombo})
        boxes << combo->lineEdit();
    for (QLineEdit* slot : slotNameEdits)
        boxes << slot;
    for (QLineEdit* box : boxes) {
        limitBoxLength(box);
        box->setValidator(validator);
    }
}

void MainWindow::fillLists()
{
    QStringList weights;
    for (int w = 48; w <= 69; ++w)
        weights << QString::number(w);
    const std::pair<QComboBox*, QStringList> lists[] = {
        {burdenWeightCombo, weights}, {jockeyCombo, jockeys}, {conditionCombo, ConditionWords}, {marginCombo, margins}};
    // Filled before they take typing: filling a list selects its first item, which an editable box would
    // lay out as its text only to be emptied again. Every combo box starts empty. The box to type in is
    // given directly: made editable, a combo box would make its drop-down list at once rather than when it
    // first drops down.
    for (const auto& [combo, items] : lists) {
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        auto* typing = new QLineEdit(combo);
        typing->setPalette(combo->palette());
        combo->setLineEdit(typing);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);  // what the user types is stored as typed, never completed
        combo->setMaxVisibleItems(12);
    }
    for (QListWidget* list : markLists) {
        list->addItems(marks);
        list->setCurrentRow(-1);
        // All five marks stay in sight in the short list: rows of 12 pixels, no scrolling, and the marks
        // apart whatever Japanese font the desktop has.
        if (const QFont rows = fontForRows(list->font(), 12); rows != list->font())
            list->setFont(rows);
        for (int i = 0; i < list->count(); ++i) {
            list->item(i)->setTextAlignment(Qt::AlignCenter);
            list->item(i)->setSizeHint(QSize(twips(375) - 4, 12));
        }
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
        list->setSpacing(0);
        list->setFrameShape(QFrame::Box);
        list->setLineWidth(1);
        // A white list in a light grey line (the grey a style derives from white), drawn without a
        // style sheet, which would cost the start a style of its own for each list.
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Dark, QColor(0xAA, 0xAA, 0xAA));
        list->setPalette(palette);
    }
}

// The editor in the order the user fills it in, the slots, saving and moving; then the remaining boxes and
// buttons as the window reads, top to bottom.
void MainWindow::chainTabOrder()
{
    m_tabChain = {horseNameEdit, ownerNameEdit, sexAgeEdit, horseWeightEdit, winOddsEdit, pointsEdit,
                  burdenWeightCombo, jockeyCombo, conditionCombo, allDashesCheck};
    for (QListWidget* list : markLists)
        m_tabChain << list;
    for (int i = 0; i < 16; ++i)
        m_tabChain << slotNameEdits[i];
    m_tabChain << saveButton << recordScrollBar;
    m_tabChain << slotNameEdits[16] << slotNameEdits[17] << marginCombo << timeEdit << finalThreeFEdit << clearButton
               << registerButton << confirmButton << searchButton << openButton << sixteenRunnersButton
               << twelveRunnersButton << eighteenRunnersButton << raceCardButton << resultsButton << listMakingButton
               << resetButton << writeTableButton << exitButton;
    recordScrollBar->setFocusPolicy(Qt::StrongFocus);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return moveFocusAlong(m_tabChain, next);
}

void MainWindow::showAtStart()
{
    // The fixed size takes effect when the layout is first activated, which show() would do only after
    // the window was placed: done first, the window is centred at the size it will have.
    layout()->activate();
    centreOnScreen();
    // The focus begins where the Tab order begins, in the horse-name box: a user who starts the program
    // and types a name types it there.
    horseNameEdit->setFocus();
    show();
    draw();
    // The window system adds the frame only after the window is shown, and says so in its own time: some
    // with a move, some with nothing at all, some first with a frame of no size. Centre the window again,
    // once, as soon as a frame around it is known (a title bar would otherwise push it down by half its
    // height), and give up after a while on a system that draws none.
    m_centringWithFrame = true;
    m_frameWatch.start();
    auto* look = new QTimer(this);
    connect(look, &QTimer::timeout, this, [this, look] {
        centreOnceFramed();
        if (!m_centringWithFrame || m_frameWatch.elapsed() > 3000) {
            m_centringWithFrame = false;
            look->deleteLater();
        }
    });
    look->start(40);
}

void MainWindow::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frameRect = frameGeometry();
        frameRect.moveCenter(screen->availableGeometry().center());
        move(frameRect.topLeft());
    }
}

void MainWindow::centreOnceFramed()
{
    const QRect frame = frameGeometry(), client = geometry();
    if (m_centringWithFrame && frame != client && frame.contains(client)) {
        m_centringWithFrame = false;
        centreOnScreen();
    }
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        centreOnceFramed();
    return handled;
}

}  // namespace harmona
