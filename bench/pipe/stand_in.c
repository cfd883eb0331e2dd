/* A stand-in for the application that answers at once with canned replies,
 * so that a benchmark measures the tool and not the application.
 *
 * Usage: stand_in SOCKET ITEMS FENCES [FENCES_REPLY_FILE]
 *   Listens on the Unix socket SOCKET, prints "ready" once it listens and
 *   serves connections one after another until it is killed. Every
 *   connection gets one reply line chosen by the request's method:
 *     items.list                ITEMS items of about 440 bytes each; every
 *                               second one is a .txt file
 *     fences.list               FENCES fences of about 850 bytes each, or
 *                               the contents of FENCES_REPLY_FILE when given
 *     fences.setOption and
 *     fences.roll               {changed, fence} with one fence
 *     items.move, items.planMove {changed, moved}
 *     anything else             a status record
 */
#define _GNU_SOURCE
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

/* Growable byte buffer: `data` holds `size` bytes followed by a terminating zero, and `cap` is the
   allocated length. A zero-initialised Buf is empty and owns no memory until the first `put`. */
typedef struct {
  char *data;
  size_t size, cap;
} Buf;

/* Appends n bytes and keeps the buffer zero-terminated, so `data` can go straight to strstr and
   memchr. When the bytes plus the terminator don't fit, capacity grows to twice what is needed;
   for example, size 10 and n 5 give cap 32. A failed allocation ends the process with status 2. */
static void put(Buf *b, const char *s, size_t n) {
  if (b->size + n + 1 > b->cap) {
    b->cap = (b->size + n + 1) * 2;
    b->data = realloc(b->data, b->cap);
    if (!b->data) {
      perror("stand_in");
      exit(2);
    }
  }
  memcpy(b->data + b->size, s, n);
  b->size += n;
  b->data[b->size] = 0;
}

/* Appends a zero-terminated string without its terminator. */
static void puts_(Buf *b, const char *s) { put(b, s, strlen(s)); }

