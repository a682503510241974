/*
 * Records each platform call a window makes in `events` and in per-kind lists, and answers
 * questions, input boxes and open and save dialogs from queues a test fills beforehand. A call
 * that finds its queue empty fails the test and gets a refusal (No or nullopt), so the code under
 * test still runs on. `scriptUsedUp` tells whether every queued answer was taken.
 */
#include "FakePlatform.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace harmona::testing_support {

namespace {
// Queued answers are kept as a flag and a text, which GCC follows more easily than optional<QString>.
std::optional<QString> takeFront(std::deque<std::pair<bool, QString>>& queue)
{
    // Callers check that the queue is not empty first; popping an empty deque is undefined. A
    // false flag stands for a cancelled box and gives nullopt.
    const auto [given, text] = queue.front();
    queue.pop_front();
    if (!given)
        return std::nullopt;
    return text;
}
}  // namespace

bool FakePlatform::scriptUsedUp() const
{
    // True only when all four queues are empty; a leftover answer means a box the test expected
    // never opened.
    return m_messageAnswers.empty() && m_inputAnswers.empty() && m_openAnswers.empty() && m_saveAnswers.empty();
}

MessageAnswer FakePlatform::message(QWidget*, const QString& text, const QString& title, MessageButtons buttons,
                                    MessageIcon icon)
{
    events << QStringLiteral("message:") + text;
    messages.push_back({text, title, buttons, icon});
    // An Ok-only message needs no choice, so it takes no queued answer; only questions use the
    // queue.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return MessageAnswer::No;
    }
    const MessageAnswer a = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return a;
}

std::optional<QString> FakePlatform::inputBox(QWidget*, const QString& prompt, const QString& title, const QString&)
{
    events << QStringLiteral("input:") + prompt;
    inputTitles.push_back(title);
    if (m_inputAnswers.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    return takeFront(m_inputAnswers);
}

std::optional<QString> FakePlatform::openFileDialog(const FileDialogSettings& settings)
{
    events << QStringLiteral("open");
    openDialogs.push_back(settings);
    if (m_openAnswers.empty()) {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    return takeFront(m_openAnswers);
}

std::optional<QString> FakePlatform::saveFileDialog(const FileDialogSettings& settings)
{
    events << QStringLiteral("save");
    saveDialogs.push_back(settings);
    if (m_saveAnswers.empty()) {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    return takeFront(m_saveAnswers);
}

void FakePlatform::beep()
{
    events << QStringLiteral("beep");
    ++beeps;
}

bool FakePlatform::setWorkingDirectory(const QString& folder)
{
    events << QStringLiteral("cwd:") + folder;
    cwd = folder;
    // Always reports success; the folder is only stored in `cwd`.
    return true;
}

void FakePlatform::setTopMost(QWidget* window, bool topMost)
{
    events << QStringLiteral("topmost:") + (topMost ? QStringLiteral("1") : QStringLiteral("0"));
    // Shows the window whether `topMost` is true or false; the event text ("1" or "0") is the only
    // record of which.
    window->show();
}

void FakePlatform::quit()
{
    events << QStringLiteral("quit");
    quitCalled = true;
}

}  // namespace harmona::testing_support
