// Whether the X server and the window manager keep a mapped window out of sight: the server's visibility events
// tell when other windows cover it wholly, the window manager's _NET_WM_STATE_HIDDEN when it is minimised but still
// mapped, and _NET_WM_DESKTOP against the root window's _NET_CURRENT_DESKTOP when it is on another workspace.
// A window manager that unmaps such windows (most do) is seen through Qt's exposed state as well.
// Under a compositing manager the server reports no window covered: the stacking order the window manager
// publishes and the frames on the root tell it instead (StackingOrder), worked out again only when a frame moves,
// maps, unmaps or changes places in the stack, and while one is dragged at most once every 100 ms.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Compositor.h"
#include "platform/x11/Connection.h"
#include "platform/x11/StackingOrder.h"

namespace platform {

namespace {

// _NET_WM_DESKTOP of a window shown on every workspace.
constexpr uint32_t kAllDesktops = 0xFFFFFFFFU;

// The least time between two workings-out of the stack while windows move: a drag sends a frame's new place some
// sixty times a second, and the answer can wait this long.
constexpr int kStackPauseMs = 100;

// The 32-bit values of a window's property; empty when it has none or the request fails.
std::vector<uint32_t> property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type) {
    const x11::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + (length > 0 ? length : 0));
}

// The root window's substructure events (what its children, the frames, do), which the toolkit never asks for
// and the watches below do. Each goes to every watch and then no further: left to the toolkit, a frame's move
// (which names the root as the window it was asked on) sets off work of its own there, some thirty context
// switches for each step of a drag instead of two.
class RootChildEvents final : public QAbstractNativeEventFilter {
  public:
    using Listener = std::function<void(const xcb_generic_event_t*)>;

    static void Add(const void* key, xcb_window_t root, Listener listener) {
        RootChildEvents& events = instance();
        if (events.m_listeners.empty()) QCoreApplication::instance()->installNativeEventFilter(&events);
        events.m_listeners.push_back({key, root, std::move(listener)});
    }

    static void Remove(const void* key) {
        RootChildEvents& events = instance();
        std::erase_if(events.m_listeners, [key](const Entry& entry) { return entry.key == key; });
        if (events.m_listeners.empty() && QCoreApplication::instance()) {
            QCoreApplication::instance()->removeNativeEventFilter(&events);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t parent = XCB_WINDOW_NONE;
        xcb_window_t window = XCB_WINDOW_NONE;
        switch (event->response_type & 0x7F) {
            case XCB_CONFIGURE_NOTIFY:
            case XCB_MAP_NOTIFY:
            case XCB_UNMAP_NOTIFY:
            case XCB_CIRCULATE_NOTIFY:
            case XCB_REPARENT_NOTIFY:
            case XCB_DESTROY_NOTIFY: {
                // All six name the window asked on, then the window it tells of, right after the sequence number.
                const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
                parent = notify->event;
                window = notify->window;
                break;
            }
            default:
                return false;
        }
        // The root's own changes (a new screen size) are the toolkit's.
        if (parent == window) return false;
        bool ours = false;
        // A listener may go while it hears (its window closes): a copy is walked.
        const std::vector<Entry> listeners = m_listeners;
        for (const Entry& entry : listeners) {
            const auto still = [&entry](const Entry& e) { return e.key == entry.key; };
            if (entry.root != parent || std::none_of(m_listeners.begin(), m_listeners.end(), still)) continue;
            ours = true;
            entry.listener(event);
        }
        return ours;
    }

  private:
    struct Entry {
        const void* key;
        xcb_window_t root;
        Listener listener;
    };

    static RootChildEvents& instance() {
        static RootChildEvents events;
        return events;
    }

    std::vector<Entry> m_listeners;
};

class X11Concealment final : public Concealment, public QAbstractNativeEventFilter {
  public:
    X11Concealment(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root,
                   std::function<void(bool)> report)
        : m_connection(connection),
          m_window(window),
          m_root(root),
          m_report(std::move(report)),
          m_compositor(connection),
          m_stack(connection, window, root) {
        // All six names in one round trip.
        const std::array<QByteArray, 6> names{"_NET_WM_STATE",        "_NET_WM_STATE_HIDDEN",      "_NET_WM_DESKTOP",
                                              "_NET_CURRENT_DESKTOP", "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW"};
        std::array<xcb_intern_atom_cookie_t, 6> cookies{};
        for (size_t i = 0; i < names.size(); ++i) {
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(names[i].size()), names[i].constData());
        }
        std::array<xcb_atom_t, 6> atoms{};
        for (size_t i = 0; i < names.size(); ++i) {
            const x11::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
            atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        }
        m_state = atoms[0];
        m_hiddenState = atoms[1];
        m_desktop = atoms[2];
        m_currentDesktop = atoms[3];
        m_stacking = atoms[4];
        m_activeWindow = atoms[5];
        m_pause.setSingleShot(true);
        QObject::connect(&m_pause, &QTimer::timeout, [this] { workOutStack(); });

