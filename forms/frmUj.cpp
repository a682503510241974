// The main window's controls: where each one sits (twips), its face, its lists and the start state.
#include "frmUj.h"

#include "Faces.h"
#include "InputMode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>


namespace harmona {
namespace {


QString captionOf(HorseField f)
{
    // Converts the field's caption from the UTF-8 text horseFieldCaption gives into a QString; the
    // same text serves as a visible caption here and as an accessible name in setUpControls.
    return QString::fromUtf8(horseFieldCaption(f));
}

// The captions beside the editor's boxes: the fields' own, then one "印" for the five marks.
const std::array<QString, 9> fieldCaptions = {
    captionOf(HorseField::horseName),    captionOf(HorseField::ownerName), captionOf(HorseField::sexAge),
    captionOf(HorseField::horseWeight),  captionOf(HorseField::winOdds),   captionOf(HorseField::burdenWeight),
    captionOf(HorseField::jockey),       captionOf(HorseField::condition), u"印"_qs};
// One caption's top-left corner in twips; fieldCaptionPlaces holds one per caption, at the same
// index as fieldCaptions.
struct TopLeft {
    int left, top;
};
// Indexed like fieldCaptions: the first five run down the left edge 480 twips apart (360, 840 …
// 2280), burden weight, jockey and condition sit at left 2040 beside their combo boxes, and the
// marks' caption starts the row of lists at top 2760.
const std::array<TopLeft, 9> fieldCaptionPlaces = {{{120, 360}, {120, 840}, {120, 1320}, {120, 1800}, {120, 2280},
                                                    {2040, 1320}, {2040, 1800}, {2040, 2280}, {120, 2760}}};

// Every place, width and height passed to place in this file is in twips, matching the table above
// createControls.
Frame* frame(QWidget* parent, int left, int top, int width, int height)
{
    auto* f = new Frame(parent);
    place(f, left, top, width, height);
    return f;
}

// The default 480 by 270 twips fits the two- and three-letter captions; wider ones such as ポイント
// (720) or タイム (600) pass their own width.
QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width = 480, int height = 270)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps a caption from ever being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(l, left, top, width, height);
    return l;
}

// A label drawn as a coloured box with its own text colour; the banner, the record counter, the
// note and the five mark labels are built this way.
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
    // The two extra pixels are added after the twips conversion, so the margin around the button
    // stays two pixels at any conversion.
    box->setGeometry(twips(left), twips(top), twips(width) + 2, twips(height) + 2);
    return box;
}

// Each large button is 1215 by 375 twips at the box's corner, the same size each call in
// createControls gives its picture box; only the CHANGE button passes yellowCapitals as true.
PictureButton* largeButton(QFrame* box, const QString& face, bool yellowCapitals = false)
{
    auto* b = new PictureButton(faces::largeFace(face, yellowCapitals), face, box);
    place(b, 0, 0, 1215, 375);
    return b;
}

// The tip is used twice: as the text handed to the button and as its tooltip. Every tool button is
// 855 by 375 twips.
PictureButton* toolButton(QWidget* parent, const QIcon& icon, const QString& tip, int left, int top)
{
    auto* b = new PictureButton(icon, tip, parent);
    b->setToolTip(tip);
    place(b, left, top, 855, 375);
    return b;
}

// The items of Combo2 (condition), listed in the order fillLists adds them.
const QStringList conditionWords = {
    QStringLiteral("踏込"), QStringLiteral("絶好"), QStringLiteral("好勝"), QStringLiteral("のん"),
    QStringLiteral("イレ"), QStringLiteral("まず"), QStringLiteral("勝負"), QStringLiteral("一番"),
    QStringLiteral(" //"),
};

// The 24 items of Combo4 (margin), in the order the list shows them.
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

// The five marks; fillLists puts the same five into each of List2 to List6.
const QStringList marks = {QStringLiteral("◎"), QStringLiteral("○"), QStringLiteral("▲"), QStringLiteral("△"),
                           QStringLiteral("－")};

}  // namespace

