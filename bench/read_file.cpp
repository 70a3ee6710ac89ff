// The floor for loading a file: reads it into one fresh buffer with one read.
//   read_file FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int fd = open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) return 1;
  auto size = static_cast<std::size_t>(info.st_size);
  char* buffer = static_cast<char*>(std::malloc(size));
  if (buffer == nullptr || read(fd, buffer, size) != info.st_size) return 1;
  std::printf("%d\n", buffer[size / 2]);  // the bytes are used
  return 0;
}
