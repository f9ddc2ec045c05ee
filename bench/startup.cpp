// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// Measures Pobbin from outside, as a person meets it: from the moment the process is started until
// its main window is on the screen and painted, side by side with the programs it is held against
// (the plain window, the empty one), started in turn. Then, in Pobbin, the presses that bring up
// the letter: the first, which makes the letter window, and a later one, which shows it again.
//
//   startup ROUNDS POBBIN [BASELINE...]      (inside tests/e2e/desktop openbox)
//
// Prints the median of each figure and the ratio of each program to the one after it.
//
// The X server tells when a window is painted: a Damage object on each new top-level window
// reports the first drawing into it. Qt gives its windows no background, so the first drawing
// is the program's own first frame.

#include "designed_geometry.h"
#include "expected_replies.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr xcb_point_t centre(const DesignedRect &control)
{
    return {static_cast<int16_t>(control.left + control.width / 2),
            static_cast<int16_t>(control.top + control.height / 2)};
}

constexpr DesignedRect mainButton = designed("Form1.Command1");

// Clicked in the middle, away from where the button and the field overlap.
constexpr xcb_point_t pobbinButton = centre(mainButton);
constexpr xcb_point_t letterOk = centre(designed("Form2.Command1"));
// The field shows from where the button ends: a press has been answered once this part is
// repainted.
constexpr int fieldLeft = mainButton.left + mainButton.width;

constexpr auto patience = std::chrono::seconds(10);
// Repaints that follow a frame (the window manager's focus, the caret) are over by then.
constexpr auto settleTime = std::chrono::milliseconds(150);

template<typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T> Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

struct Drawn
{
    xcb_window_t window;
    xcb_rectangle_t area;
    Clock::time_point at;
};

// One connection to the X server that sees every new top-level window and every drawing into it.
class Screen
{
public:
    Screen()
        : c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c))
            throw std::runtime_error("cannot connect to the X server: is DISPLAY set?");
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
        if (!damage || !damage->present)
            throw std::runtime_error("the X server has no Damage extension");
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        reply(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        const xcb_query_extension_reply_t *test = xcb_get_extension_data(c, &xcb_test_id);
        if (!test || !test->present)
            throw std::runtime_error("the X server has no XTEST extension");

        const char name[] = "_NET_WM_PID";
        pidAtom
            = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr))
                  ->atom;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }
    ~Screen() { xcb_disconnect(c); }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // Waits for the next drawing into a window of process pid, other than the one excluded.
    Drawn nextDrawing(pid_t pid, xcb_window_t excluded = XCB_NONE)
    {
        return waitFor(pid, [&](const xcb_generic_event_t *event, Drawn &drawn) {
            return isDrawing(event, pid, drawn) && drawn.window != excluded;
        });
    }

    // Waits for the next drawing into the given window that covers part of x >= left.
    Drawn nextDrawingRightOf(pid_t pid, xcb_window_t window, int left)
    {
        return waitFor(pid, [&](const xcb_generic_event_t *event, Drawn &drawn) {
            return isDrawing(event, pid, drawn) && drawn.window == window
                && drawn.area.x + drawn.area.width > left;
        });
    }

    void waitUnmapped(pid_t pid, xcb_window_t window)
    {
        waitFor(pid, [&](const xcb_generic_event_t *event, Drawn &) {
            return (event->response_type & 0x7f) == XCB_UNMAP_NOTIFY
                && reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == window;
        });
    }

    // Lets whatever the program still draws after a frame pass, so that it is not taken for
    // the answer to the next press.
    void settle()
    {
        auto quietUntil = Clock::now() + settleTime;
        while (auto event = nextEvent(quietUntil)) {
            handleCreation(event.get());
            if ((event->response_type & 0x7f) == damageEvent)
                quietUntil = Clock::now() + settleTime;
        }
    }

    void watchUnmapping(xcb_window_t window)
    {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    // Clicks the first mouse button at a point of a window, through the server's input path.
    Clock::time_point click(xcb_window_t window, xcb_point_t at)
    {
        auto where = reply(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window, root, at.x, at.y), nullptr));
        if (!where)
            throw std::runtime_error("the window to click has gone");
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, where->dst_x,
                            where->dst_y, 0);
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
        return Clock::now();
    }

    void forgetWindows() { owners.clear(); }

