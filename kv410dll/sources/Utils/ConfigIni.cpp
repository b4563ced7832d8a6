#include "Utils/ConfigIni.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <boost/optional.hpp>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "KV410DLL.h"
#include "Utils/Log.h"

namespace pt = boost::property_tree;

namespace {

const char* const kSource = "sources/Utils/ConfigIni";

// Lines end LF then CR, the first line included.
const char kTemplate[] =
    "\n\r"
    "[KV410]\n\r"
    "   PORTA = /dev/ttyACM0\n\r"
    "   VELOCIDADE = 115200\n\r"
    "   CODEPAGE_AUTOMATICO = 1\n\r"
    "   ENTERAUTOMATICO = 0\n\r"
    "   ENTER_ALINHAMENTO = 0\n\r"
    "   TABULACAO = NULL\n\r"
    "   METODO_DE_COMUNICACAO = SERIAL\n\r"
    "   TAMANHO_QRCODE = 3\n\r"
    "   IP_E_PORTA = NULL\n\r"
    "   ALTURA_CABECALHO = 4\n\r"
    "   CABECALHO = NULL\n\r"
    "   PATH_LOGO_XML = NULL\n\r"
    "   GUILHOTINA_PDF = 0\n\r"
    "   GUILHOTINA_CUPOM = 1\n\r"
    "   TIMEOUT = 30000\n\r"
    "   ESPACAMENTO_XML = 4\n\r"
    "[NFCE]\n\r"
    "   WS_CONSULTA_QRCODE = NULL\n\r"
    "   URL_CONSULTA = NULL\n\r"
    "   INFO_DETALHE_VENDA = NULL\n\r"
    "   MSG_APROVEITAMENTO_ICMS=1\n\r"
    "[SAT]\n\r"
    "   VALOR_TRIBUTOS=0\n\r"
    "   INFO_DETALHE_VENDA = 1\n\r";
static_assert(sizeof kTemplate - 1 == 579, "the template is 579 bytes");

// The value buffer of the load: a value this long or longer reads as absent.
const size_t kValueRoom = 1000;

bool fileMissing(const char* path) {
  struct stat st;
  return stat(path, &st) != 0 && errno == ENOENT;
}

// A Windows editor starts the file with a UTF-8 byte-order mark.
const char kBom[] = "\xEF\xBB\xBF";
const size_t kBomSize = 3;
// A configuration file larger than this is not one: it is not read.
const off_t kMaxFileSize = 4 * 1024 * 1024;

// The whole file, opened without blocking and only when it is a regular file.
bool readConfigFile(const char* path, std::string& text) {
  text.clear();
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
  char buf[4096];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buf, static_cast<size_t>(n));
    ok = text.size() <= static_cast<size_t>(kMaxFileSize);
  }
  ::close(fd);
  if (!ok) text.clear();
  return ok;
}

// Parses the whole file; any failure of the reader (unopenable file,
// malformed line, a key or section given twice in any case) stays here.
// `bom` tells whether the file started with a byte-order mark, which the
// parser never sees and a rewrite puts back.
bool parseFile(const char* path, pt::iptree& tree, bool* bom = nullptr) {
  if (bom) *bom = false;
  tree.clear();
  std::string text;
  if (!readConfigFile(path, text)) {
    log(LogLevel::ERROR, kSource, "parseFile", __LINE__, std::string("CONVERSOR.ini ilegivel: ") + path);
    return false;
  }
  bool marked = text.compare(0, kBomSize, kBom) == 0;
  if (marked) text.erase(0, kBomSize);
  try {
    std::istringstream in(text);
    pt::ini_parser::read_ini(in, tree);
    if (bom) *bom = marked;
    return true;
  } catch (const std::exception& e) {
    // The parser's message names the line, never a value.
    log(LogLevel::ERROR, kSource, "parseFile", __LINE__, std::string("CONVERSOR.ini ilegivel: ") + e.what());
  } catch (...) {
    log(LogLevel::ERROR, kSource, "parseFile", __LINE__, "CONVERSOR.ini ilegivel.");
  }
  tree.clear();
  return false;
}

bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The file itself, or through a symbolic link the file it names: the link
// is kept and what it points to is replaced.
bool resolvedPath(const char* path, std::string& target) {
  target = path;
  struct stat lst;
  if (lstat(path, &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char real[PATH_MAX];
    if (!realpath(path, real)) return false;
    target = real;
  }
  return true;
}

// How long a save waits for the other holder of the lock before it fails.
const std::chrono::milliseconds kLockWait(5000);

// The advisory lock that both libraries take around every read-modify-write
// of the configuration file, so neither rewrites the file from a copy the
// other has just changed: an exclusive flock on "<file>.lock" in the same
// folder (beside the file a link names), made when missing and left there.
// flock conflicts between any two opens, in one process or in two.
class FileLock {
 public:
  explicit FileLock(const char* path) {
    std::string target;
    if (!resolvedPath(path, target)) return;
    const std::string name = target + ".lock";
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    // A lock file made by another user may be ours only to read: flock
    // works on that too.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) release();
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (fd_ >= 0 && !held_) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
      } else if (errno == EINTR) {
        continue;
      } else if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
        log(LogLevel::ERROR, kSource, "FileLock", __LINE__, "CONVERSOR.ini: trava nao obtida.");
        release();
      } else {
        // Short: the other library frees the lock only between two of its
        // saves, and a waiter that looks too seldom can miss every gap.
        struct timespec pause = {0, 100 * 1000};
        nanosleep(&pause, nullptr);
      }
    }
  }
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }

 private:
  void release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
    held_ = false;
  }
  int fd_ = -1;
  bool held_ = false;
};

// Replaces the file in one step: the content goes to a new file in the same
// folder, which is then renamed over it. The other library shares this file,
// and a crash half-way must never leave it empty or cut short.
bool replaceFile(const char* path, const std::string& content) {
  std::string target;
  if (!resolvedPath(path, target)) return false;
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  // A file we may not write stays as it is, as an in-place write would.
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;

  std::string dir = ".";
  std::string base = target;
  size_t slash = target.rfind('/');
  if (slash != std::string::npos) {
    dir = slash == 0 ? "/" : target.substr(0, slash);
    base = target.substr(slash + 1);
  }
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = dir + "/." + base + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    // 0666 less the umask, as a file made by fopen would be.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  if (exists) {
    if (geteuid() == 0 && fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Not fatal: the file stays readable by its mode.
    }
    ok = fchmod(fd, st.st_mode & 07777) == 0;
  }
  ok = ok && writeAll(fd, content) && fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool writeTree(const char* path, const pt::iptree& tree, bool bom) {
  std::ostringstream out;
  if (bom) out << kBom;
  try {
    pt::ini_parser::write_ini(out, tree);
  } catch (const std::exception& e) {
    log(LogLevel::ERROR, kSource, "writeTree", __LINE__, std::string("CONVERSOR.ini: ") + e.what());
    return false;
  }
  return replaceFile(path, out.str());
}

// The value at section.key, absent also when it is too long for the buffer.
bool valueOf(const pt::iptree& tree, const char* section, const char* key, std::string& out) {
  boost::optional<const pt::iptree&> sec = tree.get_child_optional(pt::iptree::path_type(section, '\0'));
  if (!sec) return false;
  boost::optional<const pt::iptree&> node = sec->get_child_optional(pt::iptree::path_type(key, '\0'));
  if (!node) return false;
  if (node->data().size() >= kValueRoom) return false;
  out = node->data();
  return true;
}

