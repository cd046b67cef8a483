/* When a program's window reaches the screen and when it is painted there, as the user would see it.
 *
 * first_paint_probe CLASS[/TITLE] COLOUR START_NS [X Y]
 *
 * Waits for a viewable window whose class (its WM_CLASS instance) is CLASS (and whose title is TITLE,
 * for a program whose windows share a class: its main window behind its splash), then until the pixel
 * at its centre (or at X, Y from its top left corner, for a window whose centre shows a picture) has
 * the colour COLOUR (six hexadecimal digits, the window's background once painted), and prints
 * "mapped MS painted MS": milliseconds since START_NS, a CLOCK_REALTIME time in nanoseconds (what
 * `date +%s%N` prints). A window is mapped before its program has painted it: it shows what was
 * under it, or black, until then. Gives up after ten seconds. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double SinceMs(long long start) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return ((long long)now.tv_sec * 1000000000LL + now.tv_nsec - start) / 1e6;
}

/* Between two looks, so that the display answers the program first. */
static void Pause(void) {
    const struct timespec pause = {0, 250000};
    nanosleep(&pause, NULL);
}

static int HasTitle(Display* display, Window window, const char* wanted) {
    char* name = NULL;
    if (!XFetchName(display, window, &name)) return 0;
    const int same = name && strcmp(name, wanted) == 0;
    XFree(name);
    return same;
}

/* wanted is CLASS or CLASS/TITLE. */
static int HasClass(Display* display, Window window, const char* wanted) {
    XClassHint hint;
    if (!XGetClassHint(display, window, &hint)) return 0;
    const char* title = strchr(wanted, '/');
    const size_t length = title ? (size_t)(title - wanted) : strlen(wanted);
    int same =
        hint.res_name && strlen(hint.res_name) == length && strncmp(hint.res_name, wanted, length) == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (same && title) same = HasTitle(display, window, title + 1);
    return same;
}

/* The viewable window of that class under window (the window manager puts it in a frame), or 0. */
static Window Find(Display* display, Window window, const char* wanted) {
    XWindowAttributes attributes;
    if (window != DefaultRootWindow(display) &&
        (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable))
        return 0;
    if (HasClass(display, window, wanted)) return window;
    Window root, parent, *children = NULL;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
        for (unsigned index = count; index-- > 0 && !found;) found = Find(display, children[index], wanted);
    if (children) XFree(children);
    return found;
}

static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        fprintf(stderr, "usage: first_paint_probe CLASS[/TITLE] COLOUR START_NS [X Y]\n");
        return 2;
    }
    const unsigned long colour = strtoul(argv[2], NULL, 16);
    const long long start = atoll(argv[3]);
    Display* display = XOpenDisplay(NULL);
    if (!display) return 2;
    /* Windows come and go while the tree is walked. */
    XSetErrorHandler(IgnoreErrors);
    Window window = 0;
    while (!(window = Find(display, DefaultRootWindow(display), argv[1]))) {
        if (SinceMs(start) > 10000) return 1;
        Pause();
    }
    const double mapped = SinceMs(start);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    const int x = argc == 6 ? atoi(argv[4]) : attributes.width / 2;
    const int y = argc == 6 ? atoi(argv[5]) : attributes.height / 2;
    for (;;) {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        const int painted = image && (XGetPixel(image, 0, 0) & 0xffffff) == colour;
        if (image) XDestroyImage(image);
        if (painted) break;
        if (SinceMs(start) > 10000) return 1;
        Pause();
    }
    printf("mapped %.0f painted %.0f\n", mapped, SinceMs(start));
    XCloseDisplay(display);
    return 0;
}
