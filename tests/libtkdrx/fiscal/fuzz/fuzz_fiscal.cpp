// libFuzzer target for the four fiscal document readers, the totals, the
// checks and the apportionment. Besides crashes, leaks, hangs and undefined
// behaviour it stops on: an exception other than the refusals a document may
// earn (too many entries, sums out of range, a failed check), and a text
// field that kept a control byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "fiscal/CFe.h"
#include "fiscal/NFCe.h"

using namespace Tarvik;

namespace {

[[noreturn]] void falhar(const char* o_que, const std::string& detalhe) {
  std::fprintf(stderr, "fuzz_fiscal: %s: [%s]\n", o_que, detalhe.c_str());
  std::abort();
}

void semControle(const std::string& s, const char* campo) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) falhar("control byte kept", campo);
}

void conferirTextos(const DocumentoFiscal::DadosDocumentoFiscalEletronico& d) {
  semControle(d.emit.xNome, "emit/xNome");
  semControle(d.emit.enderEmit.xLgr, "enderEmit/xLgr");
  semControle(d.dest.xNome, "dest/xNome");
  semControle(d.Id, "Id");
  for (const auto& o : d.obsFisco) semControle(o.xTexto, "obsFisco/xTexto");
  for (char c : d.infCpl)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') falhar("control byte kept", "infCpl");
}

// The sale's computations: checks may fail, sums may leave the range, and an
// apportionment may find no item for its rest; nothing else.
void calcular(XML::Document& arvore, DocumentoFiscal::DadosVenda& venda, const DocumentoFiscal::DadosDocumentoFiscal& dados) {
  for (int i = 0; i < venda.quantidadeItens; ++i) semControle(std::as_const(venda).itens.at(i).xProd, "xProd");
  try {
    DocumentoFiscal::verificarCalculosXML(&arvore, venda, dados);
  } catch (const std::overflow_error&) {
  } catch (const std::runtime_error&) {
  }
  try {
    venda.aplicarRateio();
    venda.conferirTotais();
  } catch (const std::overflow_error&) {
  } catch (const std::invalid_argument& e) {
    if (std::string(e.what()) != "invalid position") throw;
  }
}

template <typename F>
void ler(const char* texto, F depois) {
  try {
    depois(texto);
  } catch (const std::length_error&) {
  } catch (const std::overflow_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  const char* t = texto.c_str();
  ler(t, [](const char* s) {
    CFe::CupomFiscalEletronico c;
    XML::Document arvore;
    if (!c.carregarTexto(s, &arvore)) return;
    conferirTextos(c);
    calcular(arvore, c, c);
    c.gerarXML();
  });
  ler(t, [](const char* s) {
    CFe::CupomCancelamento c;
    if (!c.carregarTexto(s)) return;
    conferirTextos(c);
    c.gerarXML();
  });
  ler(t, [](const char* s) {
    NFCe::NotaFiscalEletronicaSaida n;
    XML::Document arvore;
    if (!n.carregarTexto(s, &arvore)) return;
    conferirTextos(n);
    calcular(arvore, n, n);
  });
  ler(t, [](const char* s) {
    NFCe::NotaFiscalEletronicaCancelamento n;
    if (n.carregarTexto(s)) conferirTextos(n);
  });
  return 0;
}
