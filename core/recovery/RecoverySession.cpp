/*
 * Keeps one running copy's recovery file current from a thread of its own, and finds files left by
 * copies that ended without removing theirs. Each copy takes a random id in a private folder,
 * holds "<id>.lock" locked and writes "<id>.recovery"; a lock that can be taken means its copy is
 * gone. write and remove only replace the single pending request under m_mutex, so a burst of
 * changes ends in one write of the newest state. run takes that request and stays busy while it
 * works, and flush, close and the destructor wait on m_changed until nothing is pending or busy.
 */
#include "core/recovery/RecoverySession.h"

#include "core/files/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <random>
#include <vector>

namespace harmona {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view RecoverySuffix = ".recovery";
constexpr std::string_view LockSuffix = ".lock";

std::string pathOf(const std::string& folder, const std::string& id, std::string_view suffix)
{
    return folder + "/" + id + std::string(suffix);
}

// A name no other copy takes: sixteen random hexadecimal digits.
std::string newId()
{
    // Sixteen hex digits make 64 random bits, and open still draws again on a clash.
    std::random_device random;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += "0123456789abcdef"[digit(random)];
    return id;
}

}  // namespace

LeftBehind::LeftBehind(std::string folder, std::string id, FileLock lock)
    : m_folder(std::move(folder)), m_id(std::move(id)), m_path(pathOf(m_folder, m_id, RecoverySuffix)), m_lock(std::move(lock))
{
}

LeftBehind::~LeftBehind() = default;

Expected<std::string, int> LeftBehind::setAside(const std::string& why)
{
    // The stamp is "YYYYmmdd-HHMMSS", 15 characters, well inside the buffer.
    char stamp[32];
    const std::tm local = localTime(std::time(nullptr));
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The file is renamed, not removed, so its bytes stay for the user. A later search skips it
    // because its name no longer ends in ".recovery".
    const std::string aside = m_path + "-" + why + "-" + stamp;
    // On a failed rename nothing else changes: the lock stays held and the error number is
    // returned.
    if (const int err = renameFile(m_path, aside); err != 0)
        return failure(err);
    removeFile(pathOf(m_folder, m_id, LockSuffix));  // a lock file left over is cleared by a later start
    m_lock.release();
    return aside;
}

void LeftBehind::discard()
{
    // The recovery file and its lock file are removed before the lock is let go, and their results
    // are not checked.
    removeFile(m_path);
    removeFile(pathOf(m_folder, m_id, LockSuffix));
    m_lock.release();
}

Expected<std::unique_ptr<RecoverySession>, StateFolderError> RecoverySession::open(const std::string& folder,
                                                                                    FileOps& ops)
{
    using Why = StateFolderError::Why;
    // Another user could read what is typed, or change what is offered back: the folder is the user's alone.
    if (auto made = makePrivateFolder(folder); !made)
        return failure(StateFolderError{made.error().notOwn ? Why::notOwn : Why::system, made.error().errorNumber});
    auto systemError = [](int errorNumber) { return failure(StateFolderError{Why::system, errorNumber}); };
    // A lock file that already exists means the id is taken, so a new id is drawn. After ten
    // clashes EEXIST itself is reported, and any other failure ends the search at once.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string id = newId();
        FileLock lock = FileLock::take(pathOf(folder, id, LockSuffix), true);
        if (!lock.held()) {
            if (lock.errorNumber() == EEXIST)
                continue;
            return systemError(lock.errorNumber());
        }
        // The session holds its lock from here on, but the writer thread is not started yet.
        return std::unique_ptr<RecoverySession>(new RecoverySession(folder, id, std::move(lock), ops));
    }
    return systemError(EEXIST);
}

RecoverySession::RecoverySession(std::string folder, std::string id, FileLock lock, FileOps& ops)
    : m_folder(std::move(folder)), m_id(std::move(id)), m_path(pathOf(m_folder, m_id, RecoverySuffix)),
      m_lock(std::move(lock)), m_ops(ops)
{
}

