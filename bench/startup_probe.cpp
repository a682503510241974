// Start-up measured from outside, as a user sees it: each program is started and timed until its first
// window is mapped on the X server and until the first frame is painted into it (the first damage to the
// screen after the map), then killed there; its peak resident memory up to that frame comes from the
// kernel. The programs run interleaved, in an order that turns from run to run, and each figure's
// median, minimum and maximum are printed.
//
//   harmona_startup_probe <runs> <program> <baseline> [<other baseline>...]
//
// The first baseline is the target's; the others are printed for comparison only.
#include <xcb/damage.h>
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
    double mappedMs = 0;
    double paintedMs = 0;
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
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present) {
            std::fprintf(stderr, "harmona_startup_probe: the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;  // top-level windows being mapped
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        // Every drawing on the screen: a window drawn into is part of the root's contents.
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), screen->root,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_connection);
    }
    ~Probe() { xcb_disconnect(m_connection); }

    Run run(const char* program)
    {
        settle();
        const auto t0 = std::chrono::steady_clock::now();
        auto since = [&t0] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        Run result;
        bool mapped = false, painted = false;
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!painted && poll(&fd, 1, 20000) > 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const int type = event->response_type & 0x7F;
                if (type == XCB_MAP_NOTIFY && !mapped &&
                    !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect) {
                    result.mappedMs = since();
                    mapped = true;
                } else if (type == m_damageEvent && mapped && !painted) {
                    result.paintedMs = since();
                    painted = true;
                }
                free(event);
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!painted) {
            std::fprintf(stderr, "harmona_startup_probe: %s %s\n", program, mapped ? "painted nothing" : "mapped no window");
            std::exit(1);
        }
        result.peakMiB = usage.ru_maxrss / 1024.0;
        return result;
    }

private:
    // Lets the server finish what the last program's end left (the screen under its window repainted),
    // then forgets those events.
    void settle()
    {
        for (int i = 0; i < 2; ++i) {
            free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
            usleep(30000);
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            free(event);
    }
    xcb_connection_t* m_connection;
    int m_damageEvent = 0;
};

struct Figures {
    std::vector<double> mapped, painted, peak;
};

struct Summary {
    double median, min, max;
};

Summary summaryOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void printFigure(const char* what, const char* unit, const Summary& program, const Summary& baseline, double target)
{
    const double ratio = program.median / baseline.median;
    std::printf("%s: program %.1f %s (%.1f to %.1f), lean window %.1f %s (%.1f to %.1f); ratio %.2f", what,
                program.median, unit, program.min, program.max, baseline.median, unit, baseline.min, baseline.max, ratio);
    if (target > 0)
        std::printf(" (target <= %.2f)%s\n", target, ratio <= target ? "" : "  NOT MET");
    else
        std::printf(" (for comparison)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <runs> <program> <baseline> [<other baseline>...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::vector<const char*> programs(argv + 2, argv + argc);
    Probe probe;
    for (const char* program : programs)
        probe.run(program);  // the first start of each warms the caches of the disk and the fonts
    std::vector<Figures> figures(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t which = (size_t(i) + k) % programs.size();  // the order turns from run to run
            const Run r = probe.run(programs[which]);
            figures[which].mapped.push_back(r.mappedMs);
            figures[which].painted.push_back(r.paintedMs);
            figures[which].peak.push_back(r.peakMiB);
        }
    }
    std::printf("(start-up over %d interleaved runs: median, then the least and the most)\n", runs);
    const Figures& program = figures[0];
    const Figures& lean = figures[1];
    printFigure("start-up to the first painted frame", "ms", summaryOf(program.painted), summaryOf(lean.painted), 1.25);
    printFigure("peak memory at the first painted frame", "MiB", summaryOf(program.peak), summaryOf(lean.peak), 1.10);
    printFigure("start-up to the mapped window", "ms", summaryOf(program.mapped), summaryOf(lean.mapped), 0);
    for (size_t k = 2; k < programs.size(); ++k) {
        const Summary painted = summaryOf(figures[k].painted), peak = summaryOf(figures[k].peak);
        std::printf("(for comparison, %s: first frame %.1f ms (%.1f to %.1f), peak %.1f MiB; the program against "
                    "it: start-up ratio %.2f, memory ratio %.2f)\n",
                    programs[k], painted.median, painted.min, painted.max, peak.median,
                    summaryOf(program.painted).median / painted.median, summaryOf(program.peak).median / peak.median);
    }
    return 0;
}
