// The first library's markup interpreter under libFuzzer: the first byte picks
// the printer model, the rest is the text. Tags that write to the printer on
// their own go to a recording transport. Fails on a read past the text (the
// text sits in a buffer of exactly its size), on an answer outside the
// interpreter's codes, or on output beyond what the tags can expand to.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Communication/AbstractCommunicationPipe.h"
#include "Communication/Abstract_Printer.h"
#include "Protocol/ImprimeTexto.h"
#include "RQ/PrinterController.h"
#include "Utils/Seams.h"

namespace {

class RecordingPipe : public AbstractCommunicationPipe {
 public:
  size_t written = 0;
  int startCommunication() override { return 1; }
  int read_printer(char*, int) override { return 0; }
  int write_printer(const char*, int len) override {
    written += static_cast<size_t>(len);
    return len;
  }
  int write_Image(const char* d, int len) override { return write_printer(d, len); }
  int closeConnection() override { return 1; }
};

const char* const modelReplies[5] = {"KV-410", "KV210", "RX-7720", "(", "_OMBRA75"};

RecordingPipe* pipe_ = nullptr;
ImprimeTexto* interpreter = nullptr;

[[noreturn]] void fail(const char* what, long long a, long long b) {
  std::fprintf(stderr, "invariant broken: %s (%lld, %lld)\n", what, a, b);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // On a memory file system when there is one: every save is flushed to disk.
  char shm[] = "/dev/shm/kvfuzz-markup.XXXXXX";
  char tmp[] = "/tmp/kvfuzz-markup.XXXXXX";
  char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) std::abort();
  Seams::setSleep([](unsigned long) {});
  pipe_ = new RecordingPipe();
  PrinterController::getInstance()->setDevice(pipe_);
  interpreter = new ImprimeTexto();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  Type_Printer::GetInstance(modelReplies[data[0] % 5]);
  const size_t n = size - 1;
  std::unique_ptr<char[]> text(new char[n + 1]);
  std::memcpy(text.get(), data + 1, n);
  text[n] = '\0';
  std::string out;
  pipe_->written = 0;
  const int rc = interpreter->converterTexto(text.get(), static_cast<int>(n), &out);
  if (rc != 1 && rc != 0 && rc != -1 && rc != -99 && rc != -27) fail("answer", rc, 0);
  // The largest expansions are images of codes (a QR drawn as bit images)
  // and repeated blanks or feeds; nothing grows without bound in its input.
  const size_t bound = 256 * n + 262144;
  if (out.size() > bound) fail("output size", static_cast<long long>(out.size()), static_cast<long long>(n));
  if (pipe_->written > bound) fail("bytes sent", static_cast<long long>(pipe_->written), static_cast<long long>(n));
  return 0;
}
