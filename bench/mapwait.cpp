// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// mapwait: times a program from launch to its window on an X display, then reads its memory.
//
//   mapwait [-t timeout_ms] [-s settle_ms] [-q quiet_ms] CAPTION COMMAND [ARGUMENT...]
//
// Watches the root window for maps (SubstructureNotifyMask), takes a monotonic timestamp,
// starts COMMAND, and waits for a top-level window whose _NET_WM_NAME (UTF-8) or WM_NAME is
// CAPTION to be mapped. Without a window manager the program's own window is a child of the root
// and its MapNotify is the moment it appears; with a reparenting one the frame is mapped and the
// caption is looked for among the frame's descendants. After the map it samples the CPU time of
// the program's main thread until that thread has been idle for quiet_ms (100), which is when
// work the program does after showing its window (loading files) is over; it then waits
// settle_ms (500) and reads VmRSS from /proc/PID/status. The program is then ended with SIGTERM
// (SIGKILL after 2 s) and reaped.
//
// Output on stdout, one "key value" pair a line:
//   mapped_ms, ready_ms (launch to the end of the work after the map, -1 if it never went idle
//   within the timeout), cpu_mapped_ms and cpu_settled_ms (CPU time of all the program's threads
//   at the map and at the end of the settle time), rss_mb (VmRSS in MiB), window_manager (none, or
//   the running one's name).
// The program's own stdout goes to mapwait's stderr. Exit status: 0 done, 1 the window did not
// appear within the timeout (10 s), 2 usage, 3 the program ended before its window appeared,
// 4 no display or no process.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC on Linux
using namespace std::chrono_literals;

struct Options
{
    std::chrono::milliseconds timeout = 10000ms;
    std::chrono::milliseconds settle = 500ms;
    std::chrono::milliseconds quiet = 100ms;
    std::string caption;
    char **command = nullptr;
};

int usage()
{
    std::fprintf(stderr, "usage: mapwait [-t timeout_ms] [-s settle_ms] [-q quiet_ms] CAPTION "
                         "COMMAND [ARGUMENT...]\n");
    return 2;
}

std::optional<Options> parseArguments(int argc, char *argv[])
{
    Options options;
    int opt;
    while ((opt = getopt(argc, argv, "+t:s:q:")) != -1) {
        char *end = nullptr;
        const long value = std::strtol(optarg, &end, 10);
        if (*optarg == '\0' || *end != '\0' || value < 0 || value > 3600000)
            return std::nullopt;
        const std::chrono::milliseconds ms(value);
        switch (opt) {
        case 't':
            options.timeout = ms;
            break;
        case 's':
            options.settle = ms;
            break;
        case 'q':
            options.quiet = ms;
            break;
        default:
            return std::nullopt;
        }
    }
    if (argc - optind < 2)
        return std::nullopt;
    options.caption = argv[optind];
    options.command = argv + optind + 1;
    return options;
}

// Windows come and go while they are inspected; a request on a vanished one must not end us.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

std::optional<std::string> windowProperty(Display *display, Window window, Atom property,
                                          Atom *typeOut = nullptr)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) != Success ||
        type == None || data == nullptr) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    std::string value;
    if (format == 8)
        value.assign(reinterpret_cast<const char *>(data), count);
    XFree(data);
    if (typeOut)
        *typeOut = type;
    return value;
}

std::string latin1ToUtf8(const std::string &text)
{
    std::string utf8;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

struct Atoms
{
    Atom netWmName;
    Atom utf8String;
    Atom supportingWmCheck;
};

bool hasCaption(Display *display, const Atoms &atoms, Window window, const std::string &caption)
{
    if (const auto name = windowProperty(display, window, atoms.netWmName))
        return *name == caption;
    Atom type = None;
    const auto name = windowProperty(display, window, XA_WM_NAME, &type);
    if (!name)
        return false;
    return (type == XA_STRING ? latin1ToUtf8(*name) : *name) == caption;
}

// A reparenting window manager maps its frame, with the program's window inside it.
bool holdsCaption(Display *display, const Atoms &atoms, Window window, const std::string &caption,
                  int depth)
{
    if (hasCaption(display, atoms, window, caption))
        return true;
    if (depth == 0)
        return false;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = holdsCaption(display, atoms, children[i], caption, depth - 1);
    if (children)
        XFree(children);
    return found;
}

std::string windowManagerName(Display *display, const Atoms &atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    const Window root = DefaultRootWindow(display);
    if (XGetWindowProperty(display, root, atoms.supportingWmCheck, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &remaining, &data) != Success ||
        data == nullptr || count == 0) {
        if (data)
            XFree(data);
        return "none";
    }
    const Window check = *reinterpret_cast<const Window *>(data);
    XFree(data);
    const auto name = windowProperty(display, check, atoms.netWmName);
    return name && !name->empty() ? *name : "unnamed";
}

double millisecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// CPU time of the main thread in nanoseconds (first field of schedstat).
std::optional<unsigned long long> mainThreadCpu(pid_t pid)
{
    const std::string path =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    std::ifstream file(path);
    unsigned long long nanoseconds = 0;
    if (!(file >> nanoseconds))
        return std::nullopt;
    return nanoseconds;
}

// CPU time of all the program's threads so far, in milliseconds: unlike the wall-clock time it
// barely depends on what else the machine is doing.
double processCpuMilliseconds(pid_t pid)
{
    std::error_code error;
    unsigned long long nanoseconds = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream file(task.path() / "schedstat");
        unsigned long long taskNanoseconds = 0;
        if (file >> taskNanoseconds)
            nanoseconds += taskNanoseconds;
    }
    return static_cast<double>(nanoseconds) / 1e6;
}

