/* The floor: the least a client can do for the same work as the tool. It
 * makes the same socket round trips (connect, write one request line, read
 * one reply line, close) and finds what it needs in a reply by plain text
 * search, without reading it as JSON.
 *
 * Usage: floor SOCKET status          one status.get
 *        floor SOCKET glob SUFFIX     items.list, then one items.move with the
 *                                     ids of the items whose path ends in SUFFIX
 *        floor SOCKET fences          fences.list, then one fences.setOption
 *                                     per fence, reading `changed` of each
 * Prints each final reply on standard output.
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

typedef struct {
  char *data;
  size_t size, cap;
} Buf;

static void put(Buf *b, const char *s, size_t n) {
  if (b->size + n + 1 > b->cap) {
    b->cap = (b->size + n + 1) * 2;
    b->data = realloc(b->data, b->cap);
    if (!b->data) exit(2);
  }
  memcpy(b->data + b->size, s, n);
  b->size += n;
  b->data[b->size] = 0;
}

static const char *socket_path;

/* One round trip: the reply line lands in `reply` (emptied first). */
static void round_trip(const char *line, size_t len, Buf *reply) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_un addr = {0};
  addr.sun_family = AF_UNIX;
  strcpy(addr.sun_path, socket_path);
  if (fd < 0 || connect(fd, (struct sockaddr *)&addr, sizeof addr) != 0) {
    perror("floor");
    exit(3);
  }
  size_t off = 0;
  while (off < len) {
    ssize_t n = send(fd, line + off, len - off, MSG_NOSIGNAL);
    if (n <= 0) exit(1);
    off += (size_t)n;
  }
  reply->size = 0;
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    put(reply, chunk, (size_t)n);
    if (chunk[n - 1] == '\n') break;
  }
  close(fd);
}

static void request(Buf *line, const char *method, const char *params) {
  line->size = 0;
  const char *head = "{\"protocol\":1,\"timeoutMs\":15000,\"method\":\"";
  put(line, head, strlen(head));
  put(line, method, strlen(method));
  put(line, "\"", 1);
  if (params) {
    put(line, ",\"params\":", 10);
    put(line, params, strlen(params));
  }
  put(line, "}\n", 2);
}

/* The string value after `key` at or after p, as start and length. */
static const char *string_after(const char *p, const char *key, size_t *len) {
  const char *k = strstr(p, key);
  if (!k) return NULL;
  k += strlen(key);
  const char *e = strchr(k, '"');
  *len = (size_t)(e - k);
  return k;
}

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  socket_path = argv[1];
  const char *work = argv[2];
  Buf line = {0}, reply = {0}, params = {0};
  if (!strcmp(work, "status")) {
    request(&line, "status.get", NULL);
    round_trip(line.data, line.size, &reply);
  } else if (!strcmp(work, "glob") && argc == 4) {
    const char *suffix = argv[3];
    size_t suffix_len = strlen(suffix);
    request(&line, "items.list", "{}");
    round_trip(line.data, line.size, &reply);
    Buf ids = {0};
    put(&ids, "{\"items\":[", 10);
    int first = 1;
    for (const char *p = reply.data; (p = strstr(p, "{\"id\":\"")) != NULL;) {
      size_t id_len = 0, path_len = 0;
      const char *id = string_after(p, "{\"id\":\"", &id_len);
      const char *path = string_after(id + id_len, "\"path\":\"", &path_len);
      if (!path) break;
      if (path_len >= suffix_len && !strncmp(path + path_len - suffix_len, suffix, suffix_len)) {
        if (!first) put(&ids, ",", 1);
        first = 0;
        put(&ids, "\"", 1);
        put(&ids, id, id_len);
        put(&ids, "\"", 1);
      }
      p = path + path_len;
    }
    put(&ids, "],\"to\":\"inbox\"}", 15);
    request(&line, "items.move", ids.data);
    round_trip(line.data, line.size, &reply);
  } else if (!strcmp(work, "fences")) {
    request(&line, "fences.list", NULL);
    Buf list = {0};
    round_trip(line.data, line.size, &list);
    int changed = 0, count = 0;
    for (const char *p = list.data; (p = strstr(p, "{\"id\":\"")) != NULL;) {
      size_t id_len = 0;
      const char *id = string_after(p, "{\"id\":\"", &id_len);
      params.size = 0;
      put(&params, "{\"fence\":\"", 10);
      put(&params, id, id_len);
      put(&params, "\",\"prop\":\"iconSize\",\"value\":48}", 31);
      request(&line, "fences.setOption", params.data);
      round_trip(line.data, line.size, &reply);
      changed |= strstr(reply.data, "\"changed\":true") != NULL;
      ++count;
      p = id + id_len;
    }
    reply.size = 0;
    char summary[64];
    int n = snprintf(summary, sizeof summary, "{\"changed\":%s,\"fences\":%d}\n", changed ? "true" : "false", count);
    put(&reply, summary, (size_t)n);
  } else {
    return 2;
  }
  fwrite(reply.data, 1, reply.size, stdout);
  return 0;
}
