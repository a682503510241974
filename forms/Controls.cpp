#include "Controls.h"

#include "Cp932.h"

namespace harmona {

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void placeAt(QWidget* w, int left, int top)
{
    w->move(twips(left), twips(top));
}

QFont counterFont()
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSize(9);
    f.setBold(true);
    return f;
}

FileDialogSettings dataFileDialog(QWidget* owner, const FileType& firstType, const QString& initialFolder)
{
    FileDialogSettings s;
    s.owner = owner;
    s.title = QStringLiteral("★Karvona★ - ハルモナ");
    s.types = {firstType,
               {QStringLiteral("テキスト形式 (.txt)"), QStringLiteral("*.txt")},
               {QStringLiteral("すべての形式 (*.*)"), QStringLiteral("*.*")}};
    s.initialFolder = initialFolder;
    return s;
}

NotifyingLabel::NotifyingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void NotifyingLabel::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    emit textChanged(text);
}

PictureButton::PictureButton(const QPixmap& face, const QString& accessibleName, QWidget* parent)
    : QPushButton(parent)
{
    setIcon(QIcon(face));
    setIconSize(face.size() / face.devicePixelRatio());
    setAccessibleName(accessibleName);
}

ShiftJisValidator::ShiftJisValidator(std::function<void()> onRefused, QObject* parent)
    : QValidator(parent), m_onRefused(std::move(onRefused))
{
}

QValidator::State ShiftJisValidator::validate(QString& input, int&) const
{
    if (fitsCp932(toCore(input)))
        return Acceptable;
    if (m_onRefused)
        m_onRefused();
    return Invalid;
}

}  // namespace harmona
