// The fake printer answers and misbehaves as the tests of both libraries
// expect; if it doesn't, every transport test above it means nothing.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/Wait.h"

using kvtest::Bytes;
using kvtest::FakePrinter;
using kvtest::hex;

namespace {

// Gives a connected loopback socket that the caller must close, or -1 when the connection is
// refused.
int connectTo(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(s);
    return -1;
  }
  return s;
}

// Reads what arrives within ms.
Bytes readFor(int fd, int ms) {
  Bytes out;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // The ms limit applies to each wait, not to the whole call: it starts again after every chunk,
    // so the call lasts until the line has been quiet for ms, or ends at EOF or an error.
    if (poll(&p, 1, ms) <= 0) break;
    uint8_t buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

// ASSERT_EQ needs a function returning void; a failure leaves just this helper, and the calling
// test runs on. A partial write counts as a failure.
void put(int fd, const Bytes& b) { ASSERT_EQ(write(fd, b.data(), b.size()), static_cast<ssize_t>(b.size())); }

}  // namespace

TEST(FakePrinterTcp, AnswersQueriesAndRecordsEveryByte) {
  FakePrinter p;
  p.setIdentity(1, "KV-410");
  p.setStatus(1, 0x16);
  p.setEnquiry(4, "\x02");
  int s = connectTo(p.port());
  ASSERT_GE(s, 0);
  put(s, hex("1B 40 1D 49 01"));
  EXPECT_EQ(readFor(s, 300), kvtest::bytes("KV-410"));
  put(s, hex("10 04 01"));
  EXPECT_EQ(readFor(s, 300), hex("16"));
  put(s, hex("10 05 04"));
  EXPECT_EQ(readFor(s, 300), hex("02"));
  put(s, hex("1D 49 43"));  // not configured: no answer
  EXPECT_TRUE(readFor(s, 200).empty());
  // The last query gets no reply to wait for, so the test waits for the count instead: 5 + 3 + 3 +
  // 3 = 14 bytes.
  ASSERT_TRUE(p.waitForBytes(14, 1000));
  EXPECT_BYTES(hex("1B 40 1D 49 01 10 04 01 10 05 04 1D 49 43"), p.received());
  close(s);
}

TEST(FakePrinterTcp, StatusSequenceAnswersInTurnThenKeepsTheLast) {
  FakePrinter p;
  p.setStatus(1, 0x16);  // the sequence takes precedence
  // -1 stands for a query left unanswered. The last entry is never used up, so the third and
  // fourth queries both get 1E and the 16 set above doesn't show.
  p.setStatusSequence(1, {-1, 0x12, 0x1E});
  int s = connectTo(p.port());
  const Bytes expected[] = {{}, hex("12"), hex("1E"), hex("1E")};
  for (const Bytes& e : expected) {
    put(s, hex("10 04 01"));
    EXPECT_EQ(readFor(s, 200), e);
  }
  close(s);
}

TEST(FakePrinterTcp, QuerySplitAcrossWritesIsStillAnswered) {
  FakePrinter p;
  p.setStatus(2, 0x12);
  int s = connectTo(p.port());
  put(s, hex("10"));
  // The fake has read the first byte alone before the rest is written.
  ASSERT_TRUE(kvtest::waitUntil([&] { return p.received().size() == 1; }));
  // The fake matches queries against the latest bytes it recorded, not against a single read, so
  // 10 followed later by 04 02 is still one query.
  put(s, hex("04 02"));
  EXPECT_EQ(readFor(s, 300), hex("12"));
  close(s);
}

TEST(FakePrinterTcp, SilentLateAndTrickle) {
  FakePrinter p;
  p.setIdentity(1, "ABCD");
  int s = connectTo(p.port());
  p.setSilent(true);
  put(s, hex("1D 49 01"));
  EXPECT_TRUE(readFor(s, 300).empty());
  p.setSilent(false);
  // With the reply due after 400 ms, the 200 ms read must find nothing and the 600 ms read that
  // follows must catch it.
  p.setReplyDelayMs(400);
  put(s, hex("1D 49 01"));
  EXPECT_TRUE(readFor(s, 200).empty());
  EXPECT_EQ(readFor(s, 600), kvtest::bytes("ABCD"));
  p.setReplyDelayMs(0);
  // The four bytes fall due at about 0, 150, 300 and 450 ms. A 100 ms gap ends the first read
  // early, while the 800 ms one bridges the remaining gaps.
  p.setTrickleMs(150);
  put(s, hex("1D 49 01"));
  Bytes first = readFor(s, 100);
  EXPECT_LT(first.size(), 4u);
  Bytes rest = readFor(s, 800);
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(first, kvtest::bytes("ABCD"));
  close(s);
}

