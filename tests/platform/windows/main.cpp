// The Windows platform tests. Started as "--child exit N" the program ends at once
// with exit code N, and as "--child cwd FILE" it writes its current folder to FILE:
// the process tests start it as their child program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/paths.h"

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    if (std::strcmp(argv[2], "exit") == 0) return std::atoi(argv[3]);
    if (std::strcmp(argv[2], "cwd") == 0) {
      std::FILE* out = std::fopen(argv[3], "wb");
      if (!out) return 2;
      std::fputs(platform::GetCurrentDirectory().c_str(), out);
      std::fclose(out);
      return 0;
    }
    return 3;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
