/*
 * Runs an Xvfb server for a test, reads its screen from the frame buffer file and drives it
 * through X requests and xdotool. The constructor starts the server and waits for its display
 * number; name_ stays empty when that fails, which is what ok() reports. screenshot() copies the
 * file, while waitForPicture() maps it and sees changes live, both decoding through XwdView.
 * Window queries open an X connection for each call. The WindowBox from waitForWindow() gives the
 * screen offset that clicks and drags add to their window coordinates.
 */
#include "e2e/support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <thread>

#include "e2e/support/Patience.h"

namespace vh::e2e {

namespace {

// The frame buffer Xvfb keeps in a file: an XWD image, its header fields
// big-endian, then 32-bit pixels. A view over bytes held elsewhere.
class XwdView {
  public:
    // The fields used lie within the first 25, 100 bytes in all; anything shorter, a null pointer
    // with size 0 included, returns before a byte is read and leaves ok() false.
    XwdView(const unsigned char* bytes, size_t size) : bytes_(bytes) {
        constexpr size_t kHeaderFields = 25;
        if (size < kHeaderFields * 4) return;
        const uint32_t headerSize = field(0);
        const uint32_t colours = field(19);
        // The header is big-endian whatever this says; it gives the byte order of the pixels
        // alone.
        littleEndian_ = field(7) == 0;
        bytesPerLine_ = field(12);
        redHigh_ = field(13) == 0xFF0000;
        width_ = static_cast<int>(field(4));
        height_ = static_cast<int>(field(5));
        // Pixels follow the header and a colour table of 12 bytes an entry: a header of 160 bytes
        // and 256 colours put them at 160 + 3072 = 3232.
        start_ = size_t{headerSize} + size_t{colours} * 12;
        // Only 32-bit pixels are decoded, and all rows must lie within the bytes: 1024 rows of
        // 5120 bytes need 5242880 after start_. Zeroing the size makes ok() false and has at()
        // answer black everywhere.
        if (field(11) != 32 || width_ <= 0 || height_ <= 0 ||
            size < start_ + size_t{bytesPerLine_} * static_cast<size_t>(height_)) {
            width_ = height_ = 0;
        }
    }
    bool ok() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
        // Rows are bytesPerLine_ apart, not width_ * 4, as they may be padded: with 5120 bytes a
        // line, (2, 1) is at start_ + 5120 + 8.
        const unsigned char* p = bytes_ + start_ + size_t{bytesPerLine_} * y + size_t(x) * 4;
        const uint32_t v =
            littleEndian_
                ? (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
        // A 24-bit screen puts red in the top byte of the three.
        return {static_cast<uint8_t>(redHigh_ ? v >> 16 : v), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(redHigh_ ? v : v >> 16)};
    }

  private:
    uint32_t field(size_t i) const {
        const unsigned char* p = bytes_ + i * 4;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
    }

