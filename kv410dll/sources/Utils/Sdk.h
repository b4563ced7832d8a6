#pragma once
// The rest of the SDK namespace beside the hashing: an object base with event
// hooks, streams over memory, ring buffers and hashes, calendar dates, times
// of day and time values with a stopwatch and a count-down. Nothing in the
// library uses them; they are kept for programs written against them.
//
// Time values: the whole count is milliseconds, the sub-count millionths of
// one millisecond.
#include <cstdint>

#include "Utils/Hash.h"

namespace SDK {

class OBJECT;

class TIMER_COUNTER {
 public:
  TIMER_COUNTER();
  TIMER_COUNTER(unsigned long whole, unsigned long sub);
  virtual ~TIMER_COUNTER() {}
  TIMER_COUNTER(const TIMER_COUNTER&) = default;
  TIMER_COUNTER& operator=(const TIMER_COUNTER&) = default;
  // Now, from GetTickCount().
  virtual TIMER_COUNTER Update();
  void Clear();
  TIMER_COUNTER& operator+=(const TIMER_COUNTER& o);
  TIMER_COUNTER& operator-=(const TIMER_COUNTER& o);
  TIMER_COUNTER operator+(const TIMER_COUNTER& o) const;
  TIMER_COUNTER operator-(const TIMER_COUNTER& o) const;
  bool operator<(const TIMER_COUNTER& o) const;
  bool operator>(const TIMER_COUNTER& o) const;
  bool operator<=(const TIMER_COUNTER& o) const { return !(*this > o); }
  bool operator>=(const TIMER_COUNTER& o) const { return !(*this < o); }
  // The whole counts only.
  bool operator==(const TIMER_COUNTER& o) const { return whole == o.whole; }
  bool operator!=(const TIMER_COUNTER& o) const { return whole != o.whole; }
  unsigned long Whole() const { return whole; }
  long Sub() const { return sub; }

 protected:
  int32_t sub;
  uint32_t whole;
};

class CHRONOMETER : public TIMER_COUNTER {
 public:
  CHRONOMETER();
  void Reset();
  void Start();
  void Pause();
  void Continue();
  // Adds the time run since the last mark to the total while running; the total.
  TIMER_COUNTER Update() override;
  // The total as HH:MM:SS'mmm" (overwritten by the next call).
  operator char*();

 private:
  unsigned char flags;
  TIMER_COUNTER inicio;
};

class TIMER : TIMER_COUNTER {
 public:
  TIMER();
  // Arms the count-down; gives the period.
  TIMER_COUNTER operator=(TIMER_COUNTER period);
  // What is left; 0 once the end has passed.
  TIMER_COUNTER Update() override;
  TIMER_COUNTER Period() const { return periodo; }

 private:
  TIMER_COUNTER periodo;
  TIMER_COUNTER fim;
};

class EVENT_HANDLER {
 public:
  EVENT_HANDLER();
  virtual ~EVENT_HANDLER() {}
  virtual int OnEvent(SDK::OBJECT*, int, void*) { return 0; }
  virtual int OnIDLE(SDK::OBJECT*) { return 0; }
  TIMER idle;
};

extern EVENT_HANDLER NoEvent;
extern EVENT_HANDLER* NoEventHandler;

class OBJECT {
 public:
  OBJECT(long type = 0, void* data = nullptr);
  virtual ~OBJECT() {}
  virtual const char* NameOf() = 0;
  int OnEvent(int code, void* data);
  int OnIDLE();

  long type;
  void* data;
  EVENT_HANDLER* handler;
  unsigned char flags;
};

class STREAM : virtual public OBJECT {
 public:
  STREAM();
  virtual ~STREAM() {}
  virtual int Open(void*) = 0;
  virtual bool IsClosed();
  virtual void Close();
  // The new position; all bits set when closed.
  virtual unsigned long Seek(unsigned long offset, int whence);
  int OnError(void* data);

  static void* const FECHADO;
  void* handle;
  unsigned long size;
  unsigned long position;
};

class INPUT_STREAM : virtual public STREAM {
 public:
  INPUT_STREAM() : readPosition(0) {}
  virtual long Read(void* dst, unsigned long count) = 0;
  unsigned long Seek(unsigned long offset, int whence) override;
  virtual void Clear();
  virtual void Flush() {}
  void Close() override;
  int OnRead(const void* data, unsigned long length);

  unsigned long readPosition;
};

class OUTPUT_STREAM : virtual public STREAM {
 public:
  OUTPUT_STREAM() : writePosition(0) {}
  virtual long Write(const void* data, unsigned long count) = 0;
  unsigned long Seek(unsigned long offset, int whence) override;
  virtual void Clear();
  virtual void Flush() {}
  void Close() override;
  int OnWrite(const void* data, unsigned long length);

