// The printer models against a fake printer on a pseudo-terminal:
// identification, real-time status into Status, queries, the KV410's and
// KV210's own operations, and one port shared by two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <thread>

#include "libtkdrx/ImpressoraPty.h"
#include "printer/KV410.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/Wait.h"

using kvtest::Bytes;
using kvtest::FakePrinter;
using kvtest::hex;
using Tarvik::Printer::KV210;
using Tarvik::Printer::KV410;
using Tarvik::Printer::PrinterID;
using Tarvik::Printer::Status;

namespace {

void identity(FakePrinter& f) { kvtest::identidadeKV410(f); }

// DLE EOT replies always carry bits 1 and 4; they mean nothing.
void statusBase(FakePrinter& f) {
  for (uint8_t n = 1; n <= 4; ++n) f.setStatus(n, 0x12);
}

template <class Model>
using OnPty = kvtest::ImpressoraPty<Model>;

TEST(Identification, SixRepliesLessTheirHeaderBytes) {
  OnPty<KV410> p;
  // The constructor identified the printer on its own record.
  EXPECT_EQ("KV", p.d->idModelo);
  EXPECT_EQ("T", p.d->idTipo);
  EXPECT_EQ("V", p.d->idVersao);
  EXPECT_EQ("1.0", p.d->versaoFirmware);
  EXPECT_EQ("Tarvik", p.d->nomeFabricante);
  EXPECT_EQ("KV410", p.d->nomeModelo);
  EXPECT_EQ("ttyACM0", p.d->obterNomePorta());
  EXPECT_EQ(2560, p.d->obterCodigoPorta());

  // A reply without its header byte gives an empty text.
  p.fake.setIdentity('1', "KV");
  p.fake.setIdentity('A', "1.0");
  PrinterID id;
  EXPECT_TRUE(p.d->identificarImpressora(id));
  EXPECT_EQ("", id.idModelo);
  EXPECT_EQ("", id.versaoFirmware);
  EXPECT_EQ("KV410", id.nomeModelo);
  // GS I 1, 2, 3, A, B, C in that order.
  EXPECT_BYTES(hex("1D 49 31 1D 49 32 1D 49 33 1D 49 41 1D 49 42 1D 49 43"), p.take(18));
}

TEST(Identification, NoMakerAndNoModelLeavesTheCallersRecord) {
  OnPty<KV410> p;
  p.fake.setIdentity('B', "");
  p.fake.setIdentity('C', "");
  PrinterID id;
  id.nomeModelo = "before";
  id.idModelo = "kept";
  EXPECT_FALSE(p.d->identificarImpressora(id));
  EXPECT_EQ("before", id.nomeModelo);
  EXPECT_EQ("kept", id.idModelo);
  EXPECT_FALSE(p.d->detectarImpressora());
  EXPECT_EQ("KV410", p.d->nomeModelo);
}

// Each row sets one reply byte and names the one field it must set.
TEST(StatusRead, RealTimeStatusBitsIntoFields) {
  OnPty<KV410> p([](FakePrinter& f) { identity(f), statusBase(f); });
  const struct {
    int row;
    uint8_t n, reply;
    const char* field;
    std::function<void(Status&)> set;
  } rows[] = {
      {1, 1, 0x12, "none (fixed bits only)", [](Status&) {}},
      {2, 1, 0x16, "DLE EOT 1 bit 2: drawer sensor", [](Status& s) { s.sensorGaveta = 1; }},
      {3, 1, 0x1A, "DLE EOT 1 bit 3: offline", [](Status& s) { s.offline = 1; }},
      {4, 2, 0x16, "DLE EOT 2 bit 2: cover open", [](Status& s) { s.tampaAberta = 1; }},
      {5, 2, 0x1A, "DLE EOT 2 bit 3: fed by the button", [](Status& s) { s.avancoPeloBotao = 1; }},
      {6, 2, 0x32, "DLE EOT 2 bit 5: stopped at paper end", [](Status& s) { s.paradaFimPapel = 1; }},
      {7, 2, 0x52, "DLE EOT 2 bit 6: error", [](Status& s) { s.erro = 1; }},
      {8, 3, 0x1A, "DLE EOT 3 bit 3: cutter error", [](Status& s) { s.erroGuilhotina = 1; }},
      {9, 3, 0x32, "DLE EOT 3 bit 5: unrecoverable", [](Status& s) { s.erroIrrecuperavel = 1; }},
      {10, 3, 0x52, "DLE EOT 3 bit 6: auto-recoverable", [](Status& s) { s.erroRecuperavel = 1; }},
      {11, 4, 0x16, "DLE EOT 4 bit 2: paper near end", [](Status& s) { s.papelPertoDoFim = 1; }},
      {12, 4, 0x1E, "DLE EOT 4 bits 2+3: still 1", [](Status& s) { s.papelPertoDoFim = 1; }},
      {13, 4, 0x32, "DLE EOT 4 bit 5: paper end", [](Status& s) { s.fimDoPapel = 1; }},
      {14, 4, 0x72, "DLE EOT 4 bits 5+6: still 1", [](Status& s) { s.fimDoPapel = 1; }},
      {15, 4, 0x7E, "DLE EOT 4 near end and end", [](Status& s) { s.papelPertoDoFim = 1, s.fimDoPapel = 1; }},
      {16, 3, 0x96, "DLE EOT 3 bits 2 and 7 map to nothing", [](Status&) {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row) + ": " + r.field);
    statusBase(p.fake);
    p.fake.setStatus(r.n, r.reply);
    Status want;
    r.set(want);
    Status got;
    EXPECT_TRUE(p.d->atualizarEstado(got));
    EXPECT_EQ(want.palavra(), got.palavra());
    EXPECT_EQ(want.palavra(), static_cast<Status&>(*p.d).palavra());
    EXPECT_EQ(r.reply, p.d->statusBruto[r.n - 1]);
  }
  // Word positions: drawer bit 0, cutter bit 6, recoverable bit 8, paper end
  // bits 11-12, stopped bit 21, error bit 22.
  Status s;
  s.sensorGaveta = 1;
  EXPECT_EQ(0x1u, s.palavra());
  s = Status();
  s.erroGuilhotina = 1;
  EXPECT_EQ(0x40u, s.palavra());
  s = Status();
  s.erroRecuperavel = 1;
  EXPECT_EQ(0x100u, s.palavra());
  s = Status();
  s.fimDoPapel = 1;
  EXPECT_EQ(0x800u, s.palavra());
  s = Status();
  s.paradaFimPapel = 1;
  s.erro = 1;
  EXPECT_EQ(0x600000u, s.palavra());
}

TEST(StatusRead, AFailedQueryKeepsTheLastCompleteRead) {
  OnPty<KV410> p([](FakePrinter& f) { identity(f), statusBase(f); });
  p.fake.setStatus(2, 0x16);  // cover open
  Status s;
  ASSERT_TRUE(p.d->atualizarEstado(s));
  EXPECT_EQ(1u, s.tampaAberta);
  p.take(1);

  p.fake.clearStatus(3);
  p.fake.setStatus(2, 0x12);
  Status again;
  EXPECT_FALSE(p.d->atualizarEstado(again));
  // The caller's word still comes from the last complete read...
  EXPECT_EQ(1u, again.tampaAberta);
  // ...and the driver's own state is unchanged.
  EXPECT_EQ(1u, static_cast<Status&>(*p.d).tampaAberta);
  // The read stopped at DLE EOT 3.
  EXPECT_BYTES(hex("10 04 01 10 04 02 10 04 03"), p.take(9));
}

// Changes the printer's state right after the first complete read, as a
// printer whose cover opens between two reads.
class ChangingKV410 : public KV410 {
 public:
  using KV410::KV410;
  std::function<void()> afterFirstRead;
  int reads = 0;
  std::string consultar(const std::string& c, unsigned t, unsigned m) override {
    std::string r = KV410::consultar(c, t, m);
    if (c == std::string("\x10\x04\x04", 3) && ++reads == 1 && afterFirstRead) afterFirstRead();
    return r;
  }
};

TEST(StatusRead, Kv410ReadsUntilTwoReadsAgree) {
  OnPty<ChangingKV410> p([](FakePrinter& f) { identity(f), statusBase(f); });
  p.d->afterFirstRead = [&] { p.fake.setStatus(2, 0x16); };
  Status s;
  EXPECT_TRUE(p.d->lerStatus(s));
  EXPECT_EQ(3, p.d->reads);  // old, new, new
  EXPECT_EQ(1u, s.tampaAberta);
  const Bytes sent = p.take(36);
  EXPECT_EQ(36u, sent.size());  // three reads of DLE EOT 1-4

  // A steady printer: two reads.
  p.d->reads = 0;
  p.d->afterFirstRead = nullptr;
  EXPECT_TRUE(p.d->lerStatus(s));
  EXPECT_EQ(2, p.d->reads);
}

TEST(Queries, ReplyInPartsAndByteLimits) {
  OnPty<KV410> p;
  p.fake.setTrickleMs(4);  // one byte every 4 ms: several reads
  EXPECT_EQ("_Tarvik", p.d->consultar(std::string("\x1DI\x42", 3), 1000, 255));
  p.fake.setTrickleMs(0);
  EXPECT_EQ("_Ta", p.d->consultar(std::string("\x1DI\x42", 3), 1000, 3));
  p.fake.setReply(hex("1B 7E"), Bytes(300, 'r'));
  EXPECT_EQ(std::string(255, 'r'), p.d->consultar("\x1B~", 1000, 1000));
}

TEST(Queries, Kv410DropsUnaskedBytesBeforeAsking) {
  OnPty<KV410> p;
  p.fake.send(hex("14 00 00 0F"));  // automatic status nobody asked for
  ASSERT_TRUE(kvtest::waitReadable(p.fake.ptySlaveFd(), 4));
  EXPECT_EQ("_KV410", p.d->consultar(std::string("\x1DI\x43", 3), 100, 255));
  // The plain ESC/POS query would have taken them for the reply.
  p.fake.send(hex("14 00 00 0F"));
  ASSERT_TRUE(kvtest::waitReadable(p.fake.ptySlaveFd(), 4));
  EXPECT_EQ(std::string("\x14\x00\x00\x0F", 4), p.d->EscPOS::consultar(std::string("\x1DI\x43", 3), 100, 4));
}

TEST(Queries, WaitForTheEndOfPrinting) {
  OnPty<KV410> p;
  EXPECT_TRUE(p.d->esperarTerminoImpressao(500));
  EXPECT_BYTES(hex("1D 49 43"), p.take(3));
  p.fake.setSilent(true);
  EXPECT_FALSE(p.d->esperarTerminoImpressao(30));
}

// FS q in column order: 16 x 8 dots, one byte a column, top dot in bit 7.
TEST(Queries, Kv410StoredImageWaitsForThePrinterAndItsMemory) {
  OnPty<KV410> p;
  kvtest::VirtualClock clock;
  // 16 x 8 at 24 bits, black at (x, y) = (0, 0), (3, 7) and (10, 2).
  std::string bmp(54 + 48 * 8, '\0');
  const uint8_t cabecalho[26] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 16, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF};
  bmp.replace(0, 26, reinterpret_cast<const char*>(cabecalho), 26);
  bmp[26] = 1;
  bmp[28] = 24;
  for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = '\xFF';
  for (auto [x, y] : {std::pair<int, int>{0, 0}, {3, 7}, {10, 2}})
    for (int c = 0; c < 3; ++c) bmp[54 + 48 * y + 3 * x + c] = 0;
  std::istringstream in(bmp);
  Tarvik::Printer::Bitmap b;
  ASSERT_TRUE(b.lerBMP(in));
  const int64_t t0 = clock.now();
  p.d->gravarImagemNV(1, b, 0);
  EXPECT_GE(clock.now() - t0, 6000);
  EXPECT_EQ(6000, clock.longest());
  // The wait for the printer, then FS q 1 with x = 2, y = 1 and the columns.
  EXPECT_BYTES(hex("1D 49 43 1C 71 01 02 00 01 00 80 00 00 01 00 00 00 00 00 00 20 00 00 00 00 00"), p.take(26));
}

