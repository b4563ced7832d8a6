// CMC-7 reading and document authentication on the fake HRD printer: the
// read command and the 32 s pause, the reply read into the caller's buffer
// (never more than 49 bytes of it), the printer's error status, no reply;
// the authentication's set-up bytes, its markup text and the eject; and the
// three slip entries on the models without a slip station.
#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "ChequeRig.h"
#include "KV410DLL.h"

using namespace kvtest;

namespace {

const Bytes kLeituraCmc7 = hex("1B 77 50 0D 1B 77 01 1B 63 30 01 1B 63 31 01");

Bytes texto(const std::string& s) { return Bytes(s.begin(), s.end()); }

class Cmc7 : public SlipRig {
 protected:
  // The reader answers the read command with reply (empty: no answer).
  void responder(const Bytes& reply) {
    if (!reply.empty()) printer.setReply(hex("1B 77 01"), reply);
  }
  // Reads into a 60-byte buffer filled with 'X' beforehand.
  int ler() {
    std::memset(saida, 'X', sizeof saida);
    return KV410_Ler_CMC7(saida);
  }
  char saida[60];
};

const std::string k47 = "<12345678<0123456789>123456789012:0000000000001";  // 47 characters
const std::string k48 = k47 + "9";

struct CasoCmc7 {
  const char* nome;
  Bytes resposta;
  int resultado;
  std::string saida;  // what the caller's buffer holds up to its terminator
};

void PrintTo(const CasoCmc7& c, std::ostream* os) { *os << c.nome; }

class RespostaCmc7 : public Cmc7, public ::testing::WithParamInterface<CasoCmc7> {};

TEST_P(RespostaCmc7, LidaNoBufferDoChamador) {
  const CasoCmc7& c = GetParam();
  documentoApos(0);
  responder(c.resposta);
  EXPECT_EQ(c.resultado, ler());
  EXPECT_EQ(c.saida, std::string(saida));
  // At most 49 bytes written: the terminator is at most at offset 48.
  EXPECT_EQ('X', saida[49]);
  EXPECT_EQ(1u, pausas.count(32000)) << "one attempt after 32 s";
  const Bytes esperado = concat({repeat(hex("10 04 05"), kPassesPorConsulta), kLeituraCmc7});
  EXPECT_BYTES(esperado, recebido(esperado.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Leitor, RespostaCmc7,
    ::testing::Values(CasoCmc7{"status_e_48", concat({hex("00"), texto(k48)}), 1, k48},
                      CasoCmc7{"so_status", hex("00"), 1, ""},
                      CasoCmc7{"linha_curta", concat({hex("00"), texto("<1234>")}), 1, "<1234>"},
                      CasoCmc7{"erro_com_caracteres", concat({hex("31"), texto("<1234>")}), -27, "1<1234>"},
                      CasoCmc7{"erro_de_49_cortado_em_48", concat({hex("32"), texto(k48)}), -27, "2" + k47},
                      CasoCmc7{"mais_de_49_le_49", concat({hex("00"), texto(k48 + "EXCESSO")}), 1, k48}),
    [](const ::testing::TestParamInfo<CasoCmc7>& i) { return std::string(i.param.nome); });

TEST_F(Cmc7, SemResposta) {
  documentoApos(0);
  EXPECT_EQ(0, ler());
  EXPECT_EQ('X', saida[0]) << "nothing written without a reply";
  EXPECT_EQ(1u, pausas.count(32000));
  const Bytes esperado = concat({repeat(hex("10 04 05"), kPassesPorConsulta), kLeituraCmc7});
  EXPECT_BYTES(esperado, recebido(esperado.size()));
}

TEST_F(Cmc7, SemDocumento) {
  documentoApos(-1);
  EXPECT_EQ(-99, ler());
  EXPECT_EQ('X', saida[0]);
  EXPECT_EQ(0u, pausas.count(32000));
  const Bytes quarenta = repeat(hex("10 04 05"), 40 * kPassesPorConsulta);
  EXPECT_BYTES(quarenta, recebido(quarenta.size()));
  EXPECT_EQ(-99, KV410_Ler_CMC7(nullptr));
}

// The 32 s wait is inside the call lock: another entry can't use the line
// while the reader works.
TEST_F(Cmc7, EsperaDentroDoBloqueio) {
  documentoApos(0);
  responder(hex("00"));
  int ocupado = -1;
  Seams::setSleep([&](unsigned long ms) {
    if (ms == 32000) ocupado = pthread_mutex_trylock(&lockKV410);
  });
  EXPECT_EQ(1, ler());
  EXPECT_EQ(EBUSY, ocupado);
  EXPECT_EQ(0, pthread_mutex_trylock(&lockKV410)) << "released afterwards";
  pthread_mutex_unlock(&lockKV410);
}

class Autenticacao : public SlipRig {
 protected:
  int autenticar(std::string t) { return KV410_Autenticar_Doc(&t[0]); }
};

const Bytes kInicioAutenticacao = hex("1B 63 30 04 1B 54 03 00");
const Bytes kFimAutenticacao = hex("0C 1B 63 30 01");

TEST_F(Autenticacao, PrefixoTextoEEjecao) {
  documentoApos(1);
  // The markup goes to the interpreter as it is: UTF-8 stays UTF-8.
  ASSERT_EQ(1, autenticar("AUTENTICADO <b>N\xC3\xBA 42</b>"));
  const Bytes b = recebidoAte(kFimAutenticacao);
  size_t fim = 0;
  EXPECT_EQ(2u * kPassesPorConsulta, consultasDePapel(b, &fim));
  ASSERT_GE(b.size(), fim + kInicioAutenticacao.size() + kFimAutenticacao.size());
  EXPECT_BYTES(kInicioAutenticacao, Bytes(b.begin() + static_cast<long>(fim),
                                          b.begin() + static_cast<long>(fim + kInicioAutenticacao.size())));
  const Bytes corpo(b.begin() + static_cast<long>(fim + kInicioAutenticacao.size()), b.end());
  EXPECT_TRUE(BytesContain(corpo, concat({texto("AUTENTICADO "), hex("1B 45 01"), texto("N\xC3\xBA 42"), hex("1B 45 00")})));
  EXPECT_BYTES(kFimAutenticacao, Bytes(b.end() - static_cast<long>(kFimAutenticacao.size()), b.end()));
}

TEST_F(Autenticacao, TextoRecusadoDeixaODocumento) {
  const struct {
    int n;
    const char* caso;
    std::string texto;
  } casos[] = {
      {1, "empty text", ""},
      {2, "more than 500000 characters", std::string(500001, 'A')},
  };
  documentoApos(0);
  for (const auto& c : casos) {
    printer.clear();
    EXPECT_EQ(0, autenticar(c.texto)) << "#" << c.n << " " << c.caso;
    const Bytes esperado = concat({repeat(hex("10 04 05"), kPassesPorConsulta), kInicioAutenticacao});
    EXPECT_BYTES(esperado, recebido(esperado.size()))
        << "#" << c.n << " no eject";
  }
  printer.clear();
  documentoApos(-1);
  EXPECT_EQ(-99, autenticar("TEXTO"));
  const Bytes quarenta = repeat(hex("10 04 05"), 40 * kPassesPorConsulta);
  EXPECT_BYTES(quarenta, recebido(quarenta.size()));
  EXPECT_EQ(-99, KV410_Autenticar_Doc(nullptr));
}

// The three entries with valid arguments, each expected to answer r.
void chamarAsTresEntradas(int r) {
  std::string layout(45, '1'), valor = "1,00", texto = "X", data = "01/01/2024";
  EXPECT_EQ(r, KV410_iImprimeCheque(&layout[0], &valor[0], &texto[0], &texto[0], &data[0], &texto[0]));
  EXPECT_EQ("0\n", statusFile()) << "written before the connection";
  char saida[60];
  EXPECT_EQ(r, KV410_Ler_CMC7(saida));
  EXPECT_EQ(r, KV410_Autenticar_Doc(&texto[0]));
}

// The models without a slip station: the three entries answer 0 and send
// nothing after the connection.
class SemEstacao : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override { pausas.install(); }
  void TearDown() override { Seams::reset(); }
  FakePrinter printer;
  PauseRecorder pausas;
};

TEST_P(SemEstacao, EntradasRespondemZero) {
  const ModelCase& m = GetParam();
  writeEthernetIni(printer.address());
  answerAs(printer, m);
  printer.setStatus(5, kComDocumento);
  ASSERT_EQ(1, PrinterController::getInstance()->connect());
  PrinterController::getInstance()->disconnect();
  ASSERT_TRUE(printer.waitForBytes(m.queries.size() + m.setup.size(), 5000));
  ASSERT_TRUE(printer.waitDelivered());
  printer.clear();
  chamarAsTresEntradas(0);
  EXPECT_TRUE(waitConnections(printer, 4)) << "each entry connected";
  EXPECT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(Bytes(), printer.received());
}

std::vector<ModelCase> semEstacao() {
  std::vector<ModelCase> v;
  for (const ModelCase& m : modelCases())
    if (m.type != 3) v.push_back(m);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Modelos, SemEstacao, ::testing::ValuesIn(semEstacao()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

TEST(EntradasDeCheque, SemImpressora) {
  PauseRecorder pausas;
  pausas.install();
  writeEthernetIni("127.0.0.1:1");
  chamarAsTresEntradas(0);
  std::string layout(45, '1'), valor = "1,00", texto = "X", data = "01/01/2024";
  EXPECT_EQ(-99, KV410_iImprimeCheque(nullptr, &valor[0], &texto[0], &texto[0], &data[0], &texto[0]));
  EXPECT_EQ(-99, KV410_iImprimeCheque(&layout[0], &valor[0], &texto[0], &texto[0], &data[0], nullptr));
  Seams::reset();
}

}  // namespace