// The order of the calls below matters: fillLists needs the controls createControls made,
// guardBoxes comes after the lists are filled, the tab chain and the editor binding need every
// control to exist, and handlers are connected last so that filling and setting up reach none of
// them.
frmUj::frmUj(Platform& platform, FileOps& fileOps, QWidget* parent)
    : QWidget(parent), m_platform(platform), m_fileOps(fileOps)
{
    setWindowTitle(MainWindowTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The window keeps one size, 7590 by 6825 twips, which every place in createControls is laid
    // out against.
    setFixedSize(twips(7590), twips(6825));
    setFont(windowFont());

    createControls();
    fillLists();
    guardBoxes();
    setTabOrder();
    bindEditor();
    connectHandlers();

    // Form_Initialize: the editor starts on the scroll bar's record.
    LoadHorseRecord(VScroll2->value());
}

// The horse search belongs to no window, so it goes with the main window at the end of the run.
frmUj::~frmUj()
{
    // m_frmShh is a QPointer, so if the dialog was already destroyed it reads null and this delete
    // does nothing.
    delete m_frmShh;
}

// The controls as the window shows them, frame by frame, in the order they stack. Places are in twips:
//                                                   left   top width height
void frmUj::createControls()
{
    // Green is the banner's ground; cyan is the record counter's text on black.
    const QColor green(0x00, 0x80, 0x00), cyan(0x00, 0xFF, 0xFF);

    // --- top bar: runner-count buttons and the banner
    Frame4    = frame(this,                                            120,    0, 5055,  735);
    // Picture1 holds the three runner-count buttons side by side, 720 twips apart.
    Picture1  = pictureBox(Frame4,                                     240,  200, 2070,  375);
    Command5  = placed<PictureButton>(Picture1,                          0,    0,  630,  375, faces::runnerCountFace(u"ps"_qs), u"ps"_qs);
    Command6  = placed<PictureButton>(Picture1,                        720,    0,  630,  375, faces::runnerCountFace(u"98"_qs), u"98"_qs);
    Command12 = placed<PictureButton>(Picture1,                       1440,    0,  630,  375, faces::runnerCountFace(u"SS"_qs), u"SS"_qs);
    Label16   = boxedLabel(Frame4, green, Qt::white,                  2520,  290, 2295,  255);

    // --- record editor
    Frame2    = frame(this,                                            120,  800, 5055, 4500);
    // Label6, fieldCaptions and fieldCaptionPlaces all have 9 entries, so index i pairs a caption
    // label with its text and its corner.
    for (size_t i = 0; i < Label6.size(); ++i)
        Label6[i] = caption(Frame2, fieldCaptions[i], fieldCaptionPlaces[i].left, fieldCaptionPlaces[i].top);
    Text16    = placed<QLineEdit>(Frame2,                              600,  360, 1935,  270);
    Label7    = boxedLabel(Frame2, Qt::black, cyan,                   2760,  480, 1335,  255);
    Text17    = placed<QLineEdit>(Frame2,                              600,  840, 1935,  270);
    Label15   = boxedLabel(Frame2, Qt::white, QColor(),               2760,  840, 2055,  255);  // grey when disabled
    Text18    = placed<QLineEdit>(Frame2,                              600, 1320, 1095,  270);
    Combo3    = placed<QComboBox>(Frame2,                             2640, 1320, 1095,  300);
    VScroll2  = placed<QScrollBar>(Frame2,                            3960, 1320,  855,  615, Qt::Vertical);
    Text19    = placed<QLineEdit>(Frame2,                              600, 1800, 1095,  270);
    Combo1    = placed<QComboBox>(Frame2,                             2640, 1800, 1095,  300);
    Text20    = placed<QLineEdit>(Frame2,                              600, 2280, 1095,  270);
    Combo2    = placed<QComboBox>(Frame2,                             2640, 2280, 1095,  300);
    Combo4    = placed<QComboBox>(Frame2,                             2640, 2280, 1095,  300);  // where Combo2 is, in results
    Label1    = caption(Frame2, u"着差"_qs,                            2040, 2280);
    Command7  = toolButton(Frame2, faces::blankSheet(), u"クリアー"_qs, 3960, 2520);
    List2     = placed<QListWidget>(Frame2,                            480, 2760,  375,  960);
    List3     = placed<QListWidget>(Frame2,                           1200, 2760,  375,  960);
    List4     = placed<QListWidget>(Frame2,                           1920, 2760,  375,  960);
    List5     = placed<QListWidget>(Frame2,                           2640, 2760,  375,  960);
    List6     = placed<QListWidget>(Frame2,                           3360, 2760,  375,  960);
    // The results boxes Text3, Text1 and Text2 and their captions are placed over the area of the
    // mark lists (top 2760 and below), as Combo4 sits on Combo2.
    Text3     = placed<QLineEdit>(Frame2,                              840, 2760,  855,  270);
    Label21   = caption(Frame2, u"ポイント"_qs,                         120, 2760,  720);
    Text1     = placed<QLineEdit>(Frame2,                             2640, 2760, 1095,  270);
    Label20   = caption(Frame2, u"タイム"_qs,                          2040, 2760,  600);
    Command10 = toolButton(Frame2, faces::binoculars(), u"検索"_qs,   3960, 3000);
    Text2     = placed<QLineEdit>(Frame2,                             2640, 3240, 1095,  270);
    Label3    = caption(Frame2, u"３Ｆ"_qs,                            2040, 3240,  600);
    Command4  = toolButton(Frame2, faces::openFolder(), u"開く"_qs,   3960, 3480);
    Label9    = boxedLabel(Frame2, Qt::white, QColor(),                480, 3840,  375,  240);
    Label10   = boxedLabel(Frame2, Qt::white, QColor(),               1200, 3840,  375,  240);
    Label11   = boxedLabel(Frame2, Qt::white, QColor(),               1920, 3840,  375,  240);
    Label13   = boxedLabel(Frame2, Qt::white, QColor(),               2640, 3840,  375,  240);
    Label14   = boxedLabel(Frame2, Qt::white, QColor(),               3360, 3840,  375,  240);
    Command1  = toolButton(Frame2, faces::floppyDisk(), u"保存"_qs,   3960, 3960);
    Check1    = placed<SmallCheckBox>(Frame2,                              480, 4230,  855,  180, u"All --"_qs);

    // --- registration buttons, on the window itself beside the tool buttons (one or the other shows)
    Command8  = placed<QPushButton>(this,                             4080, 2880,  855,  375, u"登録"_qs);
    // Same place and size as Command8.
    Command15 = placed<QPushButton>(this,                             4080, 2880,  855,  375, u"確定"_qs);

    // --- race slots: eighteen rows of 360 twips from the top; two-digit numbers stand further left
    for (int i = 0; i < RaceSlots::Count; ++i) {
        // Slot i's row: slot 1 (i = 0) is at top 240 and slot 18 (i = 17) at 240 + 360 × 17 =
        // 6360, its 270-twip box ending at 6630, inside the window's 6825.
        const int top = 240 + 360 * i;
        // Numbers 1 to 9 start at 5355, numbers 10 to 18 at 5280.
        Label8[i] = caption(this, QString::number(i + 1), i < 9 ? 5355 : 5280, top, 240);
        // Each slot box runs from 5520 to 7425 twips, inside the window's 7590 width.
        Text22[i] = placed<QLineEdit>(this, 5520, top, 1905, 270);
    }

    // --- table buttons
    Frame3    = frame(this,                                            120, 5400, 3135, 1280);
    Picture5  = pictureBox(Frame3,                                     240,  240, 1215,  375);
    Command3  = largeButton(Picture5, u"出走表作成"_qs);
    Picture10 = pictureBox(Frame3,                                    1680,  240, 1215,  375);
    Command13 = largeButton(Picture10, u"結果表作成"_qs);
    Picture9  = pictureBox(Frame3,                                     240,  720, 1215,  375);
    Command14 = largeButton(Picture9, u"リスト作成"_qs);
    Picture8  = pictureBox(Frame3,                                    1680,  720, 1215,  375);
    Command11 = largeButton(Picture8, u"表組全消去"_qs);
    Frame1    = frame(this,                                           3430, 5400, 1735, 1280);
    Picture3  = pictureBox(Frame1,                                     240,  220, 1215,  375);
    Command9  = largeButton(Picture3, u"CHANGE"_qs, true);
    Picture2  = pictureBox(Frame1,                                     240,  740, 1215,  375);
    Command2  = largeButton(Picture2, u"EXIT"_qs);

    // Called last, so every control pointer it touches has been assigned.
    setUpControls();
}

// What the controls are beyond their places: names, faces, ranges, input modes.
void frmUj::setUpControls()
{
    // The banner and the record counter share counterFont.
    for (NotifyingLabel* counter : {Label16, Label7})
        counter->setFont(counterFont());
    Label15->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The note is only shown, never edited; a disabled label also never takes keyboard focus.
    Label15->setEnabled(false);
    // Scroll values are record numbers from 1 to HorseTable::RecordCount, so VScroll2->value()
    // goes straight to LoadHorseRecord; single and page steps of 1 make every arrow or page click
    // move one record.
    VScroll2->setRange(1, HorseTable::RecordCount);
    VScroll2->setSingleStep(1);
    VScroll2->setPageStep(1);
    // Set before handlers are connected, so no handler runs here; the constructor loads the record
    // itself.
    VScroll2->setValue(1);
    Command15->setEnabled(false);  // follows the horse name, which starts empty

    // What each control is called, in code and by tools, and what it says to a screen reader.
    nameControls({
        // top bar
        NAMED(Frame4, {}), NAMED(Picture1, {}),
        NAMED(Command5, u"16頭立て (ps)"_qs), NAMED(Command6, u"12頭立て (98)"_qs), NAMED(Command12, u"18頭立て (SS)"_qs),
        NAMED(Label16, u"表名"_qs),
        // record editor
        NAMED(Frame2, {}),
        NAMED(Text16, fieldCaptions[0]), NAMED(Label7, u"レコード番号"_qs),
        NAMED(Text17, fieldCaptions[1]), NAMED(Label15, captionOf(HorseField::note)),
        NAMED(Text18, fieldCaptions[2]), NAMED(Combo3, fieldCaptions[5]), NAMED(VScroll2, u"レコード移動"_qs),
        NAMED(Text19, fieldCaptions[3]), NAMED(Combo1, fieldCaptions[6]),
        NAMED(Text20, fieldCaptions[4]), NAMED(Combo2, fieldCaptions[7]), NAMED(Combo4, u"着差"_qs),
        NAMED(Label1, {}), NAMED(Command7, {}),
        NAMED(List2, captionOf(HorseField::mark1)), NAMED(List3, captionOf(HorseField::mark2)),
        NAMED(List4, captionOf(HorseField::mark3)), NAMED(List5, captionOf(HorseField::mark4)),
        NAMED(List6, captionOf(HorseField::mark5)),
        NAMED(Text3, u"ポイント"_qs), NAMED(Label21, {}), NAMED(Text1, u"タイム"_qs), NAMED(Label20, {}),
        NAMED(Command10, {}), NAMED(Text2, u"３Ｆ"_qs), NAMED(Label3, {}), NAMED(Command4, {}),
        NAMED(Label9, captionOf(HorseField::mark1)), NAMED(Label10, captionOf(HorseField::mark2)),
        NAMED(Label11, captionOf(HorseField::mark3)), NAMED(Label13, captionOf(HorseField::mark4)),
        NAMED(Label14, captionOf(HorseField::mark5)),
        NAMED(Command1, {}), NAMED(Check1, {}),
        // registration
        NAMED(Command8, {}), NAMED(Command15, {}),
        // table buttons
        NAMED(Frame3, {}), NAMED(Picture5, {}), NAMED(Command3, {}), NAMED(Picture10, {}), NAMED(Command13, {}),
        NAMED(Picture9, {}), NAMED(Command14, {}), NAMED(Picture8, {}), NAMED(Command11, {}),
        NAMED(Frame1, {}), NAMED(Picture3, {}), NAMED(Command9, {}), NAMED(Picture2, {}), NAMED(Command2, {}),
    });
    // Label6, Label8 and Text22 are arrays and get indexed object names: the third caption is
    // Label6_2 and the first slot's box Text22_0, while the accessible name counts from 1, as in
    // 出走馬 1.
    for (size_t i = 0; i < Label6.size(); ++i)
        Label6[i]->setObjectName(QStringLiteral("Label6_%1").arg(i));
    for (int i = 0; i < RaceSlots::Count; ++i) {
        Label8[i]->setObjectName(QStringLiteral("Label8_%1").arg(i));
        Text22[i]->setObjectName(QStringLiteral("Text22_%1").arg(i));
        Text22[i]->setAccessibleName(QStringLiteral("出走馬 %1").arg(i + 1));
    }

    // Editable with no insert policy: what is typed stays in the edit line and is never added as
    // an item, so each list keeps exactly what fillLists put in.
    for (QComboBox* combo : {Combo3, Combo1, Combo2, Combo4}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);  // what the user types is stored as typed, never completed
        // Twelve rows at once; the weight list, for one, has 22 items, so it scrolls.
        combo->setMaxVisibleItems(12);
    }
    // Input modes per control; Combo2, Combo4's neighbours in the results area other than Text1,
    // Text2 and Text3, the lists and the slot boxes are not in this table.
    const std::pair<QWidget*, InputMode> modes[] = {
        {Text16, InputMode::Katakana}, {Text17, InputMode::Hiragana}, {Text18, InputMode::Hiragana},
        {Combo3, InputMode::Off},      {Text19, InputMode::Off},      {Combo1, InputMode::Hiragana},
        {Text20, InputMode::Off},      {Combo4, InputMode::Off},      {Text3, InputMode::Off},
        {Text1, InputMode::Off},       {Text2, InputMode::Off},
    };
    for (const auto& [w, mode] : modes)
        applyInputMode(w, mode);
}

