#pragma once
// Logging of the first library, the date and time texts behind it, and the
// one-line status file "status".
#include <string>

enum class LogLevel : int { DEBUG = 1, INFO = 2, WARN = 3, ERROR = 4 };

// Writes one message when CFG::LOG is 's', 'S' or '1': DEBUG to standard
// error only, higher levels to standard output and appended to the weekday's
// log file. `file` is the caller's source name and is not written anywhere.
void log(LogLevel level, const char* file, const char* function, int line, const std::string& message);

// "LOG-KV410-SERIAL-<weekday>.log" or "LOG-KV410-ETHERNET-<weekday>.log";
// empty when logging is off.
std::string getLogFileName();

// Whether CFG::LOG switches logging on, read as log() reads it.
bool logEnabled();

// Copies a whole configuration record while no message reads the log switch
// or the transport name from it: a load puts its result in place this way.
struct CFG;
void copyConfiguration(CFG& target, const CFG& source);

// A separator line to standard output and the log file.
void logSeparator(const std::string& text);

// Replaces "./status" with text and LF, forced to disk.
void Criar_ArqStatus(const std::string& text);

namespace tarvik {
namespace kv410 {
std::string getCurrentTime();          // local HH:MM:SS
std::string getCurrentDate();          // local YYYY-MM-DD
std::string getCurrentDateTime();      // date "T" time
std::string getCurrentDateTimeZone();  // date "T" time and the zone as +HH:MM / -HH:MM
int getTimeZone();                     // local offset from UTC in whole hours, toward zero
int getTimeZoneMinutes();              // local offset from UTC in minutes
int getCurrentYear();
const char* getDayOfWeek();            // Portuguese weekday of the current UTC date
// "<prefix>.YYYYMMDD.HHMMSS" in local time; the caller frees it with delete[].
char* curretDateTimeForFile(const char* prefix);
}  // namespace kv410
}  // namespace tarvik