void RecoverySession::startWriterOnce()
{
    // The writing thread starts with the first thing to write: a copy in which nothing changes never has
    // one.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

// Unlike close, this waits until a pending request is written, then stops the thread. It removes
// neither file, so a later start can offer this work back.
RecoverySession::~RecoverySession()
{
    {
        std::unique_lock lock(m_mutex);
        // Both are needed, because a cleared m_pending only means run has taken the request, while
        // m_busy means it is still writing it.
        m_changed.wait(lock, [this] { return !m_pending && !m_busy; });
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::unique_ptr<LeftBehind> RecoverySession::takeLeftBehind()
{
    struct Candidate {
        std::string id;
        fs::file_time_type changed;
    };
    std::vector<Candidate> candidates;
    std::vector<std::string> lockFiles;
    std::error_code ec;
    // A folder that cannot be read, or a failed step, ends the scan with what was found so far.
    for (fs::directory_iterator it(fsPath(m_folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8Path(it->path().filename());
        auto endsWith = [&](std::string_view suffix) {
            return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        std::error_code timeError;
        // A link of that name is no file a copy wrote: it is neither offered nor read through.
        if (endsWith(RecoverySuffix) && fs::is_regular_file(it->symlink_status(timeError)))
            candidates.push_back({name.substr(0, name.size() - RecoverySuffix.size()), it->last_write_time(timeError)});
        else if (endsWith(LockSuffix))
            lockFiles.push_back(name.substr(0, name.size() - LockSuffix.size()));
    }
    // The most recent work first.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.changed > b.changed; });
    // The first candidate whose lock can be taken is returned: its copy ended and left its file
    // behind.
    for (const Candidate& c : candidates) {
        if (c.id == m_id)
            continue;
        FileLock lock = FileLock::take(pathOf(m_folder, c.id, LockSuffix), false);
        if (!lock.held())
            continue;  // its copy is running
        if (!fs::exists(fsPath(pathOf(m_folder, c.id, RecoverySuffix)), ec)) {
            removeFile(pathOf(m_folder, c.id, LockSuffix));  // it ended properly a moment ago
            continue;
        }
        // The lock taken here moves into LeftBehind, so no other starting copy can claim the same
        // file while it is offered.
        return std::make_unique<LeftBehind>(m_folder, c.id, std::move(lock));
    }
    // Lock files of copies that ended with nothing unsaved: nothing to offer, so they go.
    for (const std::string& id : lockFiles) {
        // A lock file is removed only when no recovery file sits beside it and its lock can be
        // taken. One that a running copy holds stays.
        if (id == m_id || fs::exists(fsPath(pathOf(m_folder, id, RecoverySuffix)), ec))
            continue;
        if (FileLock lock = FileLock::take(pathOf(m_folder, id, LockSuffix), false); lock.held())
            removeFile(pathOf(m_folder, id, LockSuffix));
    }
    return nullptr;
}

void RecoverySession::write(WorkingState state)
{
    {
        std::lock_guard lock(m_mutex);
        // A newer state replaces a pending one not yet taken, so only the last of several quick
        // writes reaches the file.
        m_pending = Request{std::move(state)};
        startWriterOnce();
    }
    m_changed.notify_all();
}

void RecoverySession::remove()
{
    {
        std::lock_guard lock(m_mutex);
        // A request without state means removal. It also replaces a pending write, so a remove
        // right after a write leaves no file.
        m_pending = Request{std::nullopt};
        startWriterOnce();
    }
    m_changed.notify_all();
}

bool RecoverySession::flush()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_pending && !m_busy; });
    // This reflects only the last request run finished, so an earlier failure followed by a
    // success reads as true.
    return !m_lastWriteFailed;
}

void RecoverySession::close()
{
    {
        std::unique_lock lock(m_mutex);
        // Unlike the destructor, a pending request is dropped, because both files are removed
        // below anyway.
        m_pending.reset();
        m_changed.wait(lock, [this] { return !m_busy; });
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // The file is removed only after the thread has ended, so no late write can bring it back.
    removeFile(m_path);
    removeFile(pathOf(m_folder, m_id, LockSuffix));
    m_lock.release();
}

void RecoverySession::setWriteReport(std::function<void(int)> report)
{
    std::lock_guard lock(m_reportMutex);
    m_report = std::move(report);
}

void RecoverySession::report(int errorNumber)
{
    // A mutex of its own lets run call the report without holding m_mutex, while setWriteReport
    // may swap it.
    std::lock_guard lock(m_reportMutex);
    if (m_report)
        m_report(errorNumber);
}

void RecoverySession::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_pending || m_stopping; });
            if (!m_pending)
                return;  // stopping, with nothing left to do
            request = std::move(*m_pending);
            m_pending.reset();
            // m_busy is set under the same lock that clears m_pending, so a waiter never sees both
            // false in between.
            m_busy = true;
        }
        int err = 0;
        if (request.state) {
            // Replaced whole, never written in place or through a link, and for the user alone.
            if (const auto bytes = encodeRecovery(*request.state); !bytes)
                err = EILSEQ;  // a field no file holds: the boxes never let one in
            else if (const auto written = writePrivateFileAtomically(m_path, *bytes, 0600, m_ops); !written)
                err = written.error().errorNumber != 0 ? written.error().errorNumber : EIO;
            // The report fires only when writing turns from working to failing or back. Three
            // failures in a row report once, and the next success reports 0.
            if ((err != 0) != m_writingFails) {
                m_writingFails = err != 0;
                report(err);
            }
        } else if (const int removed = removeFile(m_path); removed != ENOENT) {
            err = removed;
        }
        const bool failed = err != 0;
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
            // This is set before waiters wake, so flush reads the result of the request it waited
            // for.
            m_lastWriteFailed = failed;
        }
        m_changed.notify_all();
    }
}

}  // namespace harmona