private:
    using Event = Reply<xcb_generic_event_t>;

    Event nextEvent(Clock::time_point deadline)
    {
        for (;;) {
            if (Event event = reply(xcb_poll_for_event(c)))
                return event;
            if (xcb_connection_has_error(c))
                throw std::runtime_error("lost the X server");
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return reply<xcb_generic_event_t>(nullptr);
            pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()));
        }
    }

    template<typename Match> Drawn waitFor(pid_t pid, Match match)
    {
        const auto deadline = Clock::now() + patience;
        Drawn drawn {};
        while (auto event = nextEvent(deadline)) {
            handleCreation(event.get());
            if (match(event.get(), drawn))
                return drawn;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            throw std::runtime_error("the program ended before it was seen");
        throw std::runtime_error("the program did not show what was waited for");
    }

    // Every window made at the top level may be one of the program's: watch what is drawn into
    // it from the start. Whose it is is asked once something is drawn.
    void handleCreation(const xcb_generic_event_t *event)
    {
        if ((event->response_type & 0x7f) != XCB_CREATE_NOTIFY)
            return;
        const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
        if (created->parent != root)
            return;
        xcb_damage_create(c, xcb_generate_id(c), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(c);
    }

    bool isDrawing(const xcb_generic_event_t *event, pid_t pid, Drawn &drawn)
    {
        if ((event->response_type & 0x7f) != damageEvent)
            return false;
        const auto *damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
        drawn = {damage->drawable, damage->area, Clock::now()};
        return owner(damage->drawable) == pid;
    }

    pid_t owner(xcb_window_t window)
    {
        auto known = owners.find(window);
        if (known != owners.end())
            return known->second;
        pid_t pid = 0;
        auto property = reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (property && xcb_get_property_value_length(property.get()) == 4)
            pid = static_cast<pid_t>(
                *static_cast<uint32_t *>(xcb_get_property_value(property.get())));
        // A window that has no owner yet may still get one; only a known owner is kept.
        if (pid)
            owners[window] = pid;
        return pid;
    }

    xcb_connection_t *c;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t pidAtom = XCB_NONE;
    uint8_t damageEvent = 0;
    std::map<xcb_window_t, pid_t> owners;
};

struct Cost
{
    double cpuMs;
    double peakMiB;
};

class Process
{
public:
    explicit Process(const std::string &program)
        : started(Clock::now())
    {
        char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start " + program);
    }
    ~Process()
    {
        if (pid)
            end();
    }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // Stops the process where it is and ends it, and tells what it used until then. The peak
    // is read from the process itself: the rusage figure would also hold the peak of the
    // process it was spawned from.
    Cost end()
    {
        kill(pid, SIGSTOP);
        double peakKiB = 0;
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string key; status >> key;) {
            if (key == "VmHWM:") {
                status >> peakKiB;
                break;
            }
        }
        kill(pid, SIGKILL);
        int wstatus = 0;
        rusage usage {};
        wait4(pid, &wstatus, 0, &usage);
        pid = 0;
        const auto ms = [](const timeval &t) {
            return Ms(std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec))
                .count();
        };
        return {ms(usage.ru_utime) + ms(usage.ru_stime), peakKiB / 1024};
    }

    pid_t pid = 0;
    const Clock::time_point started;
};

struct Samples
{
    std::vector<double> wall, cpu, peak;
};

struct LetterSamples
{
    std::vector<double> reply, first, later, peak;
};

void measureStartup(Screen &screen, const std::string &program, Samples &samples)
{
    Process process(program);
    const Drawn frame = screen.nextDrawing(process.pid);
    const Cost cost = process.end();
    samples.wall.push_back(Ms(frame.at - process.started).count());
    samples.cpu.push_back(cost.cpuMs);
    samples.peak.push_back(cost.peakMiB);
    screen.forgetWindows();
}

void measureLetter(Screen &screen, const std::string &pobbin, std::size_t replies,
                   LetterSamples &samples)
{
    Process process(pobbin);
    const xcb_window_t main = screen.nextDrawing(process.pid).window;
    screen.settle();
    for (std::size_t press = 1; press <= replies; ++press) {
        const auto clicked = screen.click(main, pobbinButton);
        samples.reply.push_back(
            Ms(screen.nextDrawingRightOf(process.pid, main, fieldLeft).at - clicked).count());
        screen.settle();
    }

    auto clicked = screen.click(main, pobbinButton);
    const Drawn letter = screen.nextDrawing(process.pid, main);
    samples.first.push_back(Ms(letter.at - clicked).count());
    screen.watchUnmapping(letter.window);
    screen.settle();

    screen.click(letter.window, letterOk);
    screen.waitUnmapped(process.pid, letter.window);
    screen.settle();

    clicked = screen.click(main, pobbinButton);
    samples.later.push_back(Ms(screen.nextDrawing(process.pid, main).at - clicked).count());
    screen.settle();
    samples.peak.push_back(process.end().peakMiB);
    screen.forgetWindows();
}

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