// Every box holds only what its file gives back. Set after the lists are filled: the program's own
// list items need no check.
void frmUj::guardBoxes()
{
    // Both validators beep through the platform when an edit is refused and are owned by the
    // window; the shared one guards the boxes below, the second is kept in m_raceNameValidator.
    auto* validator = new ShiftJisValidator([this] { m_platform.beep(); }, this);
    m_raceNameValidator = new ShiftJisValidator([this] { m_platform.beep(); }, this);
    QList<QLineEdit*> boxes = {Text16, Text17, Text18, Text19, Text20, Text1, Text2, Text3};
    // lineEdit exists only because setUpControls made these combo boxes editable, which
    // createControls does before this runs.
    for (QComboBox* combo : {Combo3, Combo1, Combo2, Combo4})
        boxes << combo->lineEdit();
    // All 18 slot boxes share the same rule as the editor's boxes.
    for (QLineEdit* slot : Text22)
        boxes << slot;
    for (QLineEdit* box : boxes) {
        // Every box gets the length limit and then the one shared validator.
        limitBoxLength(box);
        box->setValidator(validator);
    }
}

void frmUj::fillLists()
{
    QStringList weights;
    // Burden weights 48 to 69, 22 items.
    for (int w = 48; w <= 69; ++w)
        weights << QString::number(w);
    const std::pair<QComboBox*, QStringList> lists[] = {
        {Combo3, weights}, {Combo1, jockeys}, {Combo2, conditionWords}, {Combo4, margins}};
    for (const auto& [combo, items] : lists)
        combo->addItems(items);
    // Filling a list selects its first item; every combo box starts empty.
    for (QComboBox* combo : {Combo3, Combo1, Combo2, Combo4}) {
        // Both the selection and the edit line are cleared, leaving each box blank.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    for (QListWidget* list : markLists()) {
        list->addItems(marks);
        // No mark is chosen at the start.
        list->setCurrentRow(-1);
        // All five marks stay in sight in the short list: rows of 12 pixels, no scrolling, and the marks
        // apart whatever Japanese font the desktop has.
        if (const QFont rows = fontForRows(list->font(), 12); rows != list->font())
            list->setFont(rows);
        for (int i = 0; i < list->count(); ++i) {
            list->item(i)->setTextAlignment(Qt::AlignCenter);
            // Each row is 12 pixels high and 4 pixels narrower than the 375-twip list, so five
            // rows fit without scrolling.
            list->item(i)->setSizeHint(QSize(twips(375) - 4, 12));
        }
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With uniform sizes every row takes the size of the first; spacing 0 keeps the five rows
        // touching.
        list->setUniformItemSizes(true);
        list->setSpacing(0);
        // A one-pixel box line around each list; its colour comes from the palette below.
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
void frmUj::setTabOrder()
{
    // The editor's boxes come first in typing order, with Text3 (points) placed right after win
    // odds, then Check1 and the five mark lists.
    m_tabChain = {Text16, Text17, Text18, Text19, Text20, Text3, Combo3, Combo1, Combo2, Check1,
                  List2,  List3,  List4,  List5,  List6};
    // Only slots 1 to 16 join the chain at this point; slots 17 and 18 come after the save button
    // and the scroll bar.
    for (int i = 0; i < 16; ++i)
        m_tabChain << Text22[i];
    m_tabChain << Command1 << VScroll2;
    m_tabChain << Text22[16] << Text22[17] << Combo4 << Text1 << Text2 << Command7 << Command8 << Command15
               << Command10 << Command4 << Command5 << Command6 << Command12 << Command3 << Command13 << Command14
               << Command11 << Command9 << Command2;
    // Gives the scroll bar a focus policy that takes focus by Tab and by click, as its place in
    // the chain needs.
    VScroll2->setFocusPolicy(Qt::StrongFocus);
}

bool frmUj::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab follow m_tabChain through moveFocusAlong instead of Qt's own focus chain.
    return moveFocusAlong(m_tabChain, next);
}

void frmUj::Form_Load()
{
    // With no primary screen the window is shown where it already is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // frameGeometry includes the title bar, so the whole window, not just its inside, is
        // centred on the screen's available area.
        QRect frameRect = frameGeometry();
        frameRect.moveCenter(screen->availableGeometry().center());
        move(frameRect.topLeft());
    }
    show();
    // The idle state is applied after the window is shown.
    applyModeState(TableMode::Idle);
}

}  // namespace harmona