        // Qt does not ask for visibility events; the window's other events stay as Qt chose them. The root window's
        // property changes already come to the toolkit.
        const x11::Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        if (attributes && (attributes->your_event_mask & XCB_EVENT_MASK_VISIBILITY_CHANGE) == 0) {
            const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(connection);
        }
        readHidden();
        readDesktop();
        readCurrentDesktop();
        QCoreApplication::instance()->installNativeEventFilter(this);
        followCompositor();
        tell();
    }

    ~X11Concealment() override {
        RootChildEvents::Remove(this);
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    X11Concealment(const X11Concealment&) = delete;
    X11Concealment& operator=(const X11Concealment&) = delete;

    // One of the root's substructure events: what the root's children (the frames) do.
    void rootChildEvent(const xcb_generic_event_t* event) {
        switch (event->response_type & 0x7F) {
            case XCB_CONFIGURE_NOTIFY: {
                const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
                // Menus and tooltips stand outside the stack and cover nothing for long.
                if (configure->override_redirect) break;
                const int32_t border = 2 * configure->border_width;
                m_stack.FrameMoved(configure->window, {configure->x, configure->y,
                                                       configure->x + configure->width + border,
                                                       configure->y + configure->height + border});
                stackMoved();
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (map->override_redirect) break;
                m_stack.FrameMapped(map->window, true);
                stackMoved();
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                m_stack.FrameMapped(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window, false);
                stackMoved();
                break;
            }
            case XCB_CIRCULATE_NOTIFY:
            case XCB_REPARENT_NOTIFY:
            case XCB_DESTROY_NOTIFY:
                m_stack.Restacked();
                stackMoved();
                break;
            default:
                break;
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
            case XCB_VISIBILITY_NOTIFY: {
                const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
                if (visibility->window != m_window) break;
                m_coveredByServer = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
                tell();
                break;
            }
            case XCB_EXPOSE:
                // Only a part in sight is exposed. Should the visibility events stop (the toolkit may set the window's
                // events afresh), this keeps the window from staying "covered" for good.
                if (reinterpret_cast<const xcb_expose_event_t*>(event)->window != m_window || !m_coveredByServer) {
                    break;
                }
                m_coveredByServer = false;
                tell();
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (property->window == m_window && property->atom == m_state) {
                    readHidden();
                } else if (property->window == m_window && property->atom == m_desktop) {
                    readDesktop();
                } else if (property->window == m_root && property->atom == m_currentDesktop) {
                    readCurrentDesktop();
                } else if (property->window == m_root &&
                           (property->atom == m_stacking || property->atom == m_activeWindow)) {
                    // A new order, or a window minimised or raised (the active window changes with it).
                    m_stack.Restacked();
                    stackMoved();
                    break;
                } else {
                    break;
                }
                tell();
                break;
            }
            default:
                if (m_compositor.Changed(event)) followCompositor();
                break;
        }
        return false;
    }

