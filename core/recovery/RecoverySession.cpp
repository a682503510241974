#include "core/recovery/RecoverySession.h"

#include "core/files/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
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
    std::random_device random;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += "0123456789abcdef"[digit(random)];
    return id;
}

// The lock file of `id`, opened (made when missing) and locked without waiting: its descriptor, or -1
// when another copy holds it (or it cannot be opened).
int takeLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

LeftBehind::LeftBehind(std::string folder, std::string id, int lockFd)
    : m_folder(std::move(folder)), m_id(std::move(id)), m_path(pathOf(m_folder, m_id, RecoverySuffix)), m_lockFd(lockFd)
{
}

LeftBehind::~LeftBehind()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

Expected<std::string, int> LeftBehind::setAside(const std::string& why)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string aside = m_path + "-" + why + "-" + stamp;
    if (::rename(m_path.c_str(), aside.c_str()) != 0)
        return failure(errno);
    ::unlink(pathOf(m_folder, m_id, LockSuffix).c_str());  // a lock file left over is cleared by a later start
    ::close(std::exchange(m_lockFd, -1));
    return aside;
}

void LeftBehind::discard()
{
    ::unlink(m_path.c_str());
    ::unlink(pathOf(m_folder, m_id, LockSuffix).c_str());
    if (m_lockFd >= 0)
        ::close(std::exchange(m_lockFd, -1));
}

namespace {

// The state folder, made when it is missing, for the user alone. It is looked at as it is opened (through
// a link, should it be one), so what is checked is the folder that is used.
Expected<void, StateFolderError> makePrivateFolder(const std::string& folder)
{
    using Why = StateFolderError::Why;
    std::error_code ec;
    if (const fs::path parent = fs::path(folder).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);
    if (ec)
        return failure(StateFolderError{Why::system, ec.value()});
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return failure(StateFolderError{Why::system, errno});
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failure(StateFolderError{Why::system, errno});  // ENOTDIR: a file of that name
    struct stat st {};
    StateFolderError error{Why::system, 0};
    if (::fstat(fd, &st) != 0)
        error.errorNumber = errno;
    else if (st.st_uid != ::geteuid())
        error.why = Why::notOwn;  // another user could read what is typed, or change what is offered back
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        error.errorNumber = errno;  // made by hand, or by another program, for others to enter too
    ::close(fd);
    if (error.why == Why::notOwn || error.errorNumber != 0)
        return failure(error);
    return {};
}

}  // namespace

Expected<std::unique_ptr<RecoverySession>, StateFolderError> RecoverySession::open(const std::string& folder,
                                                                                    FileOps& ops)
{
    if (auto made = makePrivateFolder(folder); !made)
        return failure(made.error());
    auto systemError = [](int errorNumber) { return failure(StateFolderError{StateFolderError::Why::system, errorNumber}); };
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string id = newId();
        const std::string lock = pathOf(folder, id, LockSuffix);
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return systemError(errno);
        }
        if (::fchmod(fd, 0600) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(lock.c_str());
            return systemError(err);
        }
        return std::unique_ptr<RecoverySession>(new RecoverySession(folder, id, fd, ops));
    }
    return systemError(EEXIST);
}

RecoverySession::RecoverySession(std::string folder, std::string id, int lockFd, FileOps& ops)
    : m_folder(std::move(folder)), m_id(std::move(id)), m_path(pathOf(m_folder, m_id, RecoverySuffix)),
      m_lockFd(lockFd), m_ops(ops)
{
}

void RecoverySession::startWriterOnce()
{
    // The writing thread starts with the first thing to write: a copy in which nothing changes never has
    // one.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

RecoverySession::~RecoverySession()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_pending && !m_busy; });
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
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
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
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
    for (const Candidate& c : candidates) {
        if (c.id == m_id)
            continue;
        const int fd = takeLock(pathOf(m_folder, c.id, LockSuffix));
        if (fd < 0)
            continue;  // its copy is running
        if (!fs::exists(pathOf(m_folder, c.id, RecoverySuffix), ec)) {
            ::unlink(pathOf(m_folder, c.id, LockSuffix).c_str());  // it ended properly a moment ago
            ::close(fd);
            continue;
        }
        return std::make_unique<LeftBehind>(m_folder, c.id, fd);
    }
    // Lock files of copies that ended with nothing unsaved: nothing to offer, so they go.
    for (const std::string& id : lockFiles) {
        if (id == m_id || fs::exists(pathOf(m_folder, id, RecoverySuffix), ec))
            continue;
        if (const int fd = takeLock(pathOf(m_folder, id, LockSuffix)); fd >= 0) {
            ::unlink(pathOf(m_folder, id, LockSuffix).c_str());
            ::close(fd);
        }
    }
    return nullptr;
}

void RecoverySession::write(WorkingState state)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = Request{std::move(state)};
        startWriterOnce();
    }
    m_changed.notify_all();
}

void RecoverySession::remove()
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = Request{std::nullopt};
        startWriterOnce();
    }
    m_changed.notify_all();
}

bool RecoverySession::flush()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_pending && !m_busy; });
    return !m_lastWriteFailed;
}

void RecoverySession::close()
{
    {
        std::unique_lock lock(m_mutex);
        m_pending.reset();
        m_changed.wait(lock, [this] { return !m_busy; });
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    ::unlink(m_path.c_str());
    ::unlink(pathOf(m_folder, m_id, LockSuffix).c_str());
    if (m_lockFd >= 0)
        ::close(std::exchange(m_lockFd, -1));
}

void RecoverySession::setWriteReport(std::function<void(int)> report)
{
    std::lock_guard lock(m_reportMutex);
    m_report = std::move(report);
}

void RecoverySession::report(int errorNumber)
{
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
            m_busy = true;
        }
        int err = 0;
        if (request.state) {
            // Replaced whole, never written in place or through a link, and for the user alone.
            if (const auto bytes = encodeRecovery(*request.state); !bytes)
                err = EILSEQ;  // a field no file holds: the boxes never let one in
            else if (const auto written = writePrivateFileAtomically(m_path, *bytes, 0600, m_ops); !written)
                err = written.error().errorNumber != 0 ? written.error().errorNumber : EIO;
            if ((err != 0) != m_writingFails) {
                m_writingFails = err != 0;
                report(err);
            }
        } else if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
            err = errno;
        }
        const bool failed = err != 0;
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
            m_lastWriteFailed = failed;
        }
        m_changed.notify_all();
    }
}

}  // namespace harmona
