// The program's own start, ended as soon as its main window has painted its first frame: for a profiler
// (callgrind, perf, heaptrack) to see the whole start and nothing after it.
//
//   harmona_startup_profile [--lean] [--memory] [--made]
//
// --lean starts the lean window of the start-up baseline instead of the program; --memory prints, at the
// first frame, the resident memory of each mapping (the libraries, fonts and files touched, the heap);
// --made prints what the start has made by then: windows, objects, threads and the files it holds open.
#include "app/Startup.h"
#include "bench/LeanWindow.h"
#include "forms/main/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Resident kilobytes by mapping, from /proc/self/smaps.
void printResidentMemory()
{
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> resident;
    std::string line, mapping;
    long total = 0;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, mapping);
            if (mapping.empty())
                mapping = "[anonymous]";
        } else if (line.rfind("Rss:", 0) == 0) {
            const long kb = std::stol(line.substr(4));
            resident[mapping] += kb;
            total += kb;
        }
    }
    std::vector<std::pair<long, std::string>> rows;
    for (const auto& [name, kb] : resident)
        rows.emplace_back(kb, name);
    std::sort(rows.rbegin(), rows.rend());
    std::printf("%8ld kB resident at the first frame\n", total);
    for (const auto& [kb, name] : rows) {
        if (kb >= 64)
            std::printf("%8ld kB  %s\n", kb, name.c_str());
    }
}

// What the start has made by the first frame: every window (shown or not) with its objects, the threads
// and the files held open (the fonts and libraries are mappings, not open files).
void printWhatWasMade()
{
    int objects = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const int inside = int(window->findChildren<QObject*>().size());
        objects += 1 + inside;
        std::printf("window %s (%s): %d objects\n", window->metaObject()->className(),
                    window->isVisible() ? "shown" : "hidden", 1 + inside);
    }
    std::printf("%d objects in all\n", objects);
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)task;
        ++threads;
    }
    std::printf("%d threads\n", threads);
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        if (!ec && target.rfind('/', 0) == 0 && target.rfind("/dev/", 0) != 0 && target.rfind("/proc/", 0) != 0)
            std::printf("open file %s\n", target.c_str());
    }
}

class EndAtFirstFrame : public QObject {
public:
    EndAtFirstFrame(bool memory, bool made) : m_memory(memory), m_made(made) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_ending) {
            m_ending = true;
            // After this paint has reached the screen; exit(), for quit() would close the windows first.
            QTimer::singleShot(0, qApp, [this] {
                if (m_memory)
                    printResidentMemory();
                if (m_made)
                    printWhatWasMade();
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_memory;
    bool m_made;
    bool m_ending = false;
};

}  // namespace

int main(int argc, char** argv)
{
    bool lean = false, memory = false, made = false;
    for (int i = 1; i < argc; ++i) {
        lean = lean || std::strcmp(argv[i], "--lean") == 0;
        memory = memory || std::strcmp(argv[i], "--memory") == 0;
        made = made || std::strcmp(argv[i], "--made") == 0;
    }
    EndAtFirstFrame end(memory, made);
    if (lean) {
        QApplication app(argc, argv);
        return harmona::bench::runLeanWindow(app, [&end](QWidget& window) { window.installEventFilter(&end); });
    }
    harmona::preferX11OnWayland();
    QApplication app(argc, argv);
    harmona::setUpApplication(app);
    return harmona::runProgram(app, [&end](harmona::MainWindow& window) { window.installEventFilter(&end); });
}