static void printf_(Buf *b, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
/* Formats into a 4096-byte stack array first, then appends the length vsnprintf reports; the
   records built here are about 440 and 850 bytes. */
static void printf_(Buf *b, const char *fmt, ...) {
  char tmp[4096];
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(tmp, sizeof tmp, fmt, ap);
  va_end(ap);
  put(b, tmp, (size_t)n);
}

/* One fence record. n fills the id's last twelve hex digits and the title; both rects get x = 10 +
   n % 1000, and itemCount is n % 50. For example, n = 1003 gives x 13 and itemCount 3. */
static void fence_json(Buf *b, unsigned n) {
  printf_(b,
          "{\"id\":\"aaaaaaaa-0000-4000-8000-%012x\",\"title\":\"Fence %u\",\"kind\":\"virtual\","
          "\"rect\":{\"x\":%u,\"y\":40,\"w\":320,\"h\":240},\"windowRect\":{\"x\":%u,\"y\":40,\"w\":320,\"h\":240},"
          "\"monitor\":\"\\\\\\\\?\\\\DISPLAY#DEL4321#5&2a3b4c5d&0&UID4357#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}\","
          "\"monitorConnected\":true,\"geometry\":{\"monitor\":\"MONITOR-1\",\"x\":10.5,\"y\":20.25,\"w\":320.0,"
          "\"h\":240.0,\"workW\":1920.0,\"workH\":1040.0,\"anchor\":\"leftTop\"},\"rolledUp\":false,\"locked\":false,"
          "\"itemCount\":%u,\"tabs\":[],\"iconSize\":48,\"spacing\":\"normal\",\"autoHeight\":false,"
          "\"excludeFromQuickHide\":false,\"opacity\":\"default\",\"tint\":\"#336699\",\"tintTitleOnly\":false,"
          "\"tabColor\":null,\"titleColor\":\"theme\",\"titleSize\":\"normal\",\"titleOnHover\":\"default\","
          "\"layout\":\"icons\",\"sort\":\"name\",\"reverse\":false,\"groupByDate\":false,\"labelLines\":2,"
          "\"fit\":{\"columns\":4,\"rows\":3,\"fittingHeight\":260,\"overflow\":false}}",
          n, n, 10 + n % 1000, 10 + n % 1000, n % 50);
}

/* One item record. Odd n gets .pdf and even n gets .txt, so every second item ends in .txt. The
   item's fence is n % 64, so items only point at fences 0 to 63. For example, n = 70 gives fence
   6, size 1490, col 0 and row 4. */
static void item_json(Buf *b, unsigned n) {
  const char *ext = n % 2 ? ".pdf" : ".txt";
  printf_(b,
          "{\"id\":\"11111111-0000-4000-8000-%012x\",\"name\":\"file %u\",\"fileName\":\"file %u%s\","
          "\"path\":\"C:\\\\Users\\\\ann\\\\Desktop\\\\Projects\\\\file %u%s\",\"isFolder\":false,"
          "\"kind\":\"documents\",\"ext\":\"%s\",\"size\":%u,\"modified\":1700000000,\"created\":1690000000,"
          "\"openCount\":%u,\"lastOpened\":null,\"shortcutTarget\":null,\"shortcutArguments\":null,"
          "\"fence\":\"aaaaaaaa-0000-4000-8000-%012x\",\"fenceTitle\":\"Fence %u\",\"assignedBy\":\"user\","
          "\"hidden\":false,\"origin\":\"userDesktop\",\"position\":{\"col\":%u,\"row\":%u}}",
          n, n, n, ext, n, ext, ext, 1000 + n * 7, n % 9, n % 64, n % 64, n % 5, n % 11);
}

int main(int argc, char **argv) {
  if (argc != 4 && argc != 5) {
    fprintf(stderr, "usage: stand_in SOCKET ITEMS FENCES [FENCES_REPLY_FILE]\n");
    return 2;
  }
  const char *path = argv[1];
  /* strtoul with no end check: a count that isn't a number reads as 0 and yields an empty result
     array. */
  unsigned items = (unsigned)strtoul(argv[2], NULL, 10);
  unsigned fences = (unsigned)strtoul(argv[3], NULL, 10);

  /* Every reply is built once, before listening, so serving a connection only copies ready bytes. */
  Buf items_reply = {0}, fences_reply = {0}, set_reply = {0}, status_reply = {0};
  puts_(&items_reply, "{\"ok\":true,\"result\":[");
  for (unsigned i = 0; i < items; ++i) {
    if (i) puts_(&items_reply, ",");
    item_json(&items_reply, i);
  }
  puts_(&items_reply, "]}\n");
  puts_(&fences_reply, "{\"ok\":true,\"result\":[");
  for (unsigned i = 0; i < fences; ++i) {
    if (i) puts_(&fences_reply, ",");
    fence_json(&fences_reply, i);
  }
  puts_(&fences_reply, "]}\n");
  /* With a fifth argument, the file's bytes replace the generated fences reply exactly as they
     are. The size is reset but the capacity is kept. */
  if (argc == 5) {
    FILE *f = fopen(argv[4], "rb");
    if (!f) {
      perror("stand_in");
      return 2;
    }
    fences_reply.size = 0;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) put(&fences_reply, chunk, n);
    fclose(f);
  }
  /* Whatever fence the request names, the reply always carries fence record 7. */
  puts_(&set_reply, "{\"ok\":true,\"result\":{\"changed\":true,\"fence\":");
  fence_json(&set_reply, 7);
  puts_(&set_reply, "}}\n");
  const char *move_reply = "{\"ok\":true,\"result\":{\"changed\":true,\"moved\":1}}\n";
  puts_(&status_reply,
        "{\"ok\":true,\"result\":{\"version\":\"1.4.2\",\"protocol\":1,\"pid\":4242,\"instance\":null,"
        "\"config\":\"C:\\\\Users\\\\ann\\\\AppData\\\\Roaming\\\\Rariverid\\\\config.json\",\"fences\":12,"
        "\"items\":240,\"peek\":false,\"uptimeSec\":3600}}\n");

  /* The path must fit in sun_path with its terminating zero; the length check comes before strcpy. */
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un addr = {0};
  addr.sun_family = AF_UNIX;
  if (listener < 0 || strlen(path) >= sizeof addr.sun_path) {
    fprintf(stderr, "stand_in: bad socket\n");
    return 2;
  }
  strcpy(addr.sun_path, path);
  /* Removes a socket file left at the path so that bind can take the address; the result is
     ignored because a missing file is fine. */
  unlink(path);
  if (bind(listener, (struct sockaddr *)&addr, sizeof addr) != 0 || listen(listener, 64) != 0) {
    perror("stand_in");
    return 2;
  }
  /* Flushed at once, because standard output to a pipe is fully buffered and a waiting parent
     would otherwise not see the line. */
  printf("ready\n");
  fflush(stdout);

  /* Reused for every connection: the size is reset each time and the capacity kept. */
  Buf request = {0};
  for (;;) {
    int fd = accept(listener, NULL, NULL);
    if (fd < 0) continue;
    request.size = 0;
    char chunk[65536];
    /* Reads until some chunk contains a newline anywhere, or until the peer closes or fails. Only
       the first line is looked at. */
    for (;;) {
      ssize_t n = read(fd, chunk, sizeof chunk);
      if (n <= 0) break;
      put(&request, chunk, (size_t)n);
      if (memchr(chunk, '\n', (size_t)n)) break;
    }
    /* The status record answers an unknown method, a request with no method key, and a connection
       that sent nothing. */
    const Buf *reply = &status_reply;
    /* A Buf view over the literal with cap 0; it is only read from, never passed to put. */
    Buf fixed = {(char *)move_reply, strlen(move_reply), 0};
    /* request.data stays null only while no connection has yet delivered a byte. */
    const char *method = request.data ? strstr(request.data, "\"method\":\"") : NULL;
    if (method) {
      /* Skips the ten characters of "method":". Each compare includes the closing quote, so a
         longer name such as items.listAll falls through to the status reply. */
      method += 10;
      if (!strncmp(method, "items.list\"", 11)) reply = &items_reply;
      else if (!strncmp(method, "fences.list\"", 12)) reply = &fences_reply;
      else if (!strncmp(method, "fences.setOption\"", 17) || !strncmp(method, "fences.roll\"", 12)) reply = &set_reply;
      else if (!strncmp(method, "items.move\"", 11) || !strncmp(method, "items.planMove\"", 15)) reply = &fixed;
    }
    /* Writes the whole reply; a zero or failed write abandons the rest. */
    size_t off = 0;
    while (off < reply->size) {
      ssize_t n = write(fd, reply->data + off, reply->size - off);
      if (n <= 0) break;
      off += (size_t)n;
    }
    /* One request and one reply per connection; the close is what ends the reply for the client. */
    close(fd);
  }
}