void putValue(pt::iptree& tree, const char* section, const char* key, const std::string& value) {
  // A line break would end the line early and turn the rest into
  // another key or section: keep the value to its first line.
  std::string v = value.substr(0, value.find_first_of("\r\n"));
  pt::iptree* sec;
  boost::optional<pt::iptree&> found = tree.get_child_optional(pt::iptree::path_type(section, '\0'));
  if (found)
    sec = &*found;
  else
    sec = &tree.push_back(std::make_pair(std::string(section), pt::iptree()))->second;
  boost::optional<pt::iptree&> node = sec->get_child_optional(pt::iptree::path_type(key, '\0'));
  if (node)
    node->data() = v;
  else
    sec->push_back(std::make_pair(std::string(key), pt::iptree(v)));
}

// The text of a fixed-width field: up to its first zero or its width.
template <size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void setText(char (&field)[N], const std::string& value) {
  std::memset(field, 0, N);
  std::memcpy(field, value.data(), value.size() < N ? value.size() : N);
}

// Leading decimal digits with an optional sign, as atoi reads them, but
// clamped instead of overflowing.
long long number(const std::string& value) {
  errno = 0;
  long long v = std::strtoll(value.c_str(), nullptr, 10);
  return v;
}

int toInt(const std::string& value) {
  long long v = number(value);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// The first entry of the table that the value is a leading part of.
int deviceIndex(const std::string& value, const char* const* table, int count) {
  for (int i = 0; i < count; ++i) {
    if (table[i] && std::strlen(table[i]) >= value.size() && std::strncmp(table[i], value.c_str(), value.size()) == 0)
      return i;
  }
  return 0;
}

const int kSerialCount = 33;
const int kUsbCount = 11;

bool isUsb(const CFG& cfg) { return text(cfg.METODO_DE_COMUNICACAO) == "USB"; }

bool startsNU(const char (&field)[2]) { return field[0] == 'N' && field[1] == 'U'; }

}  // namespace