std::optional<double> residentMiB(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0; // given in kB
    }
    return std::nullopt;
}

// Waits until the main thread has used less than 1 ms of CPU over `quiet`, and gives the start
// of that quiet stretch; sampling every 2 ms keeps the watcher itself out of the way.
std::optional<Clock::time_point> waitUntilIdle(pid_t pid, std::chrono::milliseconds quiet,
                                               Clock::time_point deadline)
{
    struct Sample
    {
        Clock::time_point time;
        unsigned long long cpu;
    };
    std::deque<Sample> window;
    while (Clock::now() < deadline) {
        const auto cpu = mainThreadCpu(pid);
        if (!cpu)
            return std::nullopt;
        const Sample now{Clock::now(), *cpu};
        window.push_back(now);
        while (window.size() > 1 && now.time - window[1].time >= quiet)
            window.pop_front();
        if (now.time - window.front().time >= quiet && now.cpu - window.front().cpu < 1000000)
            return window.front().time;
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

void endChild(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + 2s;
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(5ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options)
        return usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwait: cannot open display %s\n", XDisplayName(nullptr));
        return 4;
    }
    XSetErrorHandler(ignoreXError);
    // The program must not inherit our connection to the display.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const Atoms atoms{XInternAtom(display, "_NET_WM_NAME", False),
                      XInternAtom(display, "UTF8_STRING", False),
                      XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)};
    const std::string windowManager = windowManagerName(display, atoms);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    std::fflush(nullptr);
    const Clock::time_point launch = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("mapwait: fork");
        return 4;
    }
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options->command[0], options->command);
        std::fprintf(stderr, "mapwait: cannot run %s: %s\n", options->command[0],
                     std::strerror(errno));
        _exit(127);
    }

    const Clock::time_point deadline = launch + options->timeout;
    std::optional<Clock::time_point> mapped;
    double cpuAtMap = 0;
    while (!mapped) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify &&
                holdsCaption(display, atoms, event.xmap.window, options->caption, 2)) {
                mapped = Clock::now();
                cpuAtMap = processCpuMilliseconds(pid);
            }
        }
        if (mapped)
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "mapwait: %s ended (status %d) before its window appeared\n",
                         options->command[0], WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            XCloseDisplay(display);
            return 3;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) {
            std::fprintf(stderr, "mapwait: no window \"%s\" within %lld ms\n",
                         options->caption.c_str(),
                         static_cast<long long>(options->timeout.count()));
            endChild(pid);
            XCloseDisplay(display);
            return 1;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(std::min(left, 20ms).count()));
    }

    const std::optional<Clock::time_point> ready = waitUntilIdle(pid, options->quiet, deadline);
    std::this_thread::sleep_until(std::max(*mapped, ready.value_or(*mapped)) + options->settle);
    const double cpuSettled = processCpuMilliseconds(pid);
    const std::optional<double> resident = residentMiB(pid);
    endChild(pid);
    XCloseDisplay(display);

    std::printf("mapped_ms %.1f\n", millisecondsSince(launch, *mapped));
    std::printf("ready_ms %.1f\n", ready ? millisecondsSince(launch, *ready) : -1.0);
    std::printf("cpu_mapped_ms %.1f\n", cpuAtMap);
    std::printf("cpu_settled_ms %.1f\n", cpuSettled);
    std::printf("rss_mb %.1f\n", resident.value_or(-1.0));
    std::printf("window_manager %s\n", windowManager.c_str());
    return resident ? 0 : 4;
}
