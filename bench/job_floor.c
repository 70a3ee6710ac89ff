/* The floor of a whole kmcmp job: the system calls it cannot do without, and
   nothing else. Reads each input into one fresh buffer with one read; with -o,
   then writes SIZE bytes (taken from the inputs' bytes in turn) to a new file
   beside OUTPUT, flushes it to disk and renames it over OUTPUT, as kmcmp
   replaces a file.
     job_floor [-o OUTPUT SIZE] INPUT...  */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

struct bytes {
  char* data;
  size_t size;
};

static int read_whole(const char* path, struct bytes* into) {
  struct stat info;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fstat(fd, &info) != 0) return -1;
  into->size = (size_t)info.st_size;
  into->data = malloc(into->size ? into->size : 1);
  if (into->data == NULL || read(fd, into->data, into->size) != info.st_size) return -1;
  return close(fd);
}

static int write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t put = write(fd, data, size);
    if (put < 0) return -1;
    data += put;
    size -= (size_t)put;
  }
  return 0;
}

/* SIZE bytes from the inputs, one after another and round again, into a new
   file that then takes OUTPUT's place. */
static int replace(const char* output, size_t size, const struct bytes* inputs, int count) {
  char temporary[4096];
  const char* slash = strrchr(output, '/');
  int folder = slash ? (int)(slash - output) : 1;
  snprintf(temporary, sizeof temporary, "%.*s/.floor-XXXXXX", folder, slash ? output : ".");
  int fd = mkstemp(temporary);
  if (fd < 0) return -1;
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += inputs[i].size;
  if (total == 0 && size > 0) return -1;
  for (int i = 0; size > 0; i = (i + 1) % count) {
    size_t part = inputs[i].size < size ? inputs[i].size : size;
    if (write_all(fd, inputs[i].data, part) != 0) return -1;
    size -= part;
  }
  if (fchmod(fd, 0644) != 0 || fsync(fd) != 0 || close(fd) != 0) return -1;
  return rename(temporary, output);
}

int main(int argc, char** argv) {
  const char* output = NULL;
  size_t size = 0;
  int first = 1;
  if (argc > 3 && strcmp(argv[1], "-o") == 0) {
    output = argv[2];
    size = strtoull(argv[3], NULL, 10);
    first = 4;
  }
  int count = argc - first;
  if (count < 1) return 2;
  struct bytes* inputs = calloc((size_t)count, sizeof *inputs);
  long sum = 0;
  for (int i = 0; i < count; ++i) {
    if (inputs == NULL || read_whole(argv[first + i], &inputs[i]) != 0) return 1;
    sum += inputs[i].size ? inputs[i].data[inputs[i].size / 2] : 0; /* the bytes are used */
  }
  if (output != NULL && replace(output, size, inputs, count) != 0) return 1;
  printf("%ld\n", sum);
  return 0;
}
