#include "Utils/Sdk.h"

#include <sys/time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Utils/Seams.h"

namespace SDK {

// ---- time values

TIMER_COUNTER::TIMER_COUNTER() : sub(0), whole(0) {}

TIMER_COUNTER::TIMER_COUNTER(unsigned long w, unsigned long s)
    : sub(static_cast<int32_t>(s % 1000000UL)), whole(static_cast<uint32_t>(w + s / 1000000UL)) {}

TIMER_COUNTER TIMER_COUNTER::Update() {
  whole = GetTickCount();
  sub = 0;
  return *this;
}

void TIMER_COUNTER::Clear() {
  whole = 0;
  sub = 0;
}

TIMER_COUNTER& TIMER_COUNTER::operator+=(const TIMER_COUNTER& o) {
  whole += o.whole;
  sub += o.sub;
  if (sub >= 1000000) {
    sub -= 1000000;
    ++whole;
  }
  return *this;
}

TIMER_COUNTER& TIMER_COUNTER::operator-=(const TIMER_COUNTER& o) {
  whole -= o.whole;
  sub -= o.sub;
  if (sub < 0) {
    sub += 1000000;
    --whole;
  }
  return *this;
}

TIMER_COUNTER TIMER_COUNTER::operator+(const TIMER_COUNTER& o) const {
  TIMER_COUNTER r(*this);
  return r += o;
}

TIMER_COUNTER TIMER_COUNTER::operator-(const TIMER_COUNTER& o) const {
  TIMER_COUNTER r(*this);
  return r -= o;
}

bool TIMER_COUNTER::operator<(const TIMER_COUNTER& o) const {
  return whole != o.whole ? whole < o.whole : sub < o.sub;
}

bool TIMER_COUNTER::operator>(const TIMER_COUNTER& o) const {
  return whole != o.whole ? whole > o.whole : sub > o.sub;
}

namespace {
const unsigned char CORRENDO = 1, PARADO = 2;
TIMER_COUNTER agora() {
  TIMER_COUNTER t;
  t.Update();
  return t;
}
}  // namespace

CHRONOMETER::CHRONOMETER() : flags(PARADO) {}

void CHRONOMETER::Reset() {
  TIMER_COUNTER::Clear();
  inicio.Clear();
  flags = PARADO;
}

void CHRONOMETER::Start() {
  if (!(flags & PARADO)) return;
  inicio = agora();
  flags = CORRENDO;
}

void CHRONOMETER::Continue() { Start(); }

void CHRONOMETER::Pause() {
  Update();
  flags = PARADO;
}

TIMER_COUNTER CHRONOMETER::Update() {
  if (!(flags & PARADO)) {
    const TIMER_COUNTER t = agora();
    TIMER_COUNTER::operator+=(t - inicio);
    inicio = t;
  }
  return TIMER_COUNTER(*this);
}

CHRONOMETER::operator char*() {
  // "HH:MM:SS'mmm"" and the terminator.
  static char texto[14];
  const TIMER_COUNTER total = Update();
  const unsigned long ms = total.Whole();
  const TIME t(ms);
  std::memcpy(texto, static_cast<char*>(t), 8);
  texto[8] = '\'';
  texto[9] = static_cast<char>('0' + (ms % 1000) / 100);
  texto[10] = static_cast<char>('0' + (ms % 100) / 10);
  texto[11] = static_cast<char>('0' + ms % 10);
  texto[12] = '"';
  texto[13] = '\0';
  return texto;
}

TIMER::TIMER() {}

TIMER_COUNTER TIMER::operator=(TIMER_COUNTER period) {
  fim = agora() + period;
  periodo = period;
  TIMER_COUNTER::Clear();
  return periodo;
}

TIMER_COUNTER TIMER::Update() {
  const TIMER_COUNTER t = agora();
  if (t > fim) return TIMER_COUNTER();
  return fim - t;
}

// ---- objects and events

EVENT_HANDLER::EVENT_HANDLER() { idle = TIMER_COUNTER(); }

// Built at load; needs nothing of another file but what its first use makes.
EVENT_HANDLER NoEvent;
EVENT_HANDLER* NoEventHandler = &NoEvent;

OBJECT::OBJECT(long t, void* d) : type(t), data(d), handler(NoEventHandler), flags(0) {}

int OBJECT::OnEvent(int code, void* d) { return handler ? handler->OnEvent(this, code, d) : 0; }

int OBJECT::OnIDLE() {
  if (!handler) return 0;
  if (handler->idle.Update().Whole() != 0) return 0;
  handler->idle = handler->idle.Period();
  return handler->OnIDLE(this);
}

// ---- streams

void* const STREAM::FECHADO = reinterpret_cast<void*>(~static_cast<uintptr_t>(0));

STREAM::STREAM() : handle(FECHADO), size(0), position(0) {}

bool STREAM::IsClosed() { return handle == FECHADO; }

void STREAM::Close() { handle = FECHADO; }

unsigned long STREAM::Seek(unsigned long offset, int whence) {
  if (IsClosed()) return ~0UL;
  switch (whence) {
    case 0: position = offset; break;
    case 1: position += offset; break;
    case 2: position = size - offset; break;
    default: break;
  }
  return position;
}

int STREAM::OnError(void* d) { return OnEvent(5, d); }

unsigned long INPUT_STREAM::Seek(unsigned long offset, int whence) {
  readPosition = STREAM::Seek(offset, whence);
  return readPosition;
}
void INPUT_STREAM::Clear() { readPosition = 0; }
void INPUT_STREAM::Close() {
  STREAM::Close();
  readPosition = ~0UL;
}
int INPUT_STREAM::OnRead(const void* d, unsigned long length) {
  if (length == 0) return 0;
  MEMORY_BUFFER dados(d, length, 1);
  return OnEvent(2, &dados);
}

unsigned long OUTPUT_STREAM::Seek(unsigned long offset, int whence) {
  writePosition = STREAM::Seek(offset, whence);
  return writePosition;
}
void OUTPUT_STREAM::Clear() { writePosition = 0; }
void OUTPUT_STREAM::Close() {
  STREAM::Close();
  writePosition = ~0UL;
}
int OUTPUT_STREAM::OnWrite(const void* d, unsigned long length) {
  if (length == 0) return 0;
  MEMORY_BUFFER dados(d, length, 1);
  return OnEvent(1, &dados);
}

unsigned long IO_STREAM::Seek(unsigned long offset, int whence) {
  OUTPUT_STREAM::Seek(offset, whence);
  return INPUT_STREAM::Seek(offset, whence);
}
void IO_STREAM::Clear() {
  INPUT_STREAM::Clear();
  OUTPUT_STREAM::Clear();
}
void IO_STREAM::Close() {
  INPUT_STREAM::Close();
  OUTPUT_STREAM::Close();
  STREAM::Close();
  size = 0;
}

bool IsClosed(STREAM* s) { return !s || s->IsClosed(); }

// ---- memory

namespace {
const unsigned char PROPRIA = 1;
}

MEMORY_BLOCK::MEMORY_BLOCK(unsigned long n) : data(nullptr), size(0), flags(0) { Reallocate(n, nullptr); }

MEMORY_BLOCK::MEMORY_BLOCK(void* d, unsigned long n) : data(nullptr), size(0), flags(0) { Reallocate(n, d); }

MEMORY_BLOCK::~MEMORY_BLOCK() { Reallocate(0, nullptr); }

int MEMORY_BLOCK::Reallocate(unsigned long n, void* d) {
  if (n == 0) {
    if (flags & PROPRIA) std::free(data);
    data = nullptr;
    size = 0;
    flags &= static_cast<unsigned char>(~PROPRIA);
    return 1;
  }
  if (data && size >= n) return 1;
  void* novo = d;
  if (!novo) {
    novo = std::calloc(n, 1);
    if (!novo) return 0;
    if (data) std::memcpy(novo, data, size < n ? size : n);
  }
  if (flags & PROPRIA) std::free(data);
  data = novo;
  size = n;
  flags = d ? static_cast<unsigned char>(flags & ~PROPRIA) : static_cast<unsigned char>(flags | PROPRIA);
  return 1;
}

void MEMORY_BLOCK::Clear() {
  if (data) std::memset(data, 0, size);
}

MEMORY_BUFFER::MEMORY_BUFFER(unsigned long n, unsigned long es) : OBJECT(0x20000003, this), elementSize(es) {
  Open(nullptr, n, es);
}

MEMORY_BUFFER::MEMORY_BUFFER(const void* d, unsigned long n, unsigned long es)
    : OBJECT(0x20000003, this), elementSize(es) {
  Open(d, n, es);
}

MEMORY_BUFFER::~MEMORY_BUFFER() {}

int MEMORY_BUFFER::Open(void* record) {
  if (!record) return 0;
  const Registro* r = static_cast<const Registro*>(record);
  return Open(r->data, r->size, r->elementSize);
}

int MEMORY_BUFFER::Open(const void* d, unsigned long n, unsigned long es) {
  memory.Reallocate(n, const_cast<void*>(d));
  readPosition = 0;
  writePosition = 0;
  handle = memory.data ? memory.data : FECHADO;
  size = memory.size;
  elementSize = es;
  return !IsClosed();
}

namespace {
// Whole elements of `es` bytes that fit in `room` bytes, at most `count`:
// the product never wraps.
unsigned long elementos(unsigned long count, unsigned long es, unsigned long room) {
  if (es == 0) return 0;
  const unsigned long cabem = room / es;
  return count < cabem ? count : cabem;
}
}  // namespace

long MEMORY_BUFFER::Write(const void* d, unsigned long count) {
  if (IsClosed()) return -1;
  if (!d || writePosition > size) return 0;
  const unsigned long n = elementos(count, elementSize, size - writePosition);
  std::memcpy(static_cast<char*>(memory.data) + writePosition, d, n * elementSize);
  writePosition += n * elementSize;
  return static_cast<long>(n);
}

long MEMORY_BUFFER::Read(void* dst, unsigned long count) {
  if (IsClosed()) return -1;
  if (!dst || readPosition > writePosition) return 0;
  const unsigned long n = elementos(count, elementSize, writePosition - readPosition);
  std::memcpy(dst, static_cast<const char*>(memory.data) + readPosition, n * elementSize);
  readPosition += n * elementSize;
  return static_cast<long>(n);
}

bool MEMORY_BUFFER::IsEmpty() { return IsClosed() || readPosition == writePosition; }

void MEMORY_BUFFER::Clear() {
  memory.Clear();
  readPosition = 0;
}

void MEMORY_BUFFER::Close() {
  memory.Reallocate(0, nullptr);
  IO_STREAM::Close();
}

CIRCULAR_BUFFER::CIRCULAR_BUFFER(unsigned long n, unsigned long es)
    : OBJECT(0x20000004, this), MEMORY_BUFFER(n, es), readIndex(0), writeIndex(0) {
  type = 0x20000004;
}

CIRCULAR_BUFFER::CIRCULAR_BUFFER(const void* d, unsigned long n, unsigned long es)
    : OBJECT(0x20000004, this), MEMORY_BUFFER(d, n, es), readIndex(0), writeIndex(0) {
  type = 0x20000004;
}

unsigned long CIRCULAR_BUFFER::livre() const {
  return size == 0 ? 0 : (readIndex + size - writeIndex - 1) % size;
}

unsigned long CIRCULAR_BUFFER::ocupado() const { return size == 0 ? 0 : (writeIndex + size - readIndex) % size; }

long CIRCULAR_BUFFER::Write(const void* d, unsigned long count) {
  if (IsClosed()) return -1;
  if (size == 0 || !d) return 0;
  const unsigned long n = elementos(count, elementSize, livre()) * elementSize;
  const unsigned long ate = size - writeIndex < n ? size - writeIndex : n;
  std::memcpy(static_cast<char*>(memory.data) + writeIndex, d, ate);
  std::memcpy(memory.data, static_cast<const char*>(d) + ate, n - ate);
  writeIndex = (writeIndex + n) % size;
  writePosition += n;
  return static_cast<long>(elementSize ? n / elementSize : 0);
}

long CIRCULAR_BUFFER::Read(void* dst, unsigned long count) {
  if (IsClosed()) return -1;
  if (size == 0 || !dst) return 0;
  const unsigned long n = elementos(count, elementSize, ocupado()) * elementSize;
  const unsigned long ate = size - readIndex < n ? size - readIndex : n;
  std::memcpy(dst, static_cast<const char*>(memory.data) + readIndex, ate);
  std::memcpy(static_cast<char*>(dst) + ate, memory.data, n - ate);
  readIndex = (readIndex + n) % size;
  readPosition += n;
  return static_cast<long>(elementSize ? n / elementSize : 0);
}

void CIRCULAR_BUFFER::Clear() {
  readIndex = 0;
  writeIndex = 0;
}

bool CIRCULAR_BUFFER::IsEmpty() { return IsClosed() || readIndex == writeIndex; }

unsigned long CIRCULAR_BUFFER::Available() {
  if (IsClosed() || size == 0 || elementSize == 0) return 0;
  return livre() / elementSize;
}

unsigned long CIRCULAR_BUFFER::Length() { return IsClosed() ? 0 : ocupado(); }

// ---- hash stream

int HASH_STREAM::Open(void* h) {
  if (!h) return 0;
  hash = static_cast<HASH*>(h);
  handle = h;
  hash->Start();
  return 1;
}

bool HASH_STREAM::IsClosed() { return STREAM::IsClosed() || !hash; }

void HASH_STREAM::Close() {
  STREAM::Close();
  hash = nullptr;
}

long HASH_STREAM::Write(const void* d, unsigned long length) {
  if (!d || IsClosed()) return -1;
  hash->Update(d, length);
  return static_cast<long>(length);
}

long HASH_STREAM::Read(void* dst, unsigned long n) {
  if (!dst || IsClosed()) return -1;
  const char* hex = static_cast<char*>(*hash);
  const unsigned long texto = std::strlen(hex);
  if (n < texto) return -1;
  const unsigned long k = n < texto + 1 ? n : texto + 1;
  std::memcpy(dst, hex, k);
  return static_cast<long>(k);
}

void HASH_STREAM::Clear() {
  if (!IsClosed()) hash->Start();
}

// ---- dates and times

namespace {
const unsigned ANTES_DO_MES[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const unsigned long DIAS_CICLO = 146097, DIAS_SECULO = 36524, DIAS_QUADRIENIO = 1461;

void doisDigitos(char* p, unsigned v) {
  p[0] = static_cast<char>('0' + (v / 10) % 10);
  p[1] = static_cast<char>('0' + v % 10);
}
}  // namespace

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
bool IsLeapYear(DATE& d) { return d.IsLeapYear(); }
int DayOfWeek(DATE& d) { return d.DayOfWeek(); }

DATE::DATE(unsigned y, unsigned m, unsigned d)
    : year(static_cast<uint16_t>(y)), month(static_cast<uint8_t>(m)), day(static_cast<uint8_t>(d)) {}

DATE::DATE(unsigned long n) : year(1601), month(1), day(1) { *this = n; }

DATE& DATE::operator=(unsigned long n) {
  const unsigned long ciclos = n / DIAS_CICLO;
  unsigned long r = n % DIAS_CICLO;
  // The cycle's last day belongs to its fourth century.
  unsigned long seculos = r / DIAS_SECULO;
  if (seculos > 3) seculos = 3;
  r -= seculos * DIAS_SECULO;
  const unsigned long quadrienios = r / DIAS_QUADRIENIO;
  r %= DIAS_QUADRIENIO;
  // The leap day of a four-year group belongs to its fourth year.
  unsigned long anos = r / 365;
  if (anos > 3) anos = 3;
  r -= anos * 365;
  year = static_cast<uint16_t>(1601 + ciclos * 400 + seculos * 100 + quadrienios * 4 + anos);
  const unsigned bissexto = SDK::IsLeapYear(year) ? 1 : 0;
  unsigned m = 12;
  while (m > 1 && r < ANTES_DO_MES[m - 1] + (m - 1 >= 2 ? bissexto : 0)) --m;
  month = static_cast<uint8_t>(m);
  day = static_cast<uint8_t>(r - ANTES_DO_MES[m - 1] - (m > 2 ? bissexto : 0) + 1);
  return *this;
}

DATE::operator unsigned long() const {
  if (month < 1 || month > 12 || year < 1601) return 0;
  const long long y = year;
  long long n = (y - 1601) * 365 + (y - 1600) / 4 - (y - 1600) / 100 + (y - 1600) / 400 + ANTES_DO_MES[month - 1] +
                day - 1;
  if (month <= 2 && SDK::IsLeapYear(year)) --n;
  return n < 0 ? 0 : static_cast<unsigned long>(n);
}

DATE::operator char*() const {
  static char texto[11];
  doisDigitos(texto, day);
  texto[2] = '/';
  doisDigitos(texto + 3, month);
  texto[5] = '/';
  doisDigitos(texto + 6, (year / 100) % 100);
  doisDigitos(texto + 8, year % 100);
  texto[10] = '\0';
  return texto;
}

bool DATE::IsLeapYear() const { return SDK::IsLeapYear(year); }

int DATE::DayOfWeek() const { return static_cast<int>(static_cast<unsigned long>(*this) % 7 + 1); }

TIME::TIME(unsigned h, unsigned m, unsigned s, unsigned ms)
    : hour(static_cast<uint8_t>(h)),
      minute(static_cast<uint8_t>(m)),
      second(static_cast<uint8_t>(s)),
      milliseconds(static_cast<uint16_t>(ms)) {}

TIME::TIME(unsigned long ms) : hour(0), minute(0), second(0), milliseconds(0) { *this = ms; }

TIME& TIME::operator=(unsigned long ms) {
  hour = static_cast<uint8_t>(ms / 3600000UL % 60);
  minute = static_cast<uint8_t>(ms / 60000UL % 60);
  second = static_cast<uint8_t>(ms / 1000UL % 60);
  milliseconds = static_cast<uint16_t>(ms % 1000);
  return *this;
}

TIME::operator unsigned long() const {
  return hour * 3600000UL + minute * 60000UL + second * 1000UL + milliseconds;
}

TIME::operator char*() const {
  static char texto[9];
  doisDigitos(texto, hour);
  texto[2] = ':';
  doisDigitos(texto + 3, minute);
  texto[5] = ':';
  doisDigitos(texto + 6, second);
  texto[8] = '\0';
  return texto;
}

uint32_t GetTickCount() { return static_cast<uint32_t>(static_cast<uint64_t>(Seams::wallMs())); }

void Now(DATE* date, TIME* time) {
  // The milliseconds of the same reading: the tick count's wrap at 2^32 is
  // no multiple of 1000.
  const int64_t ms = Seams::wallMs();
  const time_t s = static_cast<time_t>(ms / 1000);
  struct tm t;
  std::memset(&t, 0, sizeof t);
  localtime_r(&s, &t);
  if (date) *date = DATE(static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
                         static_cast<unsigned>(t.tm_mday));
  if (time) *time = TIME(static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min),
                         static_cast<unsigned>(t.tm_sec),
                         static_cast<unsigned>(ms % 1000));
}

DATE Date() {
  DATE d;
  Now(&d, nullptr);
  return d;
}

TIME Time() {
  TIME t;
  Now(nullptr, &t);
  return t;
}

void Sleep(unsigned long ms) { Seams::sleepMs(ms); }

void Dump(void*, int) {}

}  // namespace SDK
