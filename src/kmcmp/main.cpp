#include <iostream>

#include "kmcmp/kmcmp.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // `export -o -` writes CR LF line ends itself; text mode would double the CRs.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return RunKmcmp(argc, argv, std::cout, std::cerr);
}