bool checkFileExists(const char* path) {
  if (!path) return false;
  FILE* f = std::fopen(path, "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

int createFileOfConfiguration(const char* path) {
  if (!path) return 0;
  FileLock lock(path);
  if (!lock.held()) return 0;
  return replaceFile(path, std::string(kTemplate, sizeof kTemplate - 1)) ? 1 : 0;
}

void cleanValues(CFG* cfg) {
  if (!cfg) return;
  char modo = cfg->MODO_GAVETA;
  char linhas[sizeof cfg->LINHAS_GUILHOTINA];
  std::memcpy(linhas, cfg->LINHAS_GUILHOTINA, sizeof linhas);
  std::memset(cfg, 0, sizeof *cfg);
  cfg->MSG_APROVEITAMENTO_ICMS = 1;
  cfg->MODO_GAVETA = modo;
  std::memcpy(cfg->LINHAS_GUILHOTINA, linhas, sizeof linhas);
}

void getValChave(const char* section, const char* key, char* out, unsigned size, const char* path) {
  if (!out || size == 0) return;
  out[0] = '\0';
  if (!section || !key || !path) return;
  pt::iptree tree;
  if (!parseFile(path, tree)) return;
  std::string v;
  if (valueOf(tree, section, key, v) && v.size() < size) std::memcpy(out, v.c_str(), v.size() + 1);
}

int setValChave(const char* section, const char* key, const char* value, const char* path) {
  if (!section || !key || !value || !path) return 0;
  FileLock lock(path);
  if (!lock.held()) return 0;
  pt::iptree tree;
  bool bom;
  if (!parseFile(path, tree, &bom)) return 0;
  putValue(tree, section, key, value);
  return writeTree(path, tree, bom) ? 1 : 0;
}

int CarregarINI(const char* path, CFG* cfg) {
  if (!path || !cfg) return 0;
  if (fileMissing(path)) {
    // Made from the template only while it is still missing under the lock:
    // the other library may have just made it.
    FileLock lock(path);
    if (lock.held() && fileMissing(path)) replaceFile(path, std::string(kTemplate, sizeof kTemplate - 1));
  }
  pt::iptree tree;
  // Parsed before the reset, so a failure is still logged under the
  // switch in force.
  bool parsed = parseFile(path, tree);
  cleanValues(cfg);
  if (!parsed) {
    // Every field at its absent-key value; the file is not touched: it may
    // hold the other library's keys.
    cfg->MSG_APROVEITAMENTO_ICMS = 0;
    return 0;
  }

  std::string v;
  auto get = [&](const char* section, const char* key) {
    v.clear();
    return valueOf(tree, section, key, v);
  };
  auto firstChar = [&](const char* section, const char* key) -> char { return get(section, key) && !v.empty() ? v[0] : 0; };

  // The method first: it says which device table PORTA names.
  if (get("KV410", "METODO_DE_COMUNICACAO")) setText(cfg->METODO_DE_COMUNICACAO, v);
  if (get("KV410", "PORTA"))
    cfg->PORTA = isUsb(*cfg) ? deviceIndex(v, usblinux, kUsbCount) : deviceIndex(v, Portslinux, kSerialCount);
  if (get("KV410", "VELOCIDADE")) {
    static const long long speeds[] = {0, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    long long n = number(v);
    for (int i = 0; i < 8; ++i)
      if (speeds[i] == n) cfg->VELOCIDADE = i;
  }
  if (get("KV410", "TAMANHO_QRCODE")) cfg->TAMANHO_QRCODE = toInt(v);
  cfg->CODEPAGE_AUTOMATICO = firstChar("KV410", "CODEPAGE_AUTOMATICO");
  cfg->ENTERAUTOMATICO = firstChar("KV410", "ENTERAUTOMATICO");
  cfg->ENTER_ALINHAMENTO = firstChar("KV410", "ENTER_ALINHAMENTO");
  cfg->LOG = firstChar("SISTEMA", "LOG");
  if (get("KV410", "TABULACAO")) setText(cfg->TABULACAO, v);
  if (get("KV410", "IP_E_PORTA")) setText(cfg->IP_E_PORTA, v);
  if (get("KV410", "ALTURA_CABECALHO")) setText(cfg->ALTURA_CABECALHO, v);
  if (get("KV410", "CABECALHO")) setText(cfg->CABECALHO, v);
  if (get("KV410", "PATH_LOGO_XML")) setText(cfg->PATH_LOGO_XML, v);
  if (get("KV410", "GUILHOTINA_PDF")) setText(cfg->GUILHOTINA_PDF, v);
  if (get("KV410", "GUILHOTINA_CUPOM")) setText(cfg->GUILHOTINA_CUPOM, v);
  if (get("KV410", "TIMEOUT")) setText(cfg->TIMEOUT, v);
  if (get("KV410", "ESPACAMENTO_XML")) setText(cfg->ESPACAMENTO_XML, v);
  if (get("NFCE", "WS_CONSULTA_QRCODE")) setText(cfg->WS_CONSULTA_QRCODE, v);
  if (get("NFCE", "URL_CONSULTA")) setText(cfg->URL_CONSULTA, v);
  if (get("NFCE", "INFO_DETALHE_VENDA")) setText(cfg->INFO_DETALHE_VENDA_NFCE, v);
  // An absent key reads as 0 here too, not as the reset value 1.
  cfg->MSG_APROVEITAMENTO_ICMS = get("NFCE", "MSG_APROVEITAMENTO_ICMS") ? toInt(v) : 0;
  if (get("SAT", "VALOR_TRIBUTOS")) setText(cfg->VALOR_TRIBUTOS, v);
  if (get("SAT", "INFO_DETALHE_VENDA")) setText(cfg->INFO_DETALHE_VENDA_SAT, v);
  return 1;
}

int SalvarINI(const char* path, CFG* cfg) {
  if (!path || !cfg) return 0;
  FileLock lock(path);
  if (!lock.held()) return 0;
  pt::iptree tree;
  bool bom = false;
  if (fileMissing(path)) {
    // A missing file starts from the template and gets the values in the
    // same single write.
    try {
      std::istringstream in(std::string(kTemplate, sizeof kTemplate - 1));
      pt::ini_parser::read_ini(in, tree);
    } catch (...) {
      return 0;
    }
  } else if (!parseFile(path, tree, &bom)) {
    return 0;
  }

  auto put = [&](const char* section, const char* key, const std::string& value) {
    putValue(tree, section, key, value);
  };
  auto oneOrZero = [](char c) { return std::string(c == '0' ? "0" : "1"); };

  // The tables are exported data: an entry the application cleared names nothing.
  const char* nome = nullptr;
  if (isUsb(*cfg)) {
    if (cfg->PORTA >= 0 && cfg->PORTA < kUsbCount) nome = usblinux[cfg->PORTA];
  } else if (cfg->PORTA >= 0 && cfg->PORTA < kSerialCount) {
    nome = Portslinux[cfg->PORTA];
  }
  const std::string porta = nome ? nome : "";
  put("KV410", "PORTA", porta);
  put("KV410", "VELOCIDADE", cfg->VELOCIDADE >= 0 && cfg->VELOCIDADE <= 7 ? Velocidades[cfg->VELOCIDADE] : "115200");
  put("KV410", "CODEPAGE_AUTOMATICO", oneOrZero(cfg->CODEPAGE_AUTOMATICO));
  put("KV410", "ENTERAUTOMATICO", oneOrZero(cfg->ENTERAUTOMATICO));
  put("KV410", "ENTER_ALINHAMENTO", oneOrZero(cfg->ENTER_ALINHAMENTO));
  put("KV410", "TABULACAO", text(cfg->TABULACAO));
  put("KV410", "METODO_DE_COMUNICACAO", text(cfg->METODO_DE_COMUNICACAO));
  put("KV410", "TAMANHO_QRCODE", std::to_string(cfg->TAMANHO_QRCODE));
  put("KV410", "IP_E_PORTA", text(cfg->IP_E_PORTA));
  put("KV410", "ALTURA_CABECALHO", text(cfg->ALTURA_CABECALHO));
  put("KV410", "CABECALHO", text(cfg->CABECALHO));
  put("KV410", "PATH_LOGO_XML", text(cfg->PATH_LOGO_XML));
  put("KV410", "GUILHOTINA_PDF", startsNU(cfg->GUILHOTINA_PDF) ? "0" : text(cfg->GUILHOTINA_PDF));
  put("KV410", "GUILHOTINA_CUPOM", startsNU(cfg->GUILHOTINA_CUPOM) ? "1" : text(cfg->GUILHOTINA_CUPOM));
  put("KV410", "TIMEOUT", cfg->TIMEOUT[0] ? text(cfg->TIMEOUT) : "30000");
  put("KV410", "ESPACAMENTO_XML", cfg->ESPACAMENTO_XML[0] ? text(cfg->ESPACAMENTO_XML) : "4");
  put("NFCE", "WS_CONSULTA_QRCODE", text(cfg->WS_CONSULTA_QRCODE));
  put("NFCE", "URL_CONSULTA", text(cfg->URL_CONSULTA));
  put("NFCE", "INFO_DETALHE_VENDA", startsNU(cfg->INFO_DETALHE_VENDA_NFCE) ? "NULL" : text(cfg->INFO_DETALHE_VENDA_NFCE));
  put("NFCE", "MSG_APROVEITAMENTO_ICMS", std::to_string(cfg->MSG_APROVEITAMENTO_ICMS));
  put("SAT", "INFO_DETALHE_VENDA", startsNU(cfg->INFO_DETALHE_VENDA_SAT) ? "NULL" : text(cfg->INFO_DETALHE_VENDA_SAT));
  std::string tributos = text(cfg->VALOR_TRIBUTOS);
  put("SAT", "VALOR_TRIBUTOS", tributos == "S" || tributos == "1" ? "1" : "0");
  // 's' and any other value leave the file's LOG as it is.
  if (cfg->LOG == 'S' || cfg->LOG == '1')
    put("SISTEMA", "LOG", "1");
  else if (cfg->LOG == '0')
    put("SISTEMA", "LOG", "0");

  return writeTree(path, tree, bom) ? 1 : 0;
}