TEST(FakePrinterTcp, DropsTheLineAndCountsSessions) {
  FakePrinter p;
  // The limit clears itself once it has closed a connection, so the second session isn't cut.
  p.dropAfter(3);
  int s = connectTo(p.port());
  put(s, hex("01 02 03"));
  Bytes r = readFor(s, 500);  // EOF ends the read
  EXPECT_TRUE(r.empty());
  close(s);
  int s2 = connectTo(p.port());
  put(s2, hex("04"));
  // The count runs over both sessions: three bytes from the first and one from the second.
  ASSERT_TRUE(p.waitForBytes(4, 1000));
  auto sessions = p.sessions();
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0], hex("01 02 03"));
  EXPECT_EQ(sessions[1], hex("04"));
  close(s2);
}

TEST(FakePrinterTcp, StalledPrinterFillsTheSendersBuffer) {
  FakePrinter p;
  p.setStalled(true);
  int s = connectTo(p.port());
  // Without O_NONBLOCK the write would hang once the buffers are full; with it, write returns -1
  // and the loop ends.
  fcntl(s, F_SETFL, O_NONBLOCK);
  Bytes chunk(65536, 0x41);
  size_t sent = 0;
  for (int i = 0; i < 1000; ++i) {
    ssize_t n = write(s, chunk.data(), chunk.size());
    if (n < 0) break;
    // A write may take part of a chunk, so the accepted bytes are summed; that sum is what must
    // arrive after the stall ends.
    sent += static_cast<size_t>(n);
  }
  EXPECT_LT(sent, 1000u * 65536u);
  p.setStalled(false);
  EXPECT_TRUE(p.waitForBytes(sent, 30000)) << sent << " sent, " << p.received().size() << " arrived";
  close(s);
}

TEST(FakePrinterPty, AnswersOnTheSlaveSide) {
  FakePrinter p(FakePrinter::Transport::Pty);
  p.setIdentity(1, "KV-410");
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  int fd = open(p.ptyPath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0) << p.ptyPath();
  put(fd, hex("1D 49 01"));
  EXPECT_EQ(readFor(fd, 300), kvtest::bytes("KV-410"));
  EXPECT_BYTES(hex("1D 49 01"), p.received());
  termios t{};
  ASSERT_EQ(tcgetattr(p.ptySlaveFd(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));  // the library under test sets its own
  close(fd);
}

// What a writer has written is in the record once waitDelivered returns,
// with no count to wait for: on TCP (the writer's socket left open or
// closed at once) and on a pseudo-terminal. A stalled fake never takes its
// bytes, and the wait says so.
TEST(FakePrinterDelivery, EveryWrittenByteIsRecordedWhenTheWaitReturns) {
  const struct {
    const char* name;
    FakePrinter::Transport transport;
    bool closeAtOnce;
  } casos[] = {{"tcp, kept open", FakePrinter::Transport::Tcp, false},
               {"tcp, closed at once", FakePrinter::Transport::Tcp, true},
               {"pty", FakePrinter::Transport::Pty, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    FakePrinter p(c.transport);
    p.setSilent(true);
    const bool tcp = c.transport == FakePrinter::Transport::Tcp;
    int fd = tcp ? connectTo(p.port()) : open(p.ptyPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    Bytes chunk(997, 0x41);
    size_t total = 0;
    for (int i = 0; i < 300; ++i) {
      // The first byte varies from chunk to chunk, wrapping to 0 at chunk 256; the check itself is
      // on the total, 300 * 997 = 299100 bytes.
      chunk[0] = static_cast<uint8_t>(i);
      put(fd, chunk);
      total += chunk.size();
    }
    if (c.closeAtOnce) close(fd);
    ASSERT_TRUE(p.waitDelivered());
    EXPECT_EQ(total, p.received().size());
    if (!c.closeAtOnce) close(fd);
  }
  FakePrinter stalled;
  stalled.setStalled(true);
  int s = connectTo(stalled.port());
  ASSERT_GE(s, 0);
  // A write this small fits in the socket buffers, so it completes although the fake reads
  // nothing.
  put(s, Bytes(1000, 0x42));
  EXPECT_FALSE(stalled.waitDelivered(200));
  close(s);
}
