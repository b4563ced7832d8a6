// The SAT receipts' markup from the project's fixtures, compared with texts
// composed by hand from the receipt layout; values that carry markup print as
// text.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <functional>
#include <locale>
#include <optional>

#include "Documento.h"
#include "Utils/Utils.h"
#include "Xml/FormatoCupom.h"
#include "Protocol/ImprimeTexto.h"
#include "Tags/Cabecalho/Tag_cabecalho.h"

using namespace kvtest;

namespace {

const std::string L = "\x1F";  // the interpreter's literal '<'

extern "C" char** environ;

// Makes a comma-decimal locale the process's (C and C++), compiling one with
// localedef into the test's folder when the system has none. False when none
// can be had.
bool localidadeComVirgula() {
  auto tentar = [](const char* nome) {
    if (!std::setlocale(LC_ALL, nome) || std::localeconv()->decimal_point[0] != ',') return false;
    try {
      std::locale::global(std::locale(nome));
    } catch (...) {
      return false;
    }
    return true;
  };
  for (const char* nome : {"pt_BR.UTF-8", "pt_BR.utf8", "pt_BR", "pt_BR.ISO-8859-1"})
    if (tentar(nome)) return true;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return false;
  const std::string dir = std::string(cwd) + "/loc";
  const std::string saida = dir + "/pt_BR.UTF-8";
  mkdir(dir.c_str(), 0700);
  std::string a0 = "localedef", a1 = "-i", a2 = "pt_BR", a3 = "-f", a4 = "UTF-8", a5 = saida;
  char* argv[] = {&a0[0], &a1[0], &a2[0], &a3[0], &a4[0], &a5[0], nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "localedef", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  for (int i = 0; i < 600 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(100000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  setenv("LOCPATH", dir.c_str(), 1);
  return tentar("pt_BR.UTF-8");
}

class Recibos : public ::testing::Test {
 protected:
  void SetUp() override { carregarIni(); }
};

// The one-item sale on the 56-column model, complete receipt.
std::string umItemModelo0() {
  const std::string sep = "\n<ln></ln>";
  return
      // header, text form (no logo configured)
      "<cespl>40</cespl><c><ce><c>Padaria P\xE3o Quente\nPAO QUENTE\nAV BRASIL, 10 - CENTRO, CAMPINAS - SP\n"
      "CNPJ: 44555666000177 IE: 244555666777 IM: 1234</ce></c>" + sep +
      // identification and consumer
      "<b><ce>Extrato No.000042\nCUPOM FISCAL ELETR\xD4NICO - SAT</ce></b><cespl>10</cespl>" + sep +
      "<c>CPF/CNPJ do Consumidor:   98765432100</c>\n"
      "<cespl>10</cespl><c>Raz\xE3o Social/Nome:  </c>\n<cespl>40</cespl>"
      // item heading
      "<cespl>10</cespl>" + sep + "<c>#| COD| QTD| UN| VL UN R$| (VL TR R$)*| DESC| VL ITEM R$</c>\n" + sep +
      "<cespl>10</cespl>\n\n<cespl>40</cespl>"
      // the item, totals, payment, change, remarks of the tax authority
      "<c>1 100 1,0000 UNx4.50    CAF\xC9 " + blanks(23) + "4,50\n"
      "<cespl>20</cespl>\nSubtotal" + blanks(44) + "4.50"
      "<b>TOTAL R$" + blanks(44) + "4,50</b>"
      "Dinheiro" + blanks(44) + "5,00"
      "\nTroco" + blanks(47) + "0,50"
      "</c>\nOBSERVA\xC7\xD5" "ES DO FISCO\nObs do fisco\n</c>"
      // SAT data, key, Code 128, QR, consultation text, cut
      "\n<ce><b>SAT No. 900.456.789</b>\n24/12/2026 - 09:15:03\n<c>"
      "3526 1144 5556 6600 0177 5990 0456 7890 0004 2123 4561 </c><cespl>20</cespl>\n\n"
      "<altbarras>50</altbarras><largbarras>1</largbarras>"
      "<code128>35261144555666000177599004567890000421234561</code128>"
      "\n<qrcode>35261144555666000177599004567890000421234561|20261224091503|4.50|98765432100|QUJDRA==</qrcode>"
      "</ce><c>Consulte o QR CODE pelo aplicativo \"De olho na nota\",\n"
      "disponivel na AppStore (Apple) e PlayStore (Android).</c>\n\n<gui></gui>";
}

TEST_F(Recibos, VendaDeUmItem) {
  usarModelo(0);
  EXPECT_EQ(umItemModelo0(), markupVenda(fixture("venda-um-item.xml")));
}

TEST_F(Recibos, VendaResumidaSemItens) {
  usarModelo(0);
  std::string m = markupVenda(fixture("venda-um-item.xml"), 1);
  // No heading, no item lines, no subtotal; the rest as in the full receipt.
  EXPECT_EQ(std::string::npos, m.find("#| COD"));
  EXPECT_EQ(std::string::npos, m.find("CAF\xC9"));
  EXPECT_EQ(std::string::npos, m.find("Subtotal"));
  EXPECT_NE(std::string::npos, m.find("<c><cespl>20</cespl><b>TOTAL R$" + blanks(44) + "4,50</b>"));
  // 16 is a complete receipt by its low four bits; 2 is no receipt.
  EXPECT_EQ(umItemModelo0(), markupVenda(fixture("venda-um-item.xml"), 16));
  EXPECT_EQ("", markupVenda(fixture("venda-um-item.xml"), 2));
}

TEST_F(Recibos, LarguraEModeloDoKv210) {
  usarModelo(1);
  std::string m = markupVenda(fixture("venda-um-item.xml"));
  // 64 columns, the plain separator, the smaller spacings and no extra feed.
  EXPECT_NE(std::string::npos, m.find("\nTroco" + blanks(55) + "0,50"));
  EXPECT_NE(std::string::npos, m.find("CAF\xC9 " + blanks(31) + "4,50\n"));
  EXPECT_NE(std::string::npos, m.find("SAT</ce></b><cespl>5</cespl><ln></ln><c>CPF/CNPJ"));
  EXPECT_NE(std::string::npos, m.find("<cespl>1</cespl><ln></ln><c>#| COD"));
  EXPECT_NE(std::string::npos, m.find("VL ITEM R$</c>\n<ln></ln><cespl>40</cespl><c>1 100"));
}

TEST_F(Recibos, VendaComTodosOsBlocos) {
  usarModelo(0);
  const std::string m = markupVenda(fixture("venda-completa.xml"), 0, true, true);
  const std::string esperados[] = {
      // 1. consumer by CNPJ, with the name
      "<c>CPF/CNPJ do Consumidor:   11444777000161</c>\n<cespl>10</cespl><c>Raz\xE3o Social/Nome:  Oficina do Z\xE9</c>\n",
      // 2. an item with its tax text, code and quantity with a comma, then its discount and net value
      "1 7,1 2,0000 UNx10.00 (2,10)*   \xD3LEO " + blanks(56 - 37 - 5) + "20,00\n"
      "Desconto" + blanks(43) + "-1,50" + "Valor l\xEDquido" + blanks(38) + "18,50",
      // 3. a zero tax text prints none; the addition and its net value
      "2 8 1,0000 UNx5.00    FRETE " + blanks(56 - 28 - 4) + "5,00\n"
      "Acr\xE9scimo" + blanks(42) + "+0,75" + "Valor l\xEDquido" + blanks(39) + "5,75",
      // 4. the ISSQN lines
      "Dedu\xE7\xE3o para ISSQN" + blanks(56 - 18 - 4) + "3,00" + "Base de calculo ISSQN" + blanks(56 - 21 - 5) +
          "27,00",
      // 5. subtotal (point), discounts and additions on the subtotal
      "<cespl>20</cespl>\nSubtotal" + blanks(43) + "54.25" + "Descontos" + blanks(42) + "-1,00" + "Acr\xE9scimos" +
          blanks(41) + "+1,00",
      // 6. payments: accented labels end at the right edge; unknown and missing codes print nothing
      "Cart\xE3o de Cr\xE9" "dito" + blanks(56 - 17 - 5) + "40,00" + "Vale Combust\xEDvel" + blanks(56 - 16 - 5) +
          "10,00" + "Vale Alimenta\xE7\xE3o" + blanks(56 - 16 - 4) + "5,00" + "\nTroco",
      // 7. every remark of the tax authority, one per line
      "OBSERVA\xC7\xD5" "ES DO FISCO\nPrimeira observacao\nSegunda observacao\n</c>",
      // 8. delivery address
      "DADOS PARA ENTREGA\n<c>Endere\xE7o: RUA DAS FLORES, 200 JARDIM - SP APTO 3</c>\n",
      // 9. the taxpayer's remarks, the bar as a line feed
      "OBSERVA\xC7\xD5" "ES DO CONTRIBUINTE\n<cespl>10</cespl><c>Primeira linha<l></l>Segunda linha</c>\n",
      // 10. the approximate tax total
      "<cespl>10</cespl>\n<cespl>40</cespl><c>Valor aproximado dos tributos deste cupom R$" + blanks(56 - 44 - 4) +
          "6,30(Conforme Lei Fed. 12.741/2012)<cespl>10</cespl>\n<cespl>10</cespl>*Valor aproximado dos tributos do "
          "item\n</c>\n<ln></ln><cespl>40</cespl>\n<ce><b>SAT No. 900.765.432",
      // 11. the QR's consumer field is the CNPJ
      "|20261201180000|53.25|11444777000161|WFlaMTIz</qrcode>",
  };
  for (const std::string& e : esperados) EXPECT_NE(std::string::npos, m.find(e)) << e;
  EXPECT_EQ(std::string::npos, m.find("\xAD")) << "no soft hyphen";
}

TEST_F(Recibos, ObservacoesSemTributosFechamComSeparador) {
  usarModelo(0);
  std::string m = markupVenda(fixture("venda-completa.xml"), 0, false, true);
  EXPECT_NE(std::string::npos, m.find("Segunda linha</c>\n\n\n<ln></ln>\n<ce><b>SAT No."));
  usarModelo(1);
  m = markupVenda(fixture("venda-completa.xml"), 0, false, true);
  EXPECT_NE(std::string::npos, m.find("Segunda linha</c>\n<ln></ln>\n<ce><b>SAT No."));
  // Neither switch: nothing between the delivery block and the SAT data.
  m = markupVenda(fixture("venda-completa.xml"), 0, false, false);
  EXPECT_NE(std::string::npos, m.find("APTO 3</c>\n\n<ce><b>SAT No."));
}

TEST_F(Recibos, CancelamentoCadaSecaoComSeuTempo) {
  usarModelo(0);
  const std::string sep = "\n<ln></ln>";
  const std::string esperado =
      "<cespl>10</cespl><c><ce>Padaria P\xE3o Quente\n\nRua AV BRASIL, 10 - CENTRO, CAMPINAS - SP\n\n"
      "CNPJ: 44555666000177  IE: 244555666777</c>\n" + sep +
      "<b><ce>Extrato No.000043\nCUPOM FISCAL ELETRONICO - SAT\nCANCELAMENTO</b><cespl>15</cespl>\n" + sep +
      "</ce><b><cespl>30</cespl>DADOS DO CUPOM FISCAL ELETRONICO CANCELADO\n</b>"
      "CPF/CNPJ do Consumidor:   98765432100\n"
      "<b>TOTAL R$ 4.50\n</b>"
      // the cancelled sale: its key and the sale's own time
      "<ce><b>SAT No. 900.456.789</b>\n24/12/2026 - 09:15:03<cespl>15</cespl>\n\n<c><cespl>30</cespl>"
      "3526 1144 5556 6600 0177 5990 0456 7890 0004 2123 4561 </c>\n"
      "<altbarras>50</altbarras><largbarras>1</largbarras>\n"
      "<code128>35261144555666000177599004567890000421234561</code128>\n<cespl>15</cespl>"
      "<qrcode>35261144555666000177599004567890000421234561|20261224091503|4.50|98765432100|REVGRw==</qrcode>" +
      sep + "</ce>"
      // the cancellation: its own key and time
      "<b><ce><c><cespl>30</cespl>DADOS DO CUPOM FISCAL ELETRONICO DE CANCELAMENTO</c></ce>\n"
      "<ce>SAT No. <b>900.456.789</b>\n24/12/2026 - 09:20:11\n\n<c>"
      "3526 1144 5556 6600 0177 5990 0456 7890 0004 3123 4568 </c>\n"
      "<altbarras>50</altbarras><largbarras>1</largbarras>\n"
      "<code128>35261144555666000177599004567890000431234568</code128>\n"
      "<qrcode>35261144555666000177599004567890000431234568|20261224092011|4.50|98765432100|REVGRw==</qrcode></ce>"
      "<gui></gui>";
  EXPECT_EQ(esperado, markupCancelamento(fixture("cancelamento.xml")));
}

TEST_F(Recibos, CancelamentoNoModelo4UsaBarrasMaiores) {
  usarModelo(4);
  const std::string m = markupCancelamento(fixture("cancelamento.xml"));
  size_t n = 0;
  for (size_t p = 0; (p = m.find("<altbarras>80</altbarras><largbarras>2</largbarras>\n<code128>", p)) != std::string::npos; ++p) ++n;
  EXPECT_EQ(2u, n);
  EXPECT_NE(std::string::npos, m.find("<ln></ln></ce>"));
}

TEST_F(Recibos, ValoresComMarcacaoSaoTexto) {
  usarModelo(0);
  const std::string m = markupVenda(fixture("venda-marcacao.xml"));
  EXPECT_NE(std::string::npos, m.find("Raz\xE3o Social/Nome:  " + L + "gui>" + L + "/gui>Ana</c>"));
  EXPECT_NE(std::string::npos, m.find("    " + L + "g>" + L + "/g>P\xC3O" + L + "sp> "));
  EXPECT_EQ(std::string::npos, m.find("<g>"));
  EXPECT_EQ(std::string::npos, m.find("<sp>"));
  EXPECT_EQ(std::string::npos, m.find("<gui></gui>Ana"));
  // The item line still ends at the right edge: the literal is one column.
  const size_t p = m.find("1 100 1,0000 UNx4.50");
  ASSERT_NE(std::string::npos, p);
  EXPECT_EQ("4,50\n", m.substr(p + 56 - 4, 5));
}

TEST_F(Recibos, EntidadesDecodificadasUmaVez) {
  usarModelo(0);
  // &#227; and &#xC9; are the same characters as the one-item sale's UTF-8.
  EXPECT_EQ(umItemModelo0(), markupVenda(fixture("venda-entidade.xml")));
}

// What `fazer` gives in a child process that set a comma-decimal locale (the
// C library keeps what it allocated for the locale until the process ends);
// nothing when no such locale could be had.
std::optional<std::string> comVirgula(const std::function<std::string()>& fazer) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string m = localidadeComVirgula() ? "1" + fazer() : "0";
    for (size_t feito = 0; feito < m.size();) {
      const ssize_t n = write(fds[1], m.data() + feito, m.size() - feito);
      if (n <= 0) break;
      feito += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string m;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) m.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (m.empty() || m[0] != '1') return std::nullopt;
  return m.substr(1);
}

std::optional<std::string> markupComVirgula() {
  return comVirgula([] { return markupVenda(fixture("venda-completa.xml"), 0, true, true); });
}

TEST_F(Recibos, LocalidadeComVirgulaNaoMudaOsValores) {
  usarModelo(0);
  const std::string emC = markupVenda(fixture("venda-completa.xml"), 0, true, true);
  const std::optional<std::string> emPt = markupComVirgula();
  if (!emPt) GTEST_SKIP() << "no comma-decimal locale could be made";
  // "10.50" stays ten reais fifty: sums, net values and the subtotal alike.
  EXPECT_EQ(emC, *emPt);
  EXPECT_NE(std::string::npos, emPt->find("Subtotal" + blanks(43) + "54.25"));
  EXPECT_NE(std::string::npos, emPt->find("Valor l\xEDquido" + blanks(38) + "18,50"));
  // The shared number reader too.
  EXPECT_EQ(std::optional<std::string>("10.50"),
            comVirgula([] { return FormatoCupom::doisDecimais(Utils::Convert_StringtoDouble("10.50")); }));
}

TEST_F(Recibos, ChaveCurtaNaoQuebraAMontagem) {
  usarModelo(0);
  // The markup builders alone stay bounded with a key too short to cut.
  const std::string m = markupVenda(fixture("venda-sem-id.xml"));
  EXPECT_NE(std::string::npos, m.find("Extrato No.000000\n"));
  EXPECT_NE(std::string::npos, m.find("<code128></code128>\n<qrcode>||||</qrcode>"));
}

}  // namespace
