// A 60-item NFC-e, XML in, through the facade's fiscal dispatch, the DANFE
// layout, the ESC/POS driver and the raster engine, each receipt waited for
// until its bands reached a port that drops them. It reports the CPU time of
// a receipt (every thread of the process: the caller and the engine's
// worker) over the time its port bytes take at USB full speed: below 1 the
// library keeps ahead of the printer's line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "PortaNula.h"
#include "api/Fachada.h"
#include "printer/VirtualPrinter.h"

namespace {

constexpr double kUsbFullSpeed = 12e6 / 8;  // bytes/s: the raw 12 Mbit/s, as bench_engine counts
constexpr int kItens = 60;

// The null port answering as a connected printer on a USB printer-class
// port, so the facade prints instead of answering "printer not detected".
class PortaNulaPronta : public PortaNula {
 public:
  explicit PortaNulaPronta(const char* nome) : PortaNula(nome) {}
  bool lerStatus(Tarvik::Printer::Status& s) override {
    s = Tarvik::Printer::Status();
    return true;
  }
  UART::PortCode obterCodigoPorta() override { return UART::PREFIXO_LP * 256; }
};

std::string dinheiro(long long centavos) {
  char t[32];
  std::snprintf(t, sizeof t, "%lld.%02lld", centavos / 100, centavos % 100);
  return t;
}

// An authorised NFC-e of kItens items whose totals add up, so the reader and
// its checks accept it. Descriptions of different lengths: some fit the
// line, some wrap.
std::string nfceGerada() {
  static const char* const kDescricoes[] = {"PAO FRANCES", "LEITE INTEGRAL 1L", "CAFE TORRADO E MOIDO 500G",
                                            "BOLO DE FUBA COM GOIABADA FATIA", "SUCO DE LARANJA NATURAL 300ML",
                                            "QUEIJO MINAS FRESCAL KG"};
  std::string itens;
  long long totalProdutos = 0, totalTributos = 0;
  for (int i = 1; i <= kItens; ++i) {
    const long long quantidade = 1 + i % 4;
    const long long unitario = 150 + 37 * i;  // centavos
    const long long produto = quantidade * unitario;
    const long long tributos = produto * 15 / 100;
    totalProdutos += produto;
    totalTributos += tributos;
    const std::string codigo = std::to_string(1000 + i);
    itens += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + codigo + "</cProd><cEAN/><xProd>" +
             kDescricoes[i % 6] + "</xProd><NCM>19052090</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>" +
             std::to_string(quantidade) + ".0000</qCom><vUnCom>" + dinheiro(unitario) + "00000000</vUnCom><vProd>" +
             dinheiro(produto) + "</vProd><cEANTrib/><uTrib>UN</uTrib><qTrib>" + std::to_string(quantidade) +
             ".0000</qTrib><vUnTrib>" + dinheiro(unitario) +
             "00000000</vUnTrib><indTot>1</indTot></prod><imposto><vTotTrib>" + dinheiro(tributos) +
             "</vTotTrib><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
             "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
             "</imposto></det>\n";
  }
  const std::string chave = "35261111222333000181650010000045671123456784";
  const std::string digest = "ZXYyNTIxNzAxMjM0NTY3ODkwMTI0NTY3ODkw";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<nfeProc versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" +
         chave +
         "\" versao=\"3.10\"><ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><indPag>0</indPag>"
         "<mod>65</mod><serie>1</serie><nNF>4567</nNF><dhEmi>2026-11-30T14:32:05-03:00</dhEmi><tpNF>1</tpNF>"
         "<idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>4</cDV>"
         "<tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
         "<verProc>1.0</verProc></ide><emit><CNPJ>11222333000181</CNPJ><xNome>Padaria Pão de Mel Ltda</xNome>"
         "<xFant>PADARIA PAO DE MEL</xFant><enderEmit><xLgr>AVENIDA DOS IPÊS</xLgr><nro>45</nro>"
         "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF><CEP>01010000</CEP>"
         "<cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit><IE>111222333444</IE>"
         "<CRT>1</CRT></emit>\n" +
         itens + "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vBCST>0.00</vBCST>"
                 "<vST>0.00</vST><vProd>" +
         dinheiro(totalProdutos) +
         "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
         "<vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>" +
         dinheiro(totalProdutos) + "</vNF><vTotTrib>" + dinheiro(totalTributos) +
         "</vTotTrib></ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><tPag>01</tPag><vPag>" +
         dinheiro(totalProdutos + 1000) + "</vPag></pag><infAdic><infCpl>Tributos aproximados R$ " +
         dinheiro(totalTributos) +
         "</infCpl></infAdic></infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
         "<Reference URI=\"#NFe" +
         chave + "\"><DigestValue>" + digest +
         "</DigestValue></Reference></SignedInfo><SignatureValue>c2lnbmF0dXJl</SignatureValue></Signature></NFe>"
         "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_TESTE</verAplic><chNFe>" +
         chave +
         "</chNFe><dhRecbto>2026-11-30T14:32:09-03:00</dhRecbto><nProt>135260000123456</nProt><digVal>" +
         digest + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
                  "</nfeProc>\n";
}

double segundosCPUProcesso() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// A configuration of its own, so a CONVERSOR.ini where the benchmark runs
// changes nothing: paper of state.range(0) mm, the totals checked.
struct PastaConfiguracao {
  std::string pasta, arquivo;
  explicit PastaConfiguracao(int larguraMm) {
    char modelo[] = "/tmp/bench_receipt.XXXXXX";
    if (mkdtemp(modelo)) pasta = modelo;
    arquivo = pasta + "/CONVERSOR.ini";
    std::ofstream(arquivo) << "[KV410]\nLARGURA_BOBINA=" << larguraMm
                           << "\nVERIFICAR_CALCULOS_XML=1\n"
                              "[NFCE]\nWS_CONSULTA_QRCODE=https://nfce.sefaz.example/qrcode\n"
                              "URL_CONSULTA=https://nfce.sefaz.example/consulta\n";
  }
  // With the lock file the configuration's reader leaves beside it.
  ~PastaConfiguracao() {
    std::error_code e;
    std::filesystem::remove_all(pasta, e);
  }
};

void BM_ReciboNFCe60Itens(benchmark::State& state) {
  PastaConfiguracao config(static_cast<int>(state.range(0)));
  TARVIK_DRX::TKDRX fachada(config.arquivo);
  auto* impressora = new Tarvik::Printer::VirtualPrinter<PortaNulaPronta>("null");
  fachada.driver.reset(impressora);
  fachada.selecionarFontePadrao();
  impressora->ativarQuebraAutomatica();
  const std::string xml = nfceGerada();
  OpcoesNFCe bloco = {1, "000001", "A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8", nullptr, nullptr, nullptr};

  auto recibo = [&] {
    const int r = fachada.imprimirDocumentoFiscal(xml.c_str(), &bloco, sizeof bloco, 0, 0);
    return r == 0 && impressora->esperarTerminoImpressao(60000);
  };
  // A document that doesn't print stops here rather than timing refusals.
  if (!recibo()) {
    state.SkipWithError("the receipt did not print");
    return;
  }

  uint64_t recibos = 0;
  const uint64_t bytesInicio = impressora->dispositivo().bytes.load();
  const double cpuInicio = segundosCPUProcesso();
  for (auto _ : state) {
    if (!recibo()) {
      state.SkipWithError("a receipt did not print");
      return;
    }
    ++recibos;
  }
  const double cpuPorRecibo = (segundosCPUProcesso() - cpuInicio) / static_cast<double>(recibos);
  const double bytesPorRecibo =
      static_cast<double>(impressora->dispositivo().bytes.load() - bytesInicio) / static_cast<double>(recibos);
  const double usbPorRecibo = bytesPorRecibo / kUsbFullSpeed;
  state.counters["receipts/s"] = benchmark::Counter(static_cast<double>(recibos), benchmark::Counter::kIsRate);
  state.counters["port_bytes/receipt"] = bytesPorRecibo;
  state.counters["xml_bytes"] = static_cast<double>(xml.size());
  state.counters["cpu_ms/receipt"] = cpuPorRecibo * 1e3;
  state.counters["usb_fs_ms/receipt"] = usbPorRecibo * 1e3;
  state.counters["cpu_over_usb_fs"] = cpuPorRecibo / usbPorRecibo;
}
BENCHMARK(BM_ReciboNFCe60Itens)->Arg(80)->Arg(56)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
