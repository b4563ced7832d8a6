#pragma once
// Shared by the connection, model, status and setting tests: a
// "CONVERSOR.ini" that points the library at the fake printer over TCP, the
// identification replies of the five models and a recorder of the pauses.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "RQ/PrinterController.h"
#include "Utils/Seams.h"
#include "kv410dll/Comum/IniDeTeste.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/Wait.h"

namespace kvtest {

// The template's keys with METODO_DE_COMUNICACAO=ETHERNET and the address;
// `extra` is appended (a [SISTEMA] section, say).
inline void writeEthernetIni(const std::string& address, const std::string& kv410Extra = "",
                             const std::string& extra = "") {
  IniDeTeste ini;
  ini.codepageAutomatico = "1";
  ini.metodo = "ETHERNET";
  ini.ipPorta = address;
  ini.kv410Extra = kv410Extra;
  ini.extra = extra;
  ini.write();
}

// Records every pause the library asks for instead of sleeping. Installing
// it also maps every fixed device name to nowhere, so a serial or USB
// connect (a method other than ETHERNET) never opens a device of the machine.
struct PauseRecorder {
  std::vector<unsigned long> ms;
  void install() {
    Seams::setSleep([this](unsigned long n) { ms.push_back(n); });
    Seams::setDeviceMap([](const std::string&) { return std::string("/nonexistent/kvtest-device"); });
  }
  size_t count(unsigned long n) const {
    size_t c = 0;
    for (unsigned long m : ms) c += m == n;
    return c;
  }
};

// The replies that make each model known, and what its first connect sends
// after the identification (code page command, then the model's set-up bytes).
struct ModelCase {
  const char* label;
  int type;
  std::map<uint8_t, std::string> identity;  // GS I n -> reply
  Bytes queries;                            // what the identification sends
  Bytes setup;                              // what follows it
  const char* display;
};

inline std::vector<ModelCase> modelCases() {
  const Bytes probe = hex("1B 40 1D 49 01");
  const Bytes q67 = hex("1B 40 1D 49 43"), q16 = hex("1B 40 1D 49 10"), q1 = hex("1B 40 1D 49 01");
  return {
      // 1. Known at the first query (GS I 67).
      {"KV410", 0, {{1, "KV"}, {0x43, "_KV-410_V1"}}, concat({probe, q67}), hex("1B 74 10  10 05 02"), "KV-410"},
      // 2. GS I 67 names nothing known, GS I 16 names the model.
      {"KV210", 1, {{1, "KV"}, {0x43, "ABCDEFGH"}, {0x10, "KV210"}}, concat({probe, q67, q16}),
       hex("1B 74 19  10 04 02"), "KV-210"},
      // 3. Only GS I 1 names it.
      {"KVB7000", 2, {{1, "RX-7720"}, {0x43, "?"}, {0x10, "?"}}, concat({probe, q67, q16, q1}),
       hex("1B 74 07  10 05 02"), "KVB-7000"},
      // 4. "(" in the reply to GS I 1; the other queries unanswered.
      {"HRD", 3, {{1, "(HRD)"}}, concat({probe, q67, q16, q1}), hex("1B 74 08  1B 53 1B 40 0C 10 05 02"), "KV-960"},
      // 5. The 48-column form answers GS I 67 with its own text.
      {"KV410_48c", 4, {{1, "KV"}, {0x43, "_OMBRA75"}}, concat({probe, q67}), hex("1B 74 10  10 05 02"), "KV-410"},
  };
}

// The fake takes connections on its own thread: wait until it has seen n.
inline bool waitConnections(const FakePrinter& p, int n, int timeoutMs = 2000) {
  return waitUntil([&] { return p.connections() >= n; }, timeoutMs);
}

inline void PrintTo(const ModelCase& m, std::ostream* os) { *os << m.label; }

inline void answerAs(FakePrinter& p, const ModelCase& m) {
  for (const auto& kv : m.identity) p.setIdentity(kv.first, kv.second);
}

// Makes the model known through one connect (the library connects anew for
// each entry), waits for its set-up bytes and empties the fake's record, so
// what a test prints afterwards arrives alone.
inline void connectAndClear(FakePrinter& p, const ModelCase& m) {
  writeEthernetIni(p.address());
  answerAs(p, m);
  ASSERT_EQ(1, PrinterController::getInstance()->connect());
  PrinterController::getInstance()->disconnect();
  // The set-up bytes may still be on their way: wait for all of them.
  ASSERT_TRUE(p.waitForBytes(m.queries.size() + m.setup.size(), 5000));
  ASSERT_TRUE(p.waitDelivered());
  p.clear();
}

// What reached the fake since the last look, once at least `atLeast` bytes
// and everything written so far are in; the record is emptied.
inline Bytes takeSent(FakePrinter& p, size_t atLeast, int timeoutMs = 10000) {
  if (atLeast > 0) p.waitForBytes(atLeast, timeoutMs);
  EXPECT_TRUE(p.waitDelivered());
  Bytes b = p.received();
  p.clear();
  return b;
}

// The code-page command each model type gets with the automatic code page.
inline const char* codePage(int type) {
  switch (type) {
    case 1: return "1B 74 19";
    case 2: return "1B 74 07";
    case 3: return "1B 74 08";
    default: return "1B 74 10";
  }
}

// The content of the "status" file of the last print.
inline std::string statusFile() {
  Bytes b = readFile("status");
  return std::string(b.begin(), b.end());
}

}  // namespace kvtest
