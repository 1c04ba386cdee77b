/* Asks the program's window once a second whether its program still handles events: an EWMH
 * _NET_WM_PING, which the program's event loop answers by sending the message back to the root
 * window (SDL and Wine both do). The window is looked up by its name at every ping (a program
 * may replace its window), and its place is noted. Prints one line per ping,
 * "SEQ SENT_MS ANSWER_MS WINDOW X Y WIDTH HEIGHT": the answer -1 for a ping still unanswered at
 * the end, the window 0 when no shown top-level window had the name; times in ms since the
 * start. SIGTERM ends it early, with the lines printed.
 *   window_ping NAME_PREFIX SECONDS */
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct {
  long long sent, answered;
  Window window;
  int x, y, width, height;
} Ping;

static volatile sig_atomic_t bStop;

static void OnTerm(int sig) {
  (void)sig;
  bStop = 1;
}

/* A window that goes away between the lookup and the ping is no error here. */
static int IgnoreError(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

static long long NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

static Window FindWindow(Display* display, const char* prefix, Ping* ping) {
  Window root_return, parent, *children = NULL;
  unsigned int n = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &n)) return 0;
  for (unsigned int i = n; i-- > 0 && !found;) { /* topmost first */
    XWindowAttributes attributes;
    char* name = NULL;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (XFetchName(display, children[i], &name) && name && strncmp(name, prefix, strlen(prefix)) == 0) {
      found = children[i];
      ping->x = attributes.x;
      ping->y = attributes.y;
      ping->width = attributes.width;
      ping->height = attributes.height;
    }
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: window_ping NAME_PREFIX SECONDS\n");
    return 2;
  }
  const char* prefix = argv[1];
  int nSeconds = atoi(argv[2]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "window_ping: no display\n");
    return 1;
  }
  signal(SIGTERM, OnTerm);
  XSetErrorHandler(IgnoreError);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom ping = XInternAtom(display, "_NET_WM_PING", False);

  Ping* pings = calloc((size_t)nSeconds + 1, sizeof(Ping));
  long long start = NowMs();
  int nSent = 0;
  while (!bStop && NowMs() - start < nSeconds * 1000LL) {
    if (NowMs() - start >= nSent * 1000LL && nSent <= nSeconds) {
      Ping* p = &pings[nSent];
      p->answered = -1;
      p->sent = NowMs() - start;
      p->window = FindWindow(display, prefix, p);
      if (p->window) {
        XEvent ev;
        memset(&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = p->window;
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = (long)ping;
        ev.xclient.data.l[1] = nSent + 1; /* the timestamp field carries the sequence number */
        ev.xclient.data.l[2] = (long)p->window;
        XSendEvent(display, p->window, False, NoEventMask, &ev);
      }
      XFlush(display);
      nSent++;
    }
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 50);
    while (XPending(display)) {
      XEvent ev;
      XNextEvent(display, &ev);
      if (ev.type != ClientMessage || ev.xclient.message_type != protocols || (Atom)ev.xclient.data.l[0] != ping)
        continue;
      long seq = ev.xclient.data.l[1] - 1;
      if (seq >= 0 && seq < nSent && pings[seq].answered < 0) pings[seq].answered = NowMs() - start;
    }
  }
  for (int i = 0; i < nSent; i++)
    printf("%d %lld %lld %lu %d %d %d %d\n", i, pings[i].sent, pings[i].answered, (unsigned long)pings[i].window,
           pings[i].x, pings[i].y, pings[i].width, pings[i].height);
  XCloseDisplay(display);
  return 0;
}
