/*
 * Plays every dialog from queues that a test fills. Each call first appends to events and to the
 * record for its kind, opens an OpenBox with no widget, and runs the single pending
 * whileNextBoxIsUp action; only then does it pop its answer. A dialog whose queue is empty reports
 * through onUnexpected and answers No or nullopt, while Ok-only messages need no queued answer.
 * Input answers pass through the validator as though they were typed.
 */
#include "platform/ScriptedPlatform.h"

#include <QUrl>
#include <QValidator>
#include <QWidget>

namespace harmona {

namespace {
// Queued answers are kept as a flag and a text, which GCC follows more easily than optional<QString>.
std::optional<QString> takeFront(std::deque<std::pair<bool, QString>>& queue)
{
    // Precondition: the queue is not empty, and every caller checks this first. A false flag plays
    // a cancelled dialog.
    const auto [given, text] = queue.front();
    queue.pop_front();
    if (!given)
        return std::nullopt;
    return text;
}
}  // namespace

void ScriptedPlatform::unexpected(const QString& what)
{
    if (onUnexpected)
        onUnexpected(what);
}

void ScriptedPlatform::boxUp()
{
    // exchange clears the action before running it, so it runs once, and a box that the action
    // itself opens finds nothing left to run.
    if (auto action = std::exchange(m_whileBoxIsUp, nullptr))
        action();
}

bool ScriptedPlatform::scriptUsedUp() const
{
    return m_messageAnswers.empty() && m_inputAnswers.empty() && m_openAnswers.empty() && m_saveAnswers.empty();
}

MessageAnswer ScriptedPlatform::message(QWidget*, const QString& text, const QString& title, MessageButtons buttons,
                                    MessageIcon icon)
{
    events << QStringLiteral("message:") + text;
    messages.push_back({text, title, buttons, icon});
    const OpenBox open(*this, nullptr);
    boxUp();
    // Ok-only messages use up no queued answer, so answers given with answerMessage serve only
    // Yes/No questions.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (m_messageAnswers.empty()) {
        unexpected(QStringLiteral("unexpected question: ") + text);
        return MessageAnswer::No;
    }
    const MessageAnswer a = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return a;
}

std::optional<QString> ScriptedPlatform::inputBox(QWidget*, const QString& prompt, const QString& title, const QString&,
                                                  QValidator* validator)
{
    events << QStringLiteral("input:") + prompt;
    inputTitles.push_back(title);
    const OpenBox open(*this, nullptr);
    boxUp();
    if (m_inputAnswers.empty()) {
        unexpected(QStringLiteral("unexpected input box: ") + prompt);
        return std::nullopt;
    }
    const auto answer = takeFront(m_inputAnswers);
    if (!answer || !validator)
        return answer;
    // The answer is typed into the box a character at a time, as a user would: what the validator
    // refuses does not go in, and what it replaces is replaced.
    QString box;
    // Steps through code units and takes a surrogate pair as one step, so a character outside the
    // BMP is never split. A step is kept whenever the validator does not return Invalid for the
    // whole edited text, so Intermediate counts as accepted. For example, with a validator that
    // takes only digits, the answer "1a2" ends as "12".
    for (qsizetype i = 0; i < answer->size(); ++i) {
        const qsizetype step = answer->at(i).isHighSurrogate() && i + 1 < answer->size() ? 2 : 1;
        QString edited = box + answer->mid(i, step);
        int pos = static_cast<int>(edited.size());
        if (validator->validate(edited, pos) != QValidator::Invalid)
            box = edited;
        // The loop's own increment then moves past the second unit of a pair.
        i += step - 1;
    }
    return box;
}

// kind is both the event name and the word used in the unexpected-dialog report. shown and answers
// are the member record and queue that belong to that kind.
std::optional<QString> ScriptedPlatform::fileDialog(const QString& kind, const FileDialogSettings& settings,
                                                    std::vector<FileDialogSettings>& shown,
                                                    std::deque<std::pair<bool, QString>>& answers)
{
    events << kind;
    shown.push_back(settings);
    const OpenBox open(*this, nullptr);
    boxUp();
    if (answers.empty()) {
        unexpected(QStringLiteral("unexpected ") + kind + QStringLiteral(" dialog"));
        return std::nullopt;
    }
    return takeFront(answers);
}

std::optional<QString> ScriptedPlatform::openFileDialog(const FileDialogSettings& settings)
{
    return fileDialog(QStringLiteral("open"), settings, openDialogs, m_openAnswers);
}

std::optional<QString> ScriptedPlatform::saveFileDialog(const FileDialogSettings& settings)
{
    return fileDialog(QStringLiteral("save"), settings, saveDialogs, m_saveAnswers);
}

void ScriptedPlatform::beep()
{
    events << QStringLiteral("beep");
    ++beeps;
}

void ScriptedPlatform::setTopMost(QWidget* window, bool topMost)
{
    events << QStringLiteral("topmost:") + (topMost ? QStringLiteral("1") : QStringLiteral("0"));
    // Unlike the Qt version, this neither restores the geometry nor raises the window.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    window->show();
}

bool ScriptedPlatform::openUrl(const QUrl& url)
{
    events << QStringLiteral("url:") + url.toString();
    openedUrls << url.toString();
    // urlsOpen decides the result, so a test can play a desktop that opens nothing.
    return urlsOpen;
}

void ScriptedPlatform::setClipboard(const QString& html, const QString& text)
{
    events << QStringLiteral("clipboard");
    clipboardHtml = html;
    clipboardText = text;
}

void ScriptedPlatform::about(QWidget*, const QString& title, const QString& text)
{
    events << QStringLiteral("about:") + title;
    aboutText = text;
    const OpenBox open(*this, nullptr);
    boxUp();
}

void ScriptedPlatform::quit()
{
    events << QStringLiteral("quit");
    // Only records the call; the event loop goes on running.
    quitCalled = true;
}

}  // namespace harmona
