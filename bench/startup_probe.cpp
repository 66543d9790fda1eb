// Starts a program and prints the milliseconds from its start to the mapping of its first
// top-level window and to the first paint into it, then ends the program:
//
//     startup_probe PROGRAM [ARGUMENTS...]      ->  "MAP_MS PAINT_MS"  (status 1: none in 20 s)
//
// The probe listens to the root window before the program starts, so that neither its own start
// nor a polling interval is counted. The program's windows are known as they are created, and a
// damage report on each tells when the program first draws into one: what the user first sees.
// Windows of the window manager (its frames, which it draws itself) are told apart by their ids.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto timeout = std::chrono::seconds(20);

struct Display {
    xcb_connection_t* connection;
    xcb_window_t root;
    uint8_t damageEvents;
    uint32_t idMask;
    uint32_t managerIds; // the id base of the window manager's windows (0 without a manager)
};

template <typename Reply> Reply* check(Reply* reply) {
    if (!reply) {
        std::fprintf(stderr, "startup_probe: the display refused a request\n");
        std::exit(2);
    }
    return reply;
}

uint32_t managerIdBase(xcb_connection_t* connection, xcb_window_t root, uint32_t idMask) {
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = check(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr));
    xcb_get_property_reply_t* property = check(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    uint32_t base = 0;
    if (xcb_get_property_value_length(property) == 4)
        base = *static_cast<uint32_t*>(xcb_get_property_value(property)) & ~idMask;
    std::free(property);
    std::free(atom);
    return base;
}

Display openDisplay() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        std::exit(2);
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "startup_probe: the display has no DAMAGE extension\n");
        std::exit(2);
    }
    std::free(check(
        xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr)));
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)));
    return {connection, root, damage->first_event, setup->resource_id_mask,
            managerIdBase(connection, root, setup->resource_id_mask)};
}

struct Times {
    std::optional<Clock::time_point> map;
    std::optional<Clock::time_point> paint;
};

// Handles one event; windows that are no menu or tooltip count.
void handle(const Display& display, const xcb_generic_event_t* event, Times& times) {
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        const bool manager =
            display.managerIds != 0 && (created->window & ~display.idMask) == display.managerIds;
        if (created->parent == display.root && !created->override_redirect && !manager)
            xcb_damage_create(display.connection, xcb_generate_id(display.connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(display.connection);
    } else if (type == XCB_MAP_NOTIFY) {
        if (!reinterpret_cast<const xcb_map_notify_event_t*>(event)->override_redirect && !times.map)
            times.map = Clock::now();
    } else if (type == display.damageEvents + XCB_DAMAGE_NOTIFY) {
        if (!times.paint)
            times.paint = Clock::now();
    }
}

// Waits for the first paint; false when the program ends first (it is then reaped, `ended`) or
// the deadline passes.
bool waitForPaint(const Display& display, pid_t child, Clock::time_point deadline, Times& times,
                  bool& ended) {
    pollfd socket{xcb_get_file_descriptor(display.connection), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
            handle(display, event, times);
            std::free(event);
        }
        if (times.map && times.paint)
            return true;
        ended = waitpid(child, nullptr, WNOHANG) == child;
        if (ended || xcb_connection_has_error(display.connection))
            return false;
        poll(&socket, 1, 10);
    }
    return false;
}

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const Display display = openDisplay();
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::perror("startup_probe");
        return 2;
    }
    Times times;
    bool ended = false;
    const bool painted = waitForPaint(display, child, start + timeout, times, ended);
    if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(display.connection);
    if (!painted) {
        std::fprintf(stderr, "startup_probe: %s showed no window\n", argv[1]);
        return 1;
    }
    std::printf("%.2f %.2f\n", milliseconds(*times.map - start), milliseconds(*times.paint - start));
    return 0;
}