TEST(Models, PortThatDidNotOpenLeavesAMuteModel) {
  kvtest::DeviceMap devices;
  KV410 d("/dev/no-such-printer");
  EXPECT_FALSE(d.enviarComando("\x1B@"));
  Status s;
  EXPECT_FALSE(d.lerStatus(s));
  PrinterID id;
  EXPECT_FALSE(d.identificarImpressora(id));
  EXPECT_EQ("", d.consultar("\x10\x04\x01", 10, 1));
  ASSERT_EQ(1u, devices.asked().size());  // a path: nothing else tried
}

TEST(Models, Kv210ConstantsFeedsAndIdentification) {
  OnPty<KV210> p([](FakePrinter& f) { f.setIdentity(0x10, "KV210-extra"); });
  EXPECT_EQ("KV210", p.d->nomeModelo);  // at most 5 bytes
  EXPECT_EQ("", p.d->nomeFabricante);
  EXPECT_EQ(576u, p.d->obterLarguraImpressao());
  EXPECT_EQ(203, p.d->obterResolucao());
  EXPECT_STREQ("Esc/POS for KV210", p.d->descricao);

  p.d->avancarPapel(100);
  EXPECT_BYTES(hex("1B 4A 20 1B 4A 20 1B 4A 20 1B 4A 04"), p.take(12));
  // The cut feeds go through the model's own feed: 1300 = 40 * 32 + 20.
  p.d->acionarGuilhotina(1 | 4);
  Bytes want;
  for (int i = 0; i < 40; ++i) want = kvtest::concat({want, hex("1B 4A 20")});
  want = kvtest::concat({want, hex("1B 4A 14 1D 56 30")});
  EXPECT_BYTES(want, p.take(want.size()));

  // The reply's bytes past the 5 taken were drained: the next query reads
  // only its own reply.
  p.fake.setIdentity(0x10, "");
  PrinterID id;
  id.nomeModelo = "kept";
  EXPECT_FALSE(p.d->identificarImpressora(id));
  EXPECT_EQ("kept", id.nomeModelo);
  p.fake.setIdentity(0x10, "AB");
  EXPECT_TRUE(p.d->identificarImpressora(id));
  EXPECT_EQ("AB", id.nomeModelo);
}