    const unsigned char* bytes_;
    bool littleEndian_ = true;
    bool redHigh_ = true;
    uint32_t bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    size_t start_ = 0;
};

// The frame buffer file mapped as it changes, so that a glance at a few
// pixels costs no copy of the whole screen.
class MappedFrameBuffer {
  public:
    // Any failure leaves data_ null and size_ 0, which view() turns into an XwdView that is not
    // ok().
    explicit MappedFrameBuffer(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            // MAP_SHARED lets the server's later writes show through, so one view can be polled
            // without mapping again. The mapping stays valid after the descriptor is closed below.
            void* at =
                ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
            if (at != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(at);
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFrameBuffer() {
        if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    MappedFrameBuffer(const MappedFrameBuffer&) = delete;
    MappedFrameBuffer& operator=(const MappedFrameBuffer&) = delete;
    XwdView view() const { return XwdView(data_, data_ ? size_ : 0); }

  private:
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

Screenshot readXwd(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    const XwdView xwd(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!xwd.ok()) return {};
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<size_t>(xwd.width()) * static_cast<size_t>(xwd.height()));
    for (int y = 0; y < xwd.height(); ++y) {
        for (int x = 0; x < xwd.width(); ++x) pixels.push_back(xwd.at(x, y));
    }
    return Screenshot(xwd.width(), xwd.height(), std::move(pixels));
}

// Reads a display number Xvfb writes, once it accepts clients.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const Deadline deadline(timeout);
    // The number counts only with its newline, as one read may bring just part of it: "9" and then
    // "9\n" give ":99".
    while (text.find('\n') == std::string::npos && !deadline.passed()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // At 0 the write ends are all closed, as when Xvfb has died, so no number can come; a read
        // error ends the wait as well.
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    if (text.find('\n') == std::string::npos) return {};
    return ':' + text.substr(0, text.find('\n'));
}

struct XDisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using XDisplayPtr = std::unique_ptr<Display, XDisplayCloser>;

// A window listed a moment ago may be gone by the next request (a client
// that is leaving); Xlib's own handler would end the test process for it.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The handler is set for the whole process and stays after the connection closes. Failed requests
// then show only in what the Xlib calls return, so callers must check that.
XDisplayPtr openX(const std::string& name) {
    XSetErrorHandler(ignoreXError);
    return XDisplayPtr(XOpenDisplay(name.c_str()));
}

std::optional<uint64_t> windowPid(Display* d, Window w) {
    // True asks only for an atom that exists already: while no client has named it, no window can
    // carry a pid.
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidAtom == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        !data) {
        return std::nullopt;
    }
    std::optional<uint64_t> pid;
    // Xlib hands 32-bit items over as longs, 8 bytes each on 64-bit Linux, so the cast is to
    // unsigned long and not to uint32_t.
    if (count == 1 && format == 32) pid = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
    return pid;
}

}  // namespace

Screenshot::Screenshot(int width, int height, std::vector<Rgb> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

Rgb Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

bool Screenshot::savePng(const std::filesystem::path& path) const {
    if (empty()) return false;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 24, SDL_PIXELFORMAT_RGB24),
        SDL_FreeSurface);
    if (!surface) return false;
    for (int y = 0; y < height_; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Rgb c = at(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
    }
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

VirtualDisplay::VirtualDisplay(const std::filesystem::path& workDir, int width, int height)
    : fbDir_(workDir / "framebuffer") {
    std::filesystem::create_directories(fbDir_);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    // -noreset keeps the server from resetting when its last client leaves, which happens often
    // here as each query opens and closes its own connection.
    server_ = std::make_unique<ChildProcess>(
        ChildProcess::Options{{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24",
                               "-fbdir", fbDir_.string(), "-nolisten", "tcp", "-noreset"},
                              {},
                              workDir / "xvfb.log",
                              workDir / "xvfb.log",
                              fds[1]});
    ::close(fds[1]);
    // This process's write end is closed first: were it still open, an Xvfb that died would give
    // no end of file and the read would last its whole allowance.
    name_ = readDisplayNumber(fds[0], std::chrono::seconds(15));
    ::close(fds[0]);
}

VirtualDisplay::~VirtualDisplay() = default;

Screenshot VirtualDisplay::screenshot() const {
    return readXwd(fbDir_ / "Xvfb_screen0");
}

bool VirtualDisplay::waitForPicture(const WindowBox& window,
                                    std::chrono::milliseconds timeout) const {
    // frame is declared before xwd and so outlives it, as the view points into the mapping. The
    // header is decoded once; each at() reads the pixel as it is now.
    const MappedFrameBuffer frame(fbDir_ / "Xvfb_screen0");
    const XwdView xwd = frame.view();
    if (!xwd.ok()) return false;
    // A grid of places across the window, looked at often: a picture that
    // shows only briefly is still seen.
    constexpr int kGrid = 24;
    const Deadline deadline(timeout);
    do {
        const Rgb first = xwd.at(window.x, window.y);
        for (int j = 0; j < kGrid; ++j) {
            // The grid spans the window in 24ths: at 1280 wide the columns are 0, 53, 106 and so
            // on up to 1226. A small detail that falls between these places goes unnoticed.
            for (int i = 0; i < kGrid; ++i) {
                if (xwd.at(window.x + window.width * i / kGrid,
                           window.y + window.height * j / kGrid) != first) {
                    return true;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (!deadline.passed());
    return false;
}

std::optional<WindowBox> VirtualDisplay::waitForWindow(pid_t pid,
                                                       std::chrono::milliseconds timeout) const {
    XDisplayPtr d = openX(name_);
    if (!d) return std::nullopt;
    const Deadline deadline(timeout);
    while (!deadline.passed()) {
        Window root = DefaultRootWindow(d.get()), parent = 0, *children = nullptr;
        unsigned count = 0;
        std::optional<WindowBox> found;
        // With no window manager to reparent them, the clients' top windows are direct children of
        // the root, so one level is enough and a.x and a.y are screen positions.
        if (XQueryTree(d.get(), root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes a;
                if (!XGetWindowAttributes(d.get(), children[i], &a) || a.map_state != IsViewable)
                    continue;
                if (windowPid(d.get(), children[i]) != static_cast<uint64_t>(pid)) continue;
                found = WindowBox{children[i], a.x, a.y, a.width, a.height};
            }
            if (children) XFree(children);
        }
        if (found) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// True means only that the event was sent: the client decides whether and when to close, so its
// exit needs a wait of its own.
bool VirtualDisplay::closeWindow(uint64_t window) const {
    XDisplayPtr d = openX(name_);
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(window);
    e.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d.get(), static_cast<Window>(window), False, NoEventMask, &e);
    XFlush(d.get());
    return sent;
}

std::optional<std::pair<int, int>> VirtualDisplay::pointerIn(const WindowBox& window) const {
    XDisplayPtr d = openX(name_);
    if (!d) return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d.get(), static_cast<Window>(window.id), &root, &child, &rootX, &rootY, &x,
                       &y, &mask)) {
        return std::nullopt;
    }
    // Not clamped: a pointer left of or above the window gives negative values.
    return std::pair{x, y};
}

bool VirtualDisplay::xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "xdotool");
    return runCommand(args, {{"DISPLAY", name_}}).has_value();
}

bool VirtualDisplay::click(const WindowBox& window, int x, int y) const {
    // No --sync: it waits for a move forever when the pointer is there already.
    return xdotool(
        {"mousemove", std::to_string(window.x + x), std::to_string(window.y + y), "click", "1"});
}

bool VirtualDisplay::doubleClick(const WindowBox& window, int x, int y, int gapMs) const {
    return xdotool({"mousemove", std::to_string(window.x + x), std::to_string(window.y + y),
                    "click", "--repeat", "2", "--delay", std::to_string(gapMs), "1"});
}

bool VirtualDisplay::drag(const WindowBox& window, std::pair<int, int> from, std::pair<int, int> to,
                          int steps) const {
    std::vector<std::string> args = {"mousemove", std::to_string(window.x + from.first),
                                     std::to_string(window.y + from.second), "mousedown", "1"};
    // At least one move, so that 0 steps still end at `to` rather than releasing where the button
    // was pressed.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing lands the last step exactly on `to`: 0 to 10 in 4 steps
        // gives 2, 5, 7, 10.
        const int x = from.first + (to.first - from.first) * i / steps;
        const int y = from.second + (to.second - from.second) * i / steps;
        // Each step a frame or two apart, so the client sees the travel.
        args.insert(args.end(), {"sleep", "0.04", "mousemove", std::to_string(window.x + x),
                                 std::to_string(window.y + y)});
    }
    args.insert(args.end(), {"sleep", "0.1", "mouseup", "1"});
    return xdotool(std::move(args));
}

bool VirtualDisplay::type(const std::string& text) const {
    // The "--" ends the options, so text that starts with a dash is typed and not parsed.
    return xdotool({"type", "--delay", "30", "--", text});
}

bool VirtualDisplay::key(const std::string& name) const {
    return xdotool({"key", "--", name});
}

}  // namespace vh::e2e
