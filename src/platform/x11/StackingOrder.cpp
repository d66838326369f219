/*
 * Keeps a local picture of the tested window and the managed windows above it, and hands it to
 * WhollyCovered together with the monitors. Covered() refills the picture from the server only
 * when it is stale, as it is at first and after Restacked(). FrameMoved() and FrameMapped()
 * correct single entries in between, so a drag costs no new requests. m_order holds the clients
 * from lowest to highest and m_known the facts of each; both are filled together.
 */
#include "platform/x11/StackingOrder.h"

#include <xcb/shape.h>

#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "platform/windowing/Coverage.h"
#include "platform/x11/Connection.h"

namespace platform::x11 {

namespace {

// _NET_WM_WINDOW_OPACITY of a window drawn wholly opaque.
constexpr uint32_t kOpaque = 0xFFFFFFFFU;

// How deep a client may sit below its frame (the frame, a wrapper, the client); a tree deeper than this is taken
// to be no managed window's.
constexpr int kFrameDepth = 8;

xcb_get_property_cookie_t askProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                      xcb_atom_t type) {
    // The length counts 32-bit units, so at most 1024 values come back. The call only queues the
    // request; values32 waits for the reply.
    return xcb_get_property(connection, 0, window, name, type, 0, 1024);
}

std::vector<uint32_t> values32(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    // A property that is not set comes back with format 0, so a missing property and a failed
    // request both end as an empty list.
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + (length > 0 ? length : 0));
}

// The monitors in the server's pixels. Qt keeps each screen's origin in them and scales only its size.
std::vector<RECT> monitors() {
    std::vector<RECT> result;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const int32_t width = qRound(area.width() * ratio);
        const int32_t height = qRound(area.height() * ratio);
        // The origin is taken as it stands and only the size is scaled: a screen at (3840, 0) of
        // 1920 by 1080 with ratio 2 becomes {3840, 0, 7680, 2160}.
        result.push_back({area.x(), area.y(), area.x() + width, area.y() + height});
    }
    return result;
}

}  // namespace

StackingOrder::StackingOrder(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root)
    : m_connection(connection),
      m_window(window),
      m_root(root),
      m_stacking(InternAtom(connection, "_NET_CLIENT_LIST_STACKING")),
      m_state(InternAtom(connection, "_NET_WM_STATE")),
      m_hidden(InternAtom(connection, "_NET_WM_STATE_HIDDEN")),
      m_opacity(InternAtom(connection, "_NET_WM_WINDOW_OPACITY")) {
    // A request of an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    m_shapes = shape && shape->present;
}