  private:
    // Takes the way of telling "covered" that holds now: the server's visibility events, or the stack under a
    // compositing manager.
    void followCompositor() {
        const bool composited = m_compositor.Runs();
        if (composited == m_composited) return;
        m_composited = composited;
        m_coveredByServer = false;
        m_coveredByStack = false;
        m_pause.stop();
        if (composited) {
            // The frames' moves come as the root's substructure events. They stay asked for should the compositor
            // go: its successor most likely comes with the next one, and without it they come only while windows
            // move.
            const x11::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr));
            const uint32_t wanted = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            if (attributes && (attributes->your_event_mask & wanted) != wanted) {
                const uint32_t mask = attributes->your_event_mask | wanted;
                xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(m_connection);
            }
            if (!m_hearsRoot) {
                RootChildEvents::Add(this, m_root, [this](const xcb_generic_event_t* event) {
                    if (m_composited) rootChildEvent(event);
                });
                m_hearsRoot = true;
            }
            m_stack.Restacked();
            workOutStack();
        }
        tell();
    }

    // Something in the stack has moved: worked out at once when the last working-out is a pause ago, else once
    // the pause is over, however many events come in between. No timer runs once the stack is still.
    void stackMoved() {
        if (!m_composited || m_pause.isActive()) return;
        const qint64 since = m_lastWorkedOut.isValid() ? m_lastWorkedOut.elapsed() : kStackPauseMs;
        if (since >= kStackPauseMs) {
            workOutStack();
        } else {
            m_pause.start(static_cast<int>(kStackPauseMs - since));
        }
    }

    void workOutStack() {
        m_lastWorkedOut.start();
        if (!m_composited) return;
        m_coveredByStack = m_stack.Covered();
        tell();
    }

    void readHidden() {
        m_hidden = false;
        if (m_state == XCB_ATOM_NONE || m_hiddenState == XCB_ATOM_NONE) return;
        for (const uint32_t state : property32(m_connection, m_window, m_state, XCB_ATOM_ATOM)) {
            if (state == m_hiddenState) m_hidden = true;
        }
    }

    void readDesktop() {
        const std::vector<uint32_t> values = property32(m_connection, m_window, m_desktop, XCB_ATOM_CARDINAL);
        m_onDesktop = values.empty() ? kAllDesktops : values.front();
    }

    void readCurrentDesktop() {
        const std::vector<uint32_t> values = property32(m_connection, m_root, m_currentDesktop, XCB_ATOM_CARDINAL);
        m_shownDesktop = values.empty() ? kAllDesktops : values.front();
    }

    void tell() {
        // A window or a desktop the window manager says nothing of is taken to be on the one shown.
        const bool elsewhere =
            m_onDesktop != kAllDesktops && m_shownDesktop != kAllDesktops && m_onDesktop != m_shownDesktop;
        const bool covered = m_composited ? m_coveredByStack : m_coveredByServer;
        const bool concealed = covered || m_hidden || elsewhere;
        if (concealed == m_concealed) return;
        m_concealed = concealed;
        m_report(concealed);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_window_t m_root;
    std::function<void(bool)> m_report;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_hiddenState = XCB_ATOM_NONE;
    xcb_atom_t m_desktop = XCB_ATOM_NONE;
    xcb_atom_t m_currentDesktop = XCB_ATOM_NONE;
    xcb_atom_t m_stacking = XCB_ATOM_NONE;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    x11::CompositorWatch m_compositor;
    x11::StackingOrder m_stack;
    QTimer m_pause;
    QElapsedTimer m_lastWorkedOut;
    bool m_composited = false;
    bool m_hearsRoot = false;
    bool m_coveredByServer = false;
    bool m_coveredByStack = false;
    bool m_hidden = false;
    uint32_t m_onDesktop = kAllDesktops;
    uint32_t m_shownDesktop = kAllDesktops;
    bool m_concealed = false;
};

}  // namespace

std::unique_ptr<Concealment> WatchConcealment(QWidget& window, std::function<void(bool)> report) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection || window.internalWinId() == 0) return nullptr;
    const xcb_window_t id = x11::NativeWindow(window);
    const x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry) return nullptr;
    return std::make_unique<X11Concealment>(connection, id, geometry->root, std::move(report));
}

}  // namespace platform