// The median, and the middle half of the runs around it.
void printFigure(const std::vector<double> &values)
{
    std::printf(" %8.2f (%6.2f-%6.2f)", median(values), quantile(values, 0.25),
                quantile(values, 0.75));
}

void printRow(const std::string &name, const Samples &samples)
{
    std::printf("%-16s", name.c_str());
    printFigure(samples.wall);
    printFigure(samples.cpu);
    printFigure(samples.peak);
    std::printf("\n");
}

void printRatio(const std::string &name, const Samples &samples, const std::string &baseName,
                const Samples &base)
{
    const auto ratio = [&](const std::vector<double> Samples::*figure) {
        return median(samples.*figure) / median(base.*figure);
    };
    std::printf("%s / %s:  wall %.3f   CPU %.3f   peak RSS %+.2f MiB\n", name.c_str(),
                baseName.c_str(), ratio(&Samples::wall), ratio(&Samples::cpu),
                median(samples.peak) - median(base.peak));
}

} // namespace

int main(int argc, char *argv[])
try {
    // Every figure is taken over the rounds: with none there would be nothing to take it from.
    const std::string_view given = argc > 1 ? argv[1] : "";
    int rounds = 0;
    const auto read = std::from_chars(given.data(), given.data() + given.size(), rounds);
    if (argc < 3 || read.ec != std::errc() || read.ptr != given.data() + given.size()
        || rounds < 1) {
        std::fprintf(stderr, "usage: %s ROUNDS POBBIN [BASELINE...]\n", argv[0]);
        if (argc >= 3)
            std::fprintf(stderr, "ROUNDS is a whole number from 1 up, not \"%s\"\n", argv[1]);
        return 2;
    }
    const std::size_t replies = expectedReplies().size();
    const std::vector<std::string> programs(argv + 2, argv + argc);
    std::vector<std::string> names;
    names.reserve(programs.size());
    for (const std::string &program : programs)
        names.push_back(program.substr(program.rfind('/') + 1));

    Screen screen;
    std::vector<Samples> startup(programs.size());
    LetterSamples letter;
    // A first round that is not counted fills the caches every later start finds full.
    for (int round = -1; round < rounds; ++round) {
        std::vector<Samples> discarded(programs.size());
        // The order turns every round, so that no program always follows the same one.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::size_t p = round % 2 ? programs.size() - 1 - i : i;
            measureStartup(screen, programs[p], round < 0 ? discarded[p] : startup[p]);
        }
        LetterSamples discardedLetter;
        measureLetter(screen, programs[0], replies, round < 0 ? discardedLetter : letter);
        std::fprintf(stderr, "\rround %d of %d", round + 1, rounds);
    }
    std::fprintf(stderr, "\n");

    std::printf("Start-up until the main window is painted, %d runs each, alternating.\n", rounds);
    std::printf("Median (middle half of the runs)\n\n");
    std::printf("%-16s %25s %25s %25s\n", "", "wall ms", "CPU ms", "peak RSS MiB");
    for (std::size_t p = 0; p < programs.size(); ++p)
        printRow(names[p], startup[p]);
    std::printf("\n");
    for (std::size_t p = 0; p + 1 < programs.size(); ++p)
        printRatio(names[p], startup[p], names[p + 1], startup[p + 1]);

    std::printf("\n%s's presses, from the click until the window is repainted (ms):\n",
                names[0].c_str());
    const std::string replyPresses = "a reply (presses 1 to " + std::to_string(replies) + ")";
    std::printf("%-38s", replyPresses.c_str());
    printFigure(letter.reply);
    std::printf("\n%-38s", "first letter press (makes the letter)");
    printFigure(letter.first);
    std::printf("\n%-38s", "later letter press (shows it again)");
    printFigure(letter.later);
    std::printf("\n%-38s", "peak RSS with the letter up (MiB)");
    printFigure(letter.peak);
    std::printf("\n");
    return 0;
} catch (const std::exception &error) {
    std::fprintf(stderr, "startup: %s\n", error.what());
    return 1;
}