// Climbs from the client to the ancestor whose parent is the root, waiting for one reply per
// level. An unframed client is its own frame. XCB_WINDOW_NONE means that a query failed, as for a
// window just destroyed, or that the tree was too deep.
xcb_window_t StackingOrder::frameOf(xcb_window_t client) {
    xcb_window_t window = client;
    for (int depth = 0; depth < kFrameDepth; ++depth) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree) return XCB_WINDOW_NONE;
        if (tree->parent == m_root || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

void StackingOrder::FrameMoved(xcb_window_t frame, const RECT& place) {
    // The map is keyed by client but the root's events name the frame, so every entry is compared.
    // A frame that is not known changes nothing.
    for (auto& [client, known] : m_known) {
        if (known.frame == frame) known.place = place;
    }
}

void StackingOrder::FrameMapped(xcb_window_t frame, bool viewable) {
    for (auto& [client, known] : m_known) {
        if (known.frame == frame) known.viewable = viewable;
    }
}

void StackingOrder::askAfresh() {
    // Cleared before the early returns, so a missing list or window leaves the picture empty and
    // the server is not asked again until Restacked().
    m_stale = false;
    m_order.clear();
    m_known.clear();
    if (m_stacking == XCB_ATOM_NONE) return;
    // The list runs from the bottom of the stack to the top, which is why the walk below starts at
    // the window and goes on to the end.
    const std::vector<uint32_t> stack =
        values32(m_connection, askProperty(m_connection, m_root, m_stacking, XCB_ATOM_WINDOW));
    size_t self = 0;
    while (self < stack.size() && stack[self] != m_window) ++self;
    if (self == stack.size()) return;

    // The window itself and every one above it; those below cannot cover it.
    struct Asked {
        xcb_window_t client;
        xcb_window_t frame;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t frameGeometry;
        xcb_get_geometry_cookie_t clientGeometry;
        xcb_get_property_cookie_t state;
        xcb_get_property_cookie_t clientOpacity;
        xcb_get_property_cookie_t frameOpacity;
        // Holds a real request only when shapeAsked is true; otherwise the cookie is empty and no
        // reply may be waited for.
        xcb_shape_query_extents_cookie_t shape;
        bool shapeAsked;
    };
    std::vector<Asked> asked;
    for (size_t i = self; i < stack.size(); ++i) {
        const xcb_window_t client = stack[i];
        const xcb_window_t frame = frameOf(client);
        if (frame == XCB_WINDOW_NONE) continue;
        // Every question in flight at once: one wait for the whole stack.
        asked.push_back({client, frame, xcb_get_window_attributes(m_connection, frame),
                         xcb_get_geometry(m_connection, frame), xcb_get_geometry(m_connection, client),
                         askProperty(m_connection, client, m_state, XCB_ATOM_ATOM),
                         askProperty(m_connection, client, m_opacity, XCB_ATOM_CARDINAL),
                         askProperty(m_connection, frame, m_opacity, XCB_ATOM_CARDINAL),
                         m_shapes ? xcb_shape_query_extents(m_connection, client) : xcb_shape_query_extents_cookie_t{},
                         m_shapes});
    }

    for (const Asked& a : asked) {
        // All replies for a window are fetched before the check below can skip it, because xcb
        // keeps a reply until someone takes it.
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_connection, a.attributes, nullptr));
        const Reply<xcb_get_geometry_reply_t> frame(xcb_get_geometry_reply(m_connection, a.frameGeometry, nullptr));
        const Reply<xcb_get_geometry_reply_t> client(
            xcb_get_geometry_reply(m_connection, a.clientGeometry, nullptr));
        const std::vector<uint32_t> states = values32(m_connection, a.state);
        const std::vector<uint32_t> clientOpacity = values32(m_connection, a.clientOpacity);
        const std::vector<uint32_t> frameOpacity = values32(m_connection, a.frameOpacity);
        const Reply<xcb_shape_query_extents_reply_t> shape(
            a.shapeAsked ? xcb_shape_query_extents_reply(m_connection, a.shape, nullptr) : nullptr);
        // A window gone in the meantime covers nothing.
        if (!attributes || !frame || !client) continue;
        Known known;
        known.frame = a.frame;
        // The server's width and height leave the border out while x and y name its outer corner,
        // so both sides are added: x 100, width 800 and border 2 end at 904.
        const int32_t border = 2 * frame->border_width;
        known.place = {frame->x, frame->y, frame->x + frame->width + border, frame->y + frame->height + border};
        known.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        for (const uint32_t state : states) {
            known.hidden = known.hidden || (m_hidden != XCB_ATOM_NONE && state == m_hidden);
        }
        // Depth is read from the client, since a frame may have another visual than its content.
        // Opacity may stand on either window, and an absent property counts as opaque.
        const bool translucent = client->depth == 32 || (!clientOpacity.empty() && clientOpacity.front() < kOpaque) ||
                                 (!frameOpacity.empty() && frameOpacity.front() < kOpaque);
        // A shaped window may have holes inside its rectangle, so it is not counted as opaque.
        // Without the extension there is no reply and the shape plays no part.
        known.opaque = !translucent && !(shape && shape->bounding_shaped);
        m_order.push_back(a.client);
        m_known.emplace(a.client, known);
    }
}

bool StackingOrder::Covered() {
    if (m_stale) askAfresh();
    std::vector<StackedWindow> windows;
    windows.reserve(m_order.size());
    for (const xcb_window_t client : m_order) {
        // The lookup with at() relies on askAfresh adding each client to m_order and m_known
        // together.
        const Known& known = m_known.at(client);
        windows.push_back({client, known.place, known.viewable && !known.hidden, known.opaque});
    }
    return WhollyCovered(windows, m_window, monitors());
}

}  // namespace platform::x11
