// "CONVERSOR.ini" shared by both libraries at once: one process saves through
// this library's file layer while another changes keys through the other
// library's entries, and a reader watches the file in between.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "RQ/MasterController.h"
#include "Utils/ConfigIni.h"
#include "support/ByteText.h"

namespace {

const char* const kIni = "./CONVERSOR.ini";
// Rounds count from 0, so the last value either process writes carries 299.
const int kRounds = 300;

std::string fileText() {
  kvtest::Bytes b = kvtest::readFile(kIni);
  return std::string(b.begin(), b.end());
}

// Every "KEY=value" or "KEY = value" line of the file, by section and key.
std::map<std::string, std::string> keysOf(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::string section;
  size_t at = 0;
  auto trim = [](std::string s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    // A string of blanks only has no first character to keep and becomes empty.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = trim(text.substr(at, end - at));
    // Steps over the newline. After a last line without one, this lands past the end and stops the
    // loop.
    at = end + 1;
    if (!line.empty() && line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (line.find('=') != std::string::npos) {
      size_t e = line.find('=');
      // Splits at the first '=', so a value may contain more of them. Both spellings give the same
      // entry: "A=1" and "A = 1" under [SAT] become "SAT/A" with "1". A repeated key keeps its
      // last value.
      keys[section + "/" + trim(line.substr(0, e))] = trim(line.substr(e + 1));
    }
  }
  return keys;
}

// This library: a new key per round, and every tenth round the whole record.
int firstLibraryRounds() {
  CFG record;
  // The record is loaded once and reused by the later whole saves, so it grows older than the
  // file. Those saves must still keep the CHAVE_A_ keys and the other process's changes.
  if (CarregarINI(kIni, &record) != 1) return 10;
  for (int i = 0; i < kRounds; ++i) {
    std::string key = "CHAVE_A_" + std::to_string(i);
    // Each failure has its own number, which becomes the exit status of the child process and
    // tells which step failed.
    if (setValChave("KV410", key.c_str(), std::to_string(i).c_str(), kIni) != 1) return 11;
    if (i % 10 == 0 && SalvarINI(kIni, &record) != 1) return 12;
  }
  return 0;
}

// dlsym returns an untyped pointer, so these signatures must match the exported functions exactly;
// the compiler cannot check them.
typedef int (*LerFn)(const char*, const char*, char*, unsigned int);
typedef int (*AlterarFn)(const char*, const char*, const char*);

// The built second library, loaded as an application loads it (its load
// reads and completes the file).
struct SecondLibrary {
  void* h = nullptr;
  LerFn ler = nullptr;
  AlterarFn alterar = nullptr;
  SecondLibrary() {
    const char* dir = std::getenv("KV_TEST_LIBDIR");
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call. RTLD_LOCAL keeps
    // this library's symbols from serving libraries loaded after it.
    h = dlopen((std::string(dir ? dir : ".") + "/libTKDRX.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      std::fprintf(stderr, "%s\n", dlerror());
      return;
    }
    ler = reinterpret_cast<LerFn>(dlsym(h, "DRX_LerParametroConfiguracaoDRX"));
    alterar = reinterpret_cast<AlterarFn>(dlsym(h, "DRX_AlterarParametroConfiguracaoDRX"));
  }
  ~SecondLibrary() {
    if (h) dlclose(h);
  }
  // False after a failed load or a missing entry. Check it before read() or a call through the
  // pointers, which are null in that case.
  bool ok() const { return ler && alterar; }
  std::string read(const char* section, const char* key) {
    char buf[256] = "";
    return ler(section, key, buf, sizeof buf) == 0 ? buf : "<absent>";
  }
};

// The other library: before each change, the value it wrote last must still
// be there.
int secondLibraryRounds() {
  SecondLibrary lib;
  if (!lib.ok()) return 20;
  LerFn ler = lib.ler;
  AlterarFn alterar = lib.alterar;
  struct Key {
    const char* section;
    const char* key;
    const char* prefix;
  } keys[] = {{"KV410", "SIMBOLO_MOEDA", "R$"}, {"SAT", "APLICATIVO_CONSULTA", "APP"}};
  for (int i = 0; i < kRounds; ++i) {
    for (const Key& k : keys) {
      char buf[64];
      // Round 0 has nothing of its own to read back. In round 12 the currency key must still read
      // "R$11"; anything else means the other process's save overwrote it.
      if (i > 0) {
        std::string last = k.prefix + std::to_string(i - 1);
        if (ler(k.section, k.key, buf, sizeof buf) != 0 || last != buf) {
          std::fprintf(stderr, "%s/%s: wrote %s, reads %s\n", k.section, k.key, last.c_str(), buf);
          return 22;
        }
      }
      std::string value = k.prefix + std::to_string(i);
      int r = alterar(k.section, k.key, value.c_str());
      if (r != 0) {
        std::fprintf(stderr, "%s/%s = %s: %d\n", k.section, k.key, value.c_str(), r);
        return 23;
      }
    }
  }
  return 0;
}

pid_t spawn(int (*rounds)()) {
  pid_t pid = fork();
  // The child leaves through _exit, so it neither returns into the test body nor runs the exit
  // handlers and buffered output inherited from the parent.
  if (pid == 0) _exit(rounds());
  return pid;
}

// The trailing number of a value such as "R$12"; -1 when absent.
long counter(const std::map<std::string, std::string>& keys, const std::string& name, const char* prefix) {
  auto it = keys.find(name);
  // A missing key and a value with another prefix both give -1, which sorts below round 0. "R$12"
  // with prefix "R$" gives 12.
  if (it == keys.end() || it->second.compare(0, std::strlen(prefix), prefix) != 0) return -1;
  return std::strtol(it->second.c_str() + std::strlen(prefix), nullptr, 10);
}

}  // namespace

TEST(SharedIni, TwoLibrariesSavingAtOnceLoseNoKeyAndNeverShowAPartialFile) {
  // The file exists before either process starts, so neither one has to create it while the other
  // is already saving.
  ASSERT_EQ(1, createFileOfConfiguration(kIni));
  pid_t first = spawn(firstLibraryRounds);
  pid_t second = spawn(secondLibraryRounds);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);

  // The reader: no snapshot may be cut short or go back on what an earlier
  // one showed (a key of either library lost, then written again).
  int firstStatus = -1, secondStatus = -1;
  // The counters start at -1, the same value an absent key gives, so snapshots taken before the
  // first write are no fault.
  long keysSeen = 0, moedaSeen = -1, appSeen = -1;
  int snapshots = 0, faults = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while ((firstStatus < 0 || secondStatus < 0) && std::chrono::steady_clock::now() < deadline) {
    int st;
    // WNOHANG returns at once, and the pid comes back only when the child has ended. A negative
    // status therefore means it is still running, and an ended child is not waited for twice.
    if (firstStatus < 0 && waitpid(first, &st, WNOHANG) == first) firstStatus = st;
    if (secondStatus < 0 && waitpid(second, &st, WNOHANG) == second) secondStatus = st;
    // Read after the polls, so the round that sees the last child end still checks the finished
    // file.
    const std::string text = fileText();
    ++snapshots;
    auto keys = keysOf(text);
    long n = 0;
    while (keys.count("KV410/CHAVE_A_" + std::to_string(n))) ++n;
    long moeda = counter(keys, "KV410/SIMBOLO_MOEDA", "R$");
    long app = counter(keys, "SAT/APLICATIVO_CONSULTA", "APP");
    // A cut-off file would lack its final line ending or one of these keys, taken from two
    // different sections.
    bool whole = !text.empty() && (text.back() == '\n' || text.back() == '\r') && keys.count("KV410/PORTA") && keys.count("SAT/VALOR_TRIBUTOS");
    // faults rises only when a check has failed, and only the first three print the whole file,
    // which keeps the output short.
    if ((!whole || n < keysSeen || moeda < moedaSeen || app < appSeen) && ++faults <= 3)
      ADD_FAILURE() << "snapshot " << snapshots << ": " << n << " keys after " << keysSeen << ", R$" << moeda
                    << " after R$" << moedaSeen << ", APP" << app << " after APP" << appSeen << "\n"
                    << text;
    // The highest count is kept, not the latest. After 40 keys, a snapshot with 12 and then one
    // with 30 are both faults.
    keysSeen = std::max(keysSeen, n);
    moedaSeen = std::max(moedaSeen, moeda);
    appSeen = std::max(appSeen, app);
  }
  // Reached only past the deadline. The killed child is reaped here, and its status then fails
  // WIFEXITED below.
  if (firstStatus < 0) kill(first, SIGKILL), waitpid(first, &firstStatus, 0);
  if (secondStatus < 0) kill(second, SIGKILL), waitpid(second, &secondStatus, 0);
  ASSERT_TRUE(WIFEXITED(firstStatus)) << "first library's process did not finish";
  ASSERT_TRUE(WIFEXITED(secondStatus)) << "second library's process did not finish";
  EXPECT_EQ(0, WEXITSTATUS(firstStatus));
  EXPECT_EQ(0, WEXITSTATUS(secondStatus));

  auto keys = keysOf(fileText());
  // operator[] gives an empty string for a lost key, so the comparison fails and names the round.
  for (int i = 0; i < kRounds; ++i) EXPECT_EQ(std::to_string(i), keys["KV410/CHAVE_A_" + std::to_string(i)]) << i;
  EXPECT_EQ("R$" + std::to_string(kRounds - 1), keys["KV410/SIMBOLO_MOEDA"]);
  EXPECT_EQ("APP" + std::to_string(kRounds - 1), keys["SAT/APLICATIVO_CONSULTA"]);
  // With too few snapshots the reader would have watched hardly any of the saving.
  EXPECT_GT(snapshots, 10);
}

TEST(SharedIni, ByteOrderMarkAndEmptySectionSurviveBothLibraries) {
  const std::string bom = "\xEF\xBB\xBF";
  kvtest::writeFile(kIni, bom + "[KV410]\nTAMANHO_QRCODE=6\nCABECALHO=LOJA\n[]\nSEM_SECAO=1\n[SAT]\nVALOR_TRIBUTOS=0\n");
  {
    // The second library's load sees the first section and rewrites the
    // file with its missing keys.
    SecondLibrary lib;
    ASSERT_TRUE(lib.ok());
    EXPECT_EQ("6", lib.read("KV410", "TAMANHO_QRCODE"));
    EXPECT_EQ(0, lib.alterar("KV410", "CABECALHO", "NOVA"));
    const std::string text = fileText();
    // This library puts a line break after the mark and writes indented "KEY = value" lines. The
    // checks after the block expect the first library's "KEY=value" form, without that break.
    EXPECT_EQ(0u, text.find(bom + "\n[KV410]\n"));
    EXPECT_EQ(text.find("[KV410]"), text.rfind("[KV410]")) << text;  // not added again
    EXPECT_NE(std::string::npos, text.find("\n[]\n   SEM_SECAO = 1\n")) << text;
  }
  CFG record;
  ASSERT_EQ(1, CarregarINI(kIni, &record));
  // Finding 6 shows that the mark before [KV410] does not hide the first section from the loader.
  EXPECT_EQ(6, record.TAMANHO_QRCODE);
  EXPECT_EQ("NOVA", std::string(record.CABECALHO));
  ASSERT_EQ(1, setValChave("KV410", "CABECALHO", "OUTRA", kIni));
  ASSERT_EQ(1, SalvarINI(kIni, &record));
  const std::string text = fileText();
  EXPECT_EQ(0u, text.find(bom + "[KV410]\n"));
  EXPECT_NE(std::string::npos, text.find("\n[]\nSEM_SECAO=1\n")) << text;
  // This key was not in the text written at the start; the second library's load added it.
  EXPECT_NE(std::string::npos, text.find("\nLARGURA_BOBINA=80\n")) << text;  // the other library's keys stay
  EXPECT_EQ(1, CarregarINI(kIni, &record));
  EXPECT_EQ(6, record.TAMANHO_QRCODE);
}

TEST(SharedIni, EachLibraryWaitsWhileTheLockFileIsHeld) {
  ASSERT_EQ(1, createFileOfConfiguration(kIni));
  SecondLibrary lib;  // loaded first: its load completes the file
  ASSERT_TRUE(lib.ok());
  struct Row {
    int n;
    std::function<bool()> save;
    const char* line;
  } rows[] = {
      {1, [] { return setValChave("KV410", "CABECALHO", "PRIMEIRA", kIni) == 1; }, "CABECALHO=PRIMEIRA\n"},
      {2, [&] { return lib.alterar("KV410", "CABECALHO", "SEGUNDA") == 0; }, "CABECALHO = SEGUNDA\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    const std::string before = fileText();
    int fd = open("CONVERSOR.ini.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file description, so this lock also blocks a descriptor that the
    // same process opens separately.
    ASSERT_EQ(0, flock(fd, LOCK_EX));
    // The task runs on its own thread, so the future can be polled with a time limit while the
    // save is blocked.
    std::packaged_task<bool()> task(r.save);
    std::future<bool> done = task.get_future();
    std::thread saver(std::move(task));
    // Held by us: the save must not get through.
    EXPECT_EQ(std::future_status::timeout, done.wait_for(std::chrono::milliseconds(300)));
    EXPECT_EQ(before, fileText());
    // Closing the only descriptor releases the lock, and the waiting save can go on.
    close(fd);
    EXPECT_EQ(std::future_status::ready, done.wait_for(std::chrono::seconds(10)));
    saver.join();
    EXPECT_TRUE(done.get());
    EXPECT_NE(std::string::npos, fileText().find(r.line)) << fileText();
  }
}
