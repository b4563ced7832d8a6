// The SDK classes beside the hashing: day numbers against the calendar over a
// whole 400-year cycle, times of day, time values, memory and ring buffers,
// the hash stream against SHA-1 and a FIPS 180 vector, and the stopwatch and
// count-down on the rig's wall clock.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Utils/Sdk.h"
#include "Utils/Seams.h"

namespace {

// Day number and weekday by the C library's own calendar (timegm), from
// 1601-01-01.
long diasDesde1601(int y, int m, int d) {
  struct tm t;
  std::memset(&t, 0, sizeof t);
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  const long long s = static_cast<long long>(timegm(&t));
  // 1601-01-01 is 134774 days before 1970-01-01.
  return static_cast<long>(s / 86400 + 134774);
}

TEST(SdkData, CasosConhecidos) {
  struct Caso {
    unsigned y, m, d;
    unsigned long numero;
    int semana;
  } casos[] = {
      {1601, 1, 1, 0, 1},        // 1. day 0, a Monday
      {2000, 3, 1, 145791, 3},   // 2. a Wednesday
      {1604, 2, 29, 1154, 7},    // 3. the first leap day
      {2000, 12, 31, 146096, 7}, // 4. the cycle's last day
      {1700, 3, 1, 36218, 1},    // 5. after a century's missing leap day
  };
  for (const Caso& c : casos) {
    SDK::DATE d(c.y, c.m, c.d);
    EXPECT_EQ(c.numero, static_cast<unsigned long>(d)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(c.semana, SDK::DayOfWeek(d)) << c.y;
    SDK::DATE volta(c.numero);
    EXPECT_EQ(c.y, volta.year);
    EXPECT_EQ(c.m, volta.month);
    EXPECT_EQ(c.d, volta.day);
  }
  EXPECT_STREQ("02/05/2016", static_cast<char*>(SDK::DATE(2016, 5, 2)));
  // Outside the table or before the calendar's start: day 0.
  EXPECT_EQ(0u, static_cast<unsigned long>(SDK::DATE(2016, 13, 2)));
  EXPECT_EQ(0u, static_cast<unsigned long>(SDK::DATE(2016, 0, 2)));
  EXPECT_EQ(0u, static_cast<unsigned long>(SDK::DATE(1500, 5, 2)));
  EXPECT_TRUE(SDK::IsLeapYear(2000));
  EXPECT_FALSE(SDK::IsLeapYear(1900));
  EXPECT_TRUE(SDK::IsLeapYear(2024));
}

// Every day of a 400-year cycle (and the next cycle's first days) against
// the C library's calendar, both ways.
TEST(SdkData, CicloDe400AnosIdaEVolta) {
  struct tm t;
  std::memset(&t, 0, sizeof t);
  for (unsigned long n = diasDesde1601(1901, 1, 1); n <= static_cast<unsigned long>(diasDesde1601(2301, 1, 10)); ++n) {
    const time_t s = static_cast<time_t>((static_cast<long long>(n) - 134774) * 86400);
    gmtime_r(&s, &t);
    const SDK::DATE d(n);
    ASSERT_EQ(t.tm_year + 1900, d.year) << n;
    ASSERT_EQ(t.tm_mon + 1, d.month) << n;
    ASSERT_EQ(t.tm_mday, d.day) << n;
    ASSERT_EQ(n, static_cast<unsigned long>(d)) << n;
    // tm_wday 0 is Sunday; here 7 is.
    ASSERT_EQ(t.tm_wday == 0 ? 7 : t.tm_wday, d.DayOfWeek()) << n;
  }
}

TEST(SdkHora, MilissegundosEmHoraEDeVolta) {
  SDK::TIME t(3723004UL);
  EXPECT_EQ(1, t.hour);
  EXPECT_EQ(2, t.minute);
  EXPECT_EQ(3, t.second);
  EXPECT_EQ(4, t.milliseconds);
  EXPECT_STREQ("01:02:03", static_cast<char*>(t));
  EXPECT_EQ(3723004UL, static_cast<unsigned long>(t));
  // The hour counts modulo 60.
  EXPECT_EQ(1, SDK::TIME(61UL * 3600000UL).hour);
}

TEST(SdkContador, CarregaEEmprestaComparaInteiros) {
  SDK::TIMER_COUNTER a(5, 2500000);
  EXPECT_EQ(7u, a.Whole());
  EXPECT_EQ(500000, a.Sub());
  SDK::TIMER_COUNTER b(1, 700000);
  SDK::TIMER_COUNTER s = a + b;
  EXPECT_EQ(9u, s.Whole());
  EXPECT_EQ(200000, s.Sub());
  SDK::TIMER_COUNTER d = a - b;
  EXPECT_EQ(5u, d.Whole());
  EXPECT_EQ(800000, d.Sub());
  EXPECT_TRUE(SDK::TIMER_COUNTER(7, 1) > SDK::TIMER_COUNTER(7, 0));
  EXPECT_TRUE(SDK::TIMER_COUNTER(7, 1) == SDK::TIMER_COUNTER(7, 0)) << "whole counts only";
  EXPECT_TRUE(SDK::TIMER_COUNTER(6, 999999) < SDK::TIMER_COUNTER(7, 0));
  EXPECT_TRUE(SDK::TIMER_COUNTER(7, 0) <= SDK::TIMER_COUNTER(7, 0));
}

TEST(SdkBuffer, MemoriaInteirosPorElemento) {
  SDK::MEMORY_BUFFER m(10, 4);
  EXPECT_EQ(0x20000003, m.type);
  EXPECT_STREQ("MEMORY STREAM", m.NameOf());
  const char dados[] = "AAAABBBBCCCC";
  EXPECT_EQ(2, m.Write(dados, 3));
  EXPECT_FALSE(m.IsEmpty());
  char lido[12] = {};
  EXPECT_EQ(2, m.Read(lido, 5));
  EXPECT_EQ(std::string("AAAABBBB"), std::string(lido, 8));
  EXPECT_TRUE(m.IsEmpty());
  m.Close();
  EXPECT_EQ(-1, m.Write(dados, 1));
  EXPECT_EQ(-1, m.Read(lido, 1));
  // Element size 0 moves nothing; a count whose byte size would wrap is cut
  // to the room.
  SDK::MEMORY_BUFFER zero(10, 0);
  EXPECT_EQ(0, zero.Write(dados, 3));
  SDK::MEMORY_BUFFER grande(8, 4);
  EXPECT_EQ(2, grande.Write(dados, ~0UL / 2 + 1));
}

TEST(SdkBuffer, AnelGuardaUmByteLivreEDaAVolta) {
  SDK::CIRCULAR_BUFFER c(8, 1);
  EXPECT_EQ(0x20000004, c.type);
  EXPECT_STREQ("CIRCULAR BUFFER", c.NameOf());
  EXPECT_EQ(7u, c.Available());
  EXPECT_EQ(7, c.Write("abcdefghij", 10));
  EXPECT_EQ(0u, c.Available());
  EXPECT_EQ(7u, c.Length());
  char lido[16] = {};
  EXPECT_EQ(4, c.Read(lido, 4));
  EXPECT_EQ("abcd", std::string(lido, 4));
  EXPECT_EQ(4, c.Write("WXYZ", 4));
  std::memset(lido, 0, sizeof lido);
  EXPECT_EQ(7, c.Read(lido, 16));
  EXPECT_EQ("efgWXYZ", std::string(lido, 7));
  EXPECT_TRUE(c.IsEmpty());
  SDK::CIRCULAR_BUFFER vazio(0, 1);
  EXPECT_EQ(-1, vazio.Write("a", 1)) << "no memory: closed";
  SDK::CIRCULAR_BUFFER zero(8, 0);
  EXPECT_EQ(0, zero.Write("abc", 3));
  EXPECT_EQ(0u, zero.Available());
  // Elements of 3 bytes: two fit in the 7 free bytes.
  SDK::CIRCULAR_BUFFER tres(8, 3);
  EXPECT_EQ(2, tres.Write("abcdefghi", 3));
  EXPECT_EQ(6u, tres.Length());
}

TEST(SdkHashStream, AlimentaOSha1) {
  SDK::SHA1 h;
  SDK::HASH_STREAM s;
  EXPECT_EQ(0, s.Open(nullptr));
  EXPECT_TRUE(s.IsClosed());
  EXPECT_EQ(-1, s.Write("abc", 3));
  ASSERT_EQ(1, s.Open(&h));
  EXPECT_EQ(3, s.Write("abc", 3));
  char texto[64] = {};
  EXPECT_EQ(-1, s.Read(texto, 39));
  EXPECT_EQ(41, s.Read(texto, sizeof texto));
  // FIPS 180-2, SHA-1 of "abc".
  EXPECT_STREQ("a9993e364706816aba3e25717850c26c9cd0d89d", texto);
  s.Clear();
  EXPECT_EQ(2, s.Write("ab", 2));
  EXPECT_EQ(1, s.Write("c", 1));
  EXPECT_EQ(40, s.Read(texto, 40));
  SDK::SHA1 direto("abc");
  EXPECT_EQ(0, std::strncmp(static_cast<char*>(direto), texto, 40));
  s.Close();
  EXPECT_EQ(-1, s.Read(texto, sizeof texto));
}

class SdkTempo : public ::testing::Test {
 protected:
  void SetUp() override {
    Seams::setWallMs([this] { return agora; });
    Seams::setSleep([this](unsigned long ms) { pausas.push_back(ms); });
  }
  void TearDown() override { Seams::reset(); }
  int64_t agora = 1000000;
  std::vector<unsigned long> pausas;
};

TEST_F(SdkTempo, CronometroSoContaCorrendo) {
  SDK::CHRONOMETER c;
  agora += 500;
  EXPECT_EQ(0u, c.Update().Whole()) << "stopped at construction";
  c.Start();
  agora += 3723004;
  EXPECT_STREQ("01:02:03'004\"", static_cast<char*>(c));
  c.Pause();
  agora += 10000;
  EXPECT_EQ(3723004u, c.Update().Whole());
  c.Continue();
  agora += 6;
  EXPECT_EQ(3723010u, c.Update().Whole());
  c.Reset();
  EXPECT_EQ(0u, c.Update().Whole());
}

TEST_F(SdkTempo, ContagemRegressivaEOciosidade) {
  SDK::TIMER t;
  t = SDK::TIMER_COUNTER(250, 0);
  agora += 100;
  EXPECT_EQ(150u, t.Update().Whole());
  agora += 150;
  EXPECT_EQ(0u, t.Update().Whole());
  agora += 1;
  EXPECT_EQ(0u, t.Update().Whole()) << "past the end";
  // The default handler's idle timer has no period: every idle call rearms it.
  struct Obj : SDK::OBJECT {
    const char* NameOf() override { return "OBJ"; }
  } o;
  EXPECT_EQ(&SDK::NoEvent, o.handler);
  EXPECT_EQ(0, o.OnIDLE());
  EXPECT_EQ(0, o.OnEvent(3, nullptr));
  // The tick count wraps at 2^32.
  agora = (int64_t(1) << 32) + 17;
  EXPECT_EQ(17u, SDK::GetTickCount());
}

TEST_F(SdkTempo, PausaPeloSeamSemDarAVolta) {
  SDK::Sleep(5000000UL);
  ASSERT_EQ(1u, pausas.size());
  EXPECT_EQ(5000000UL, pausas[0]) << "83 minutes, not wrapped";
  agora = 1700000000123;  // 2023-11-14T22:13:20.123Z
  SDK::TIME t = SDK::Time();
  EXPECT_EQ(123, t.milliseconds) << "the wall clock's, not the wrapped tick count's";
}

}  // namespace
