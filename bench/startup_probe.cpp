// Start-up measured from outside: each program is started, timed until its first window is mapped on
// the X server, and killed; its peak resident memory comes from the kernel. The program and its
// baseline run interleaved, and the medians are compared.
//
//   harmona_startup_probe <runs> <program> <baseline>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    double ms = 0;
    double peakMiB = 0;
};

class Probe {
public:
    Probe()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            std::fprintf(stderr, "harmona_startup_probe: no X display\n");
            std::exit(2);
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;  // top-level windows being mapped
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~Probe() { xcb_disconnect(m_connection); }

    Run run(const char* program)
    {
        drain();
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        Run result;
        bool mapped = false;
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!mapped && poll(&fd, 1, 20000) > 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                    !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect && !mapped) {
                    result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                    mapped = true;
                }
                free(event);
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!mapped) {
            std::fprintf(stderr, "harmona_startup_probe: %s mapped no window\n", program);
            std::exit(1);
        }
        result.peakMiB = usage.ru_maxrss / 1024.0;
        return result;
    }

private:
    void drain()
    {
        xcb_flush(m_connection);
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            free(event);
    }
    xcb_connection_t* m_connection;
};

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <runs> <program> <baseline>\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    Probe probe;
    probe.run(argv[2]);  // the first start of each warms the caches of the disk and the fonts
    probe.run(argv[3]);
    std::vector<double> programMs, baselineMs, programMiB, baselineMiB;
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool program = (i + k) % 2 == 0;  // the order alternates from run to run
            const Run r = probe.run(program ? argv[2] : argv[3]);
            (program ? programMs : baselineMs).push_back(r.ms);
            (program ? programMiB : baselineMiB).push_back(r.peakMiB);
        }
    }
    const double startup = median(programMs) / median(baselineMs);
    const double memory = median(programMiB) / median(baselineMiB);
    std::printf("(start-up medians over %d interleaved runs: program %.1f ms, bare window %.1f ms; peak memory "
                "%.1f MiB against %.1f MiB)\n",
                runs, median(programMs), median(baselineMs), median(programMiB), median(baselineMiB));
    std::printf("startup ratio %.2f (target <= 1.20)%s\n", startup, startup <= 1.20 ? "" : "  NOT MET");
    std::printf("memory ratio %.2f (target <= 1.10)%s\n", memory, memory <= 1.10 ? "" : "  NOT MET");
    return 0;
}