  unsigned long writePosition;
};

class IO_STREAM : virtual public STREAM, public INPUT_STREAM, public OUTPUT_STREAM {
 public:
  unsigned long Seek(unsigned long offset, int whence) override;
  void Clear() override;
  void Flush() override {}
  void Close() override;
};

class MEMORY_BLOCK {
 public:
  explicit MEMORY_BLOCK(unsigned long size = 0);
  MEMORY_BLOCK(void* data, unsigned long size);
  ~MEMORY_BLOCK();
  MEMORY_BLOCK(const MEMORY_BLOCK&) = delete;
  MEMORY_BLOCK& operator=(const MEMORY_BLOCK&) = delete;
  // 0 drops the memory; a block already as large is kept; else `data` is
  // adopted (not owned) or, without it, a zero-filled block is made and the
  // old contents copied. 1, or 0 when the memory can't be had.
  int Reallocate(unsigned long size, void* data);
  void Clear();

  void* data;
  unsigned long size;
  unsigned char flags;
};

class MEMORY_BUFFER : public IO_STREAM, virtual public OBJECT {
 public:
  MEMORY_BUFFER(unsigned long size, unsigned long elementSize);
  MEMORY_BUFFER(const void* data, unsigned long size, unsigned long elementSize);
  ~MEMORY_BUFFER() override;
  // Elements moved; -1 closed.
  long Read(void* dst, unsigned long count) override;
  long Write(const void* data, unsigned long count) override;
  void Clear() override;
  void Flush() override {}
  void Close() override;
  const char* NameOf() override { return "MEMORY STREAM"; }
  // A record {const void* data; unsigned long size; unsigned long elementSize}.
  int Open(void* record) override;
  virtual int Open(const void* data, unsigned long size, unsigned long elementSize);
  virtual bool IsEmpty();

  struct Registro {
    const void* data;
    unsigned long size;
    unsigned long elementSize;
  };

 protected:
  MEMORY_BLOCK memory;
  unsigned long elementSize;
};

class CIRCULAR_BUFFER : public MEMORY_BUFFER {
 public:
  CIRCULAR_BUFFER(unsigned long size, unsigned long elementSize);
  CIRCULAR_BUFFER(const void* data, unsigned long size, unsigned long elementSize);
  long Read(void* dst, unsigned long count) override;
  long Write(const void* data, unsigned long count) override;
  void Clear() override;
  const char* NameOf() override { return "CIRCULAR BUFFER"; }
  bool IsEmpty() override;
  // Free room in elements; bytes held.
  unsigned long Available();
  unsigned long Length();

 private:
  unsigned long livre() const;
  unsigned long ocupado() const;
  unsigned long readIndex;
  unsigned long writeIndex;
};

class HASH_STREAM : public STREAM {
 public:
  HASH_STREAM() : hash(nullptr) {}
  // Feeds the hash it is given (not owned); 0 and closed for none.
  int Open(void* hash) override;
  bool IsClosed() override;
  void Close() override;
  // length, or -1 for null data or a closed stream.
  long Write(const void* data, unsigned long length);
  // Up to n bytes of the digest's hex text with its terminator; -1 when n is
  // shorter than the text, dst is null or the stream closed.
  long Read(void* dst, unsigned long n);
  void Clear();
  const char* NameOf() override { return "HASH STREAM OBJECT"; }

 private:
  HASH* hash;
};

// Days from 1601-01-01 (day 0), Gregorian.
class DATE {
 public:
  DATE(unsigned year = 1601, unsigned month = 1, unsigned day = 1);
  explicit DATE(unsigned long dayNumber);
  DATE& operator=(unsigned long dayNumber);
  // 0 for a month outside 1-12 or a year before 1601.
  operator unsigned long() const;
  // DD/MM/YYYY (overwritten by the next call).
  operator char*() const;
  bool IsLeapYear() const;
  // 1 Monday .. 7 Sunday.
  int DayOfWeek() const;

  uint16_t year;
  uint8_t month;
  uint8_t day;
};

class TIME {
 public:
  TIME(unsigned hour = 0, unsigned minute = 0, unsigned second = 0, unsigned milliseconds = 0);
  explicit TIME(unsigned long milliseconds);
  TIME& operator=(unsigned long milliseconds);
  operator unsigned long() const;
  // HH:MM:SS (overwritten by the next call).
  operator char*() const;

  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint16_t milliseconds;
};

bool IsLeapYear(int year);
bool IsLeapYear(SDK::DATE& date);
int DayOfWeek(SDK::DATE& date);
bool IsClosed(SDK::STREAM* stream);
// The local date and time now, to the millisecond.
void Now(SDK::DATE* date, SDK::TIME* time);
SDK::DATE Date();
SDK::TIME Time();
void Sleep(unsigned long milliseconds);
// Wall-clock milliseconds, wrapping at 2^32.
uint32_t GetTickCount();
void Dump(void*, int);

}  // namespace SDK
