#pragma once
// The recovery files of every running copy of the program, in one folder (the user's state folder).
// Each copy holds a lock file of its own, <id>.lock, for as long as it runs, and keeps its working state
// in <id>.recovery while anything is unsaved. The kernel lets go of a lock when its holder ends, however
// it ends: a recovery file whose lock nobody holds was left by a copy that was killed, crashed or lost
// its session, and is offered to the next copy that starts. Locks hold across processes in other
// sandboxes too, so a process number decides nothing.
#include "core/Expected.h"
#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"
#include "core/recovery/Recovery.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace harmona {

// A recovery file that a copy no longer running left behind, taken by this copy (its lock is held, so
// no other copy offers it too).
class LeftBehind {
public:
    LeftBehind(std::string folder, std::string id, FileLock lock);
    ~LeftBehind();  // lets go of it: the next start offers it again
    LeftBehind(const LeftBehind&) = delete;
    LeftBehind& operator=(const LeftBehind&) = delete;

    const std::string& path() const { return m_path; }
    Expected<WorkingState, RecoveryError> load() const { return loadRecovery(m_path); }

    // Sets the file aside under a name that no start offers again, `why` in it ("declined", "damaged"):
    // renamed, not deleted, so it can be put back by hand. The new path, or the error number.
    Expected<std::string, int> setAside(const std::string& why);
    // Its work is restored and written anew: the file and its lock go.
    void discard();

private:
    std::string m_folder, m_id, m_path;
    FileLock m_lock;
};

// Why there is no place to keep a recovery file.
struct StateFolderError {
    enum class Why {
        system,   // the folder could not be made, opened or made private: `errorNumber`
        notOwn,   // the folder (or the one a link there leads to) belongs to another user
    };
    Why why = Why::system;
    int errorNumber = 0;
};

class RecoverySession {
public:
    // Takes a place of its own in `folder`, which is made when it is missing, for the user alone: what is
    // typed is kept there, so a folder that others may enter is made private first, and one that is not
    // the user's own is not used. The session, or why there is no place to keep a recovery file. The
    // recovery file is written through `ops`.
    static Expected<std::unique_ptr<RecoverySession>, StateFolderError> open(const std::string& folder,
                                                                             FileOps& ops = systemFileOps());
    ~RecoverySession();  // writes what was asked last, then lets go of its lock: its file stays for the next start
    RecoverySession(const RecoverySession&) = delete;
    RecoverySession& operator=(const RecoverySession&) = delete;

    const std::string& folder() const { return m_folder; }
    const std::string& recoveryPath() const { return m_path; }

    // The next recovery file left behind by a copy that no longer runs, taken; nullopt when there is none.
    std::unique_ptr<LeftBehind> takeLeftBehind();

    // Writes the state as this copy's recovery file, atomically, on a thread of its own: the caller does
    // not wait for the disk. A later request replaces one not yet begun.
    void write(WorkingState state);
    // Nothing is unsaved: the recovery file goes (on the same thread, after what was asked before).
    void remove();
    // Waits until what was asked is done; false when the last write failed.
    bool flush();
    // Told, on the writing thread, each time the recovery file stops being written (the error number of
    // the write that failed) and each time it is written again after that (0): once each way, however
    // many writes fail in between. Replacing or clearing it waits for a call under way to end, so that
    // whatever it calls may go once it is cleared.
    void setWriteReport(std::function<void(int errorNumber)> report);
    // A proper end: nothing pending is written, the recovery file and the lock file go.
    void close();

private:
    RecoverySession(std::string folder, std::string id, FileLock lock, FileOps& ops);
    void run();
    void startWriterOnce();
    void report(int errorNumber);

    std::string m_folder, m_id, m_path;
    FileLock m_lock;
    FileOps& m_ops;

    struct Request {
        std::optional<WorkingState> state;  // nullopt: remove the file
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Request> m_pending;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_lastWriteFailed = false;
    bool m_writingFails = false;  // since the last write that failed, none has worked (the writing thread's)
    std::mutex m_reportMutex;
    std::function<void(int)> m_report;
    std::thread m_thread;
};

}  // namespace harmona