class PieceCountingKV210 : public KV210 {
 public:
  using KV210::KV210;
  std::vector<size_t> pieces;
  void enviarSaida(const std::string& t) override {
    pieces.push_back(t.size());
    KV210::enviarSaida(t);
  }
};

TEST(Models, Kv210CodePage860Translation) {
  OnPty<PieceCountingKV210> p([](FakePrinter& f) { f.setIdentity(0x10, "KV210"); });
  EXPECT_TRUE(p.d->selecionarConjuntoCaracteres(6));
  p.d->imprimirTexto("a\xE7\xC7\xE3\xF5\xA3\xBF\x80");  // a, c-cedilla, C-cedilla, a-tilde, o-tilde, pound, inverted ?, 0x80
  EXPECT_BYTES(hex("1B 74 03 61 87 80 84 94 9C A8 20"), p.take(11));
  // A key without an entry keeps the translation.
  EXPECT_FALSE(p.d->selecionarConjuntoCaracteres(10));
  p.d->imprimirTexto("\xE7");
  EXPECT_BYTES(hex("87"), p.take(1));
  // Long text leaves in pieces of at most 1024 bytes.
  p.d->pieces.clear();
  p.d->imprimirTexto(std::string(2500, '\xE9'));
  EXPECT_EQ((std::vector<size_t>{1024, 1024, 452}), p.d->pieces);
  EXPECT_BYTES(Bytes(2500, 0x82), p.take(2500));
  // Key 19 selects ESC t 25 and no translation.
  EXPECT_TRUE(p.d->selecionarConjuntoCaracteres(19));
  p.d->imprimirTexto("\xE7");
  EXPECT_BYTES(hex("1B 74 19 E7"), p.take(4));
  EXPECT_FALSE(p.d->selecionarConjuntoCaracteres(10));
}

// One thread streams raster bands while another reads the status: no query
// may land inside a band.
TEST(SharedPort, StatusQueriesNeverSplitABand) {
  OnPty<KV410> p([](FakePrinter& f) { identity(f), statusBase(f); });
  const size_t band = 4096;
  const int bands = 40;
  const std::string data(band, '\xAA');
  std::atomic<bool> writerOk{true};
  std::thread writer([&] {
    for (int i = 0; i < bands; ++i)
      if (!p.d->enviarDados(data.data(), static_cast<unsigned>(band))) writerOk = false;
  });
  int statusOk = 0;
  for (int i = 0; i < 10; ++i) {
    Status s;
    if (p.d->lerStatus(s)) ++statusOk;
  }
  writer.join();
  EXPECT_TRUE(writerOk);
  EXPECT_EQ(10, statusOk);
  const Bytes got = p.take(band * bands);
  size_t run = 0, total = 0;
  for (size_t i = 0; i <= got.size(); ++i) {
    if (i < got.size() && got[i] == 0xAA) {
      ++run;
      continue;
    }
    EXPECT_EQ(0u, run % band) << "a band was split at offset " << i;
    total += run;
    run = 0;
  }
  EXPECT_EQ(band * bands, total);
}

}  // namespace
