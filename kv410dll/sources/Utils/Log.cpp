#include "Utils/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "Utils/Seams.h"
#include "Utils/Utils.h"

extern "C" {
FILE* logFile = nullptr;
}

namespace {

// logFile is one process-wide pointer; unlocked entries may log from several
// threads at once, so every use of it is serialised here. The log switch and
// the transport name are read from the configuration record under this lock
// too, and a load replaces the record under it (copyConfiguration).
std::mutex& fileLock() {
  static std::mutex m;
  return m;
}

// With fileLock held.
bool loggingOnLocked() {
  char c = MasterController::getInstance()->cfg.LOG;
  return c == 's' || c == 'S' || c == '1';
}

// With fileLock held.
std::string logFileNameLocked() {
  if (!loggingOnLocked()) return std::string();
  const CFG& cfg = MasterController::getInstance()->cfg;
  std::string metodo(cfg.METODO_DE_COMUNICACAO, strnlen(cfg.METODO_DE_COMUNICACAO, sizeof cfg.METODO_DE_COMUNICACAO));
  const char* fmt = metodo.find("ETHERNET") != std::string::npos ? "%s-ETHERNET-%s.log" : "%s-SERIAL-%s.log";
  char name[64];
  std::snprintf(name, sizeof name, fmt, "LOG-KV410", tarvik::kv410::getDayOfWeek());
  return name;
}

// Appends, creating the file private to its owner: log lines may carry
// receipt data.
FILE* openForAppend(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, "a");
  if (!f) ::close(fd);
  return f;
}

const char* levelText(int level) {
  switch (level) {
    case 1: return "DEBUG";
    case 2: return "INFO";
    case 3: return "WARN";
    case 4: return "ERROR";
    default: return "";
  }
}

struct tm localNow() {
  time_t now = Seams::wallTime();
  struct tm t;
  std::memset(&t, 0, sizeof t);
  localtime_r(&now, &t);
  return t;
}

}  // namespace

void log(LogLevel level, const char* file, const char* function, int line, const std::string& message) {
  (void)file;
  int lv = static_cast<int>(level);
  if (lv <= 0) return;
  if (!function) function = "";

  std::lock_guard<std::mutex> g(fileLock());
  if (!loggingOnLocked()) return;
  std::string path = "./" + logFileNameLocked();
  // The time is taken before the date.
  std::string timeText = tarvik::kv410::getCurrentTime();
  std::string stamp = tarvik::kv410::getCurrentDate() + " " + timeText;

  logFile = openForAppend(path);
  if (!logFile) std::fprintf(stderr, "Erro ao escrever no arquivo: %s\n", path.c_str());
  const char* text = levelText(lv);
  std::string console = Utils::asciiToUtf8(message);

  if (lv == 1) {
    std::fprintf(stderr, "[%s]\t%s %s: %d\t**%s\n", text, stamp.c_str(), function, line, console.c_str());
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    return;
  }
  std::fprintf(stdout, "[%s]\t%s %s: %d\t**%s\n", text, stamp.c_str(), function, line, console.c_str());
  if (logFile) {
    std::fprintf(logFile, "[%s]\t%s: %s\n", text, stamp.c_str(), message.c_str());
    std::fclose(logFile);
    logFile = nullptr;
  }
}

std::string getLogFileName() {
  std::lock_guard<std::mutex> g(fileLock());
  return logFileNameLocked();
}

bool logEnabled() {
  std::lock_guard<std::mutex> g(fileLock());
  return loggingOnLocked();
}

void copyConfiguration(CFG& target, const CFG& source) {
  std::lock_guard<std::mutex> g(fileLock());
  std::memcpy(&target, &source, sizeof target);
}

void logSeparator(const std::string& text) {
  std::string timeText = tarvik::kv410::getCurrentTime();
  const char* fmt = "\n=== %s: %s ======================================================================\n";
  std::lock_guard<std::mutex> g(fileLock());
  std::string path = "./" + logFileNameLocked();
  logFile = openForAppend(path);
  if (!logFile) std::fprintf(stderr, "Erro ao escrever no arquivo: %s\n", path.c_str());
  std::fprintf(stdout, fmt, text.c_str(), timeText.c_str());
  if (logFile) {
    std::fprintf(logFile, fmt, text.c_str(), timeText.c_str());
    std::fclose(logFile);
    logFile = nullptr;
  }
}

void Criar_ArqStatus(const std::string& text) {
  const char* path = "./status";
  std::lock_guard<std::mutex> g(fileLock());
  logFile = std::fopen(path, "w");
  if (!logFile) {
    std::fprintf(stderr, "Erro ao escrever no arquivo: %s\n", path);
    return;
  }
  std::fprintf(logFile, "%s\n", text.c_str());
  std::fflush(logFile);
  int fd = Utils::Filetoint(logFile);
  if (fd != 0) fsync(fd);
  std::fclose(logFile);
  logFile = nullptr;
}

namespace tarvik {
namespace kv410 {

std::string getCurrentTime() {
  struct tm t = localNow();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return std::string(buf).substr(0, 8);
}

std::string getCurrentDate() {
  struct tm t = localNow();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return std::string(buf).substr(0, 10);
}

std::string getCurrentDateTime() { return getCurrentDate() + "T" + getCurrentTime(); }

int getTimeZoneMinutes() {
  struct tm t = localNow();
  return static_cast<int>(t.tm_gmtoff / 60);
}

int getTimeZone() { return getTimeZoneMinutes() / 60; }

std::string getCurrentDateTimeZone() {
  // The zone keeps its minutes: +05:30 is not +05:00.
  int minutes = getTimeZoneMinutes();
  char sign = minutes >= 0 ? '+' : '-';
  if (minutes < 0) minutes = -minutes;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, minutes / 60, minutes % 60);
  return getCurrentDateTime() + buf;
}

int getCurrentYear() { return localNow().tm_year + 1900; }

const char* getDayOfWeek() {
  static const char* const names[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
  time_t now = Seams::wallTime();
  struct tm t;
  std::memset(&t, 0, sizeof t);
  if (!gmtime_r(&now, &t) || t.tm_wday < 0 || t.tm_wday > 6) return "Error";
  return names[t.tm_wday];
}

char* curretDateTimeForFile(const char* prefix) {
  struct tm t = localNow();
  if (!prefix) prefix = "";
  int n = std::snprintf(nullptr, 0, "%s.%04d%02d%02d.%02d%02d%02d", prefix, t.tm_year + 1900, t.tm_mon + 1,
                        t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  char* out = new char[n + 1];
  std::snprintf(out, n + 1, "%s.%04d%02d%02d.%02d%02d%02d", prefix, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return out;
}

}  // namespace kv410
}  // namespace tarvik
