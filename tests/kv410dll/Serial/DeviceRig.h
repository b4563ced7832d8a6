#pragma once
// Stands in for the machine's device nodes in the serial and USB tests. Every
// fixed name the library asks for goes through Seams::devicePath; a name the
// test gave a stand-in (a fake printer's pseudo-terminal, a regular file)
// opens that, and every other name opens a path that does not exist, so no
// test ever reaches a real /dev node. Also records the pauses asked for and
// lets a test drive the clock behind the read and write budgets.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "Utils/Seams.h"
#include "kv410dll/Comum/IniDeTeste.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/Wait.h"
#include "support/TestDir.h"

namespace kvtest {

class DeviceRig {
 public:
  DeviceRig() {
    Seams::setDeviceMap([this](const std::string& name) { return lookUp(name); });
    Seams::setSleep([this](unsigned long ms) { pauses.push_back(ms); });
  }
  ~DeviceRig() { Seams::reset(); }
  DeviceRig(const DeviceRig&) = delete;
  DeviceRig& operator=(const DeviceRig&) = delete;

  // A fake printer on a pseudo-terminal standing for `name`.
  FakePrinter& printerAt(const std::string& name) {
    printers_[name].reset(new FakePrinter(FakePrinter::Transport::Pty));
    nodes_[name] = printers_[name]->ptyPath();
    return *printers_[name];
  }
  // A regular file standing for a device that takes bytes and never answers.
  std::string fileAt(const std::string& name) {
    const std::string path = testDir() + "/stand-in" + flat(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    nodes_[name] = path;
    return path;
  }
  // `name` no longer opens (a printer unplugged).
  void unplug(const std::string& name) { nodes_.erase(name); }

  // Every fixed name asked for, in order.
  std::vector<std::string> asked;
  // Every pause asked for, in milliseconds.
  std::vector<unsigned long> pauses;
  size_t pauseCount(unsigned long ms) const {
    size_t n = 0;
    for (unsigned long p : pauses) n += p == ms;
    return n;
  }

  // The clock behind the budgets moves by `stepMs` at every reading.
  void steppingClock(int64_t stepMs) {
    Seams::setClock([this, stepMs] { return now_ += stepMs; });
  }

 private:
  static std::string flat(const std::string& name) {
    std::string s = name;
    for (char& c : s)
      if (c == '/') c = '_';
    return s;
  }
  std::string lookUp(const std::string& name) {
    asked.push_back(name);
    auto it = nodes_.find(name);
    if (it != nodes_.end()) return it->second;
    return testDir() + "/absent" + flat(name);
  }

  std::map<std::string, std::string> nodes_;
  std::map<std::string, std::unique_ptr<FakePrinter>> printers_;
  int64_t now_ = 1000000;
};

// "CONVERSOR.ini" in the template's keys with the method and the port.
inline void writeIni(const std::string& method, const std::string& porta, const std::string& velocidade = "115200",
                     const std::string& extra = "") {
  IniDeTeste ini;
  ini.porta = porta;
  ini.velocidade = velocidade;
  ini.metodo = method;
  ini.sistema = "[SISTEMA]\nLOG = 1\n";
  ini.extra = extra;
  ini.write();
}

// The text of every log file of the first library in the working directory.
inline std::string logText() {
  std::string text;
  DIR* d = opendir(".");
  if (!d) return text;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind("LOG-KV410-", 0) == 0) {
      const Bytes b = readFile(name);
      text.append(b.begin(), b.end());
    }
  }
  closedir(d);
  return text;
}

inline size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Descriptors the process holds, to show that nothing is left open.
inline int openDescriptors() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return -1;
  while (readdir(d)) ++n;
  closedir(d);
  return n;
}

// The identification a KV-410 gives: anything to GS I 1, its name to GS I 67.
inline void answerAsKv410(FakePrinter& p) {
  p.setIdentity(1, "KV");
  p.setIdentity(0x43, "_KV-410_V1");
}

// Waits until `n` bytes the fake sent are ready on its line.
inline bool waitInput(const FakePrinter& p, int n) { return waitReadable(p.ptySlaveFd(), n, 2000); }

inline CFG& cfg() { return MasterController::getInstance()->cfg; }

}  // namespace kvtest
