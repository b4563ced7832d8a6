// Loads both libraries as an application would and shows what they do so far.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  std::string libdir = argc > 1 ? argv[1] : ".";
  for (const char* name : {"libKV410DLL.so", "libTKDRX.so"}) {
    std::string path = libdir + "/" + name;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      std::cerr << "cannot load " << path << ": " << dlerror() << "\n";
      return 1;
    }
    std::cout << "loaded " << name << "\n";
  }
  std::ifstream ini("CONVERSOR.ini", std::ios::binary);
  if (ini) {
    std::stringstream s;
    s << ini.rdbuf();
    std::cout << "--- CONVERSOR.ini ---\n" << s.str() << "\n";
  }
  return 0;
}
