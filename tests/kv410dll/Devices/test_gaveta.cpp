// The drawer pulse on the modem lines of two serial ports, with the fixed
// device names mapped to pseudo-terminals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Devices/Gaveta.h"
#include "Utils/Seams.h"
#include "support/FakePrinter.h"

using kvtest::FakePrinter;

namespace {

// Replaces the sleep and the device lookup through Seams, so a pulse runs without real delays and
// leaves a record of its pauses and of the device names it asked for, in order.
class ModemDrawer : public ::testing::Test {
 protected:
  void SetUp() override {
    Seams::setSleep([this](unsigned long ms) { pauses.push_back(ms); });
  }
  // The installed callbacks hold a pointer to this fixture, so they must be removed before it is
  // destroyed.
  void TearDown() override { Seams::reset(); }
  void mapTo(const std::string& s0, const std::string& s1) {
    Seams::setDeviceMap([this, s0, s1](const std::string& name) {
      asked.push_back(name);
      // A name other than the two expected ones leads to a path that doesn't exist, so opening it
      // fails.
      return name == "/dev/ttyS0" ? s0 : name == "/dev/ttyS1" ? s1 : std::string("/nonexistent");
    });
  }
  std::vector<unsigned long> pauses;
  std::vector<std::string> asked;
};

TEST_F(ModemDrawer, PulsesBothPorts) {
  FakePrinter s0(FakePrinter::Transport::Pty), s1(FakePrinter::Transport::Pty);
  mapTo(s0.ptyPath(), s1.ptyPath());
  Gaveta g;
  EXPECT_EQ(5, g.AcionarGavetaKVB700());
  EXPECT_EQ((std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1"}), asked);
  EXPECT_EQ((std::vector<unsigned long>{500, 500}), pauses);
}

TEST_F(ModemDrawer, MissingFirstPortGivesZeroAndLeavesTheSecond) {
  mapTo("/nonexistent/ttyS0", "/nonexistent/ttyS1");
  Gaveta g;
  EXPECT_EQ(0, g.AcionarGavetaKVB700());
  // One name asked for means the second port was never looked up, and no pause means that no pulse
  // began.
  EXPECT_EQ((std::vector<std::string>{"/dev/ttyS0"}), asked);
  EXPECT_TRUE(pauses.empty());
}

TEST_F(ModemDrawer, MissingSecondPortGivesZero) {
  FakePrinter s0(FakePrinter::Transport::Pty);
  mapTo(s0.ptyPath(), "/nonexistent/ttyS1");
  Gaveta g;
  EXPECT_EQ(0, g.AcionarGavetaKVB700());
}

TEST(DrawerState, WritesNothing) {
  char out[4] = {'a', 'b', 'c', 0};
  Gaveta g;
  g.Status_GavetaKVB700(out);
  EXPECT_STREQ("abc", out);
}

}  // namespace
