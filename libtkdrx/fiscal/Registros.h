#pragma once
// The records a fiscal XML document is read into and the receipts print:
// plain values, identifiers kept as the XML's strings, numbers fixed-point.
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "fiscal/Acumulador.h"

namespace XML {
class _Node;
}

namespace Tarvik {
namespace DocumentoFiscal {

// What each layout lets a document hold; a document beyond them is refused
// rather than cut, since its printed total would count what was dropped.
constexpr int kItensCFe = 500;
constexpr int kPagamentosCFe = 10;
constexpr int kItensNFCe = 990;
constexpr int kPagamentosNFCe = 100;
constexpr int kObservacoesFisco = 10;

// Checked arithmetic of the amounts: a result beyond 64 bits fails with
// std::overflow_error, its text ending the line like every other refusal of
// a document.
long long somarValores(long long a, long long b);
long long subtrairValores(long long a, long long b);
long long multiplicarValores(long long a, long long b);

struct Endereco {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::string xMun;
  std::string UF;
  std::string CEP;
};

struct Emitente {
  std::string xNome;
  std::string xFant;
  std::string CNPJ;
  std::string IE;
  std::string IM;
  Endereco enderEmit;
  int cRegTrib = 0;
  int cRegTribISSQN = 0;
  int indRatISSQN = 0;  // 'S', 'N' or 0 when absent
};

struct Destinatario {
  std::string xNome;
  std::string CPF;
  std::string CNPJ;
};

struct Assinatura {
  std::string URI;
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
};

struct DeclaracaoXML {
  std::string version = "1.0";
  std::string encoding = "utf-8";
};

struct ObservacaoFisco {
  std::string xCampo;
  std::string xTexto;
};

struct DadosDocumentoFiscal {
  Emitente emit;
  Destinatario dest;
  Endereco entrega;  // CF-e: delivery address; NFC-e: the consumer's address
  std::string dEmi;  // AAAAMMDD
  std::string hEmi;  // HHMMSS
  Dinheiro valorDocumento;
  std::string infCpl;
};

struct DadosDocumentoFiscalEletronico : DadosDocumentoFiscal {
  Assinatura Signature;
  std::string Id;
  std::string mod;
  std::string serie;
  std::string numeroDocumento;
  int tpAmb = 0;
  std::string assinaturaQRCODE;
  std::string cNF;
  int cUF = 0;
  DeclaracaoXML xml;
  ObservacaoFisco obsFisco[kObservacoesFisco];
};

struct ProtocoloAutorizacao {
  std::string nProt;
  std::string dataRecebimento;  // AAAAMMDD
  std::string horaRecebimento;  // HHMMSS
  int tpAmb = 0;
  std::string digVal;
  std::string verAplic;
  std::string chNFe;
};

struct ImpostoICMS {
  char Orig = 0;
  int CST = -1;  // CST, or CSOSN under the simple regime
  Aliquota pICMS;
  Dinheiro vICMS;
};

// Group names of the PIS and COFINS records; element names are built on them.
extern const std::string nomeGrupoPIS;     // "PIS"
extern const std::string nomeGrupoCOFINS;  // "COFINS"

// CST that marks a record written as an ST group; no reader produces it.
constexpr int kCSTSubstituicaoTributaria = -2;

struct ImpostoPISCOFINS {
  int CST = -1;
  Dinheiro vBC;
  Quantidade aliquota;
  Quantidade qBCProd;
  Quantidade vAliqProd;
  Dinheiro valorTributo;
};

struct ImpostoISSQN {
  Dinheiro vDeducISSQN;
  Dinheiro vBC;
  Aliquota vAliq;
  Dinheiro vISSQN;
  std::string cMunFG;
  std::string cListServ;
  std::string cServTribMun;
  int cNatOp = 0;
  char indIncFisc = 0;
};

struct DadosItem {
  std::string cProd;
  std::string cEAN;
  std::string xProd;
  PrecoUnitario vUnCom;
  std::string uCom;
  int indRegra = 'A';  // 'A' rounds the product value, 'T' truncates it
  std::string CEST;
  std::string NCM;
  std::string CFOP;
  ImpostoICMS ICMS;
  ImpostoPISCOFINS PIS;
  ImpostoPISCOFINS COFINS;
  ImpostoISSQN ISSQN;
  ImpostoPISCOFINS PISST;
  ImpostoPISCOFINS COFINSST;
  Dinheiro vItem12741;
  // Wide enough for any number the text holds: a huge nItem can't wrap
  // into a valid position.
  long long nItem = 0;
  Quantidade qCom;
  Dinheiro vOutro;
  Dinheiro vDesc;
  Dinheiro vRatAcr;
  Dinheiro vRatDesc;
  std::string infAdProd;

  // vUnCom x qCom to the cent, by indRegra.
  Dinheiro valorProduto() const;
  Dinheiro acrescimos() const;
  Dinheiro descontos() const;
  Dinheiro valorLiquido() const;
  Dinheiro valorSemRateio() const;
  Dinheiro valorComAcrescimos() const;
  void definirAcrescimo(Dinheiro v);
  // Taken only when below the item's value before shares.
  void definirDesconto(Dinheiro v);
};

struct MeioPagamento {
  int cMP = 0;
  Dinheiro vMP;
  int cAdmC = 0;
};

struct TotalICMS {
  Dinheiro vICMS;
  Dinheiro vProd;
  Dinheiro vDesc;
  Dinheiro vPIS;
  Dinheiro vCOFINS;
  Dinheiro vPISST;
  Dinheiro vCOFINSST;
  Dinheiro vOutro;
};

struct TotalISSQN {
  Dinheiro vBC;
  Dinheiro vISS;
  Dinheiro vPIS;
  Dinheiro vCOFINS;
  Dinheiro vPISST;
  Dinheiro vCOFINSST;
};

// Owns up to a fixed number of T, each slot empty or holding one.
template <typename T>
class ListaPonteiros {
 public:
  explicit ListaPonteiros(int capacidade = 0) { alocar(capacidade); }
  ListaPonteiros(const ListaPonteiros& o) { copiar(o); }
  ListaPonteiros& operator=(const ListaPonteiros& o) {
    if (this != &o) {
      clear();
      copiar(o);
    }
    return *this;
  }
  ~ListaPonteiros() { clear(); }

  int capacidade() const { return capacidade_; }

  // Read access: only a slot that holds an item.
  const T& at(int i) const {
    if (!slots_ || i < 0 || i >= capacidade_ || !slots_[i]) throw std::invalid_argument("invalid position");
    return *slots_[i];
  }
  // Write access: an empty slot gets a default item first.
  T& at(int i) {
    if (!slots_ || i < 0 || i >= capacidade_) throw std::invalid_argument("invalid position");
    if (!slots_[i]) slots_[i] = new T();
    return *slots_[i];
  }

  void clear() {
    if (slots_) {
      for (int i = capacidade_ - 1; i >= 0; --i) delete slots_[i];
      delete[] slots_;
    }
    slots_ = nullptr;
    capacidade_ = 0;
  }

 private:
  void alocar(int n) {
    if (n <= 0) return;
    slots_ = new T*[static_cast<size_t>(n)]();
    capacidade_ = n;
  }
  void copiar(const ListaPonteiros& o) {
    alocar(o.capacidade_);
    try {
      for (int i = 0; i < o.capacidade_; ++i)
        if (o.slots_[i]) slots_[i] = new T(*o.slots_[i]);
    } catch (...) {
      clear();
      throw;
    }
  }

  int capacidade_ = 0;
  T** slots_ = nullptr;
};

class DadosVenda {
 public:
  explicit DadosVenda(int capacidadeItens = kItensCFe, int capacidadePagamentos = kPagamentosCFe)
      : itens(capacidadeItens), pagamentos(static_cast<size_t>(capacidadePagamentos < 0 ? 0 : capacidadePagamentos)) {}
  DadosVenda(const DadosVenda&) = default;
  DadosVenda& operator=(const DadosVenda&) = default;
  virtual ~DadosVenda() = default;

  // Item numbering and the item shares against the subtotal adjustments;
  // std::runtime_error at the first mismatch.
  virtual void validar() const;
  // The product value of item i as the document states it; by default the
  // one computed from its unit price and quantity.
  virtual Dinheiro valorProdutoItem(int i) const;

  Dinheiro vAcresSubtot;
  Dinheiro vDescSubtot;
  ListaPonteiros<DadosItem> itens;
  int quantidadeItens = 0;
  // The list ends at the first entry whose amount is zero.
  std::vector<MeioPagamento> pagamentos;

  int quantidadePagamentos() const;
  Dinheiro totalPagamentos() const;
  Dinheiro totalLiquidoItens() const;
  // totalLiquidoItens over the product values the document states.
  Dinheiro totalLiquidoDocumento() const;
  Dinheiro totalItensSemRateio() const;
  Dinheiro totalVenda() const;
  Dinheiro totalBrutoItens() const;
  Dinheiro totalDescontosItens() const;
  Dinheiro totalAcrescimosItens() const;
  Dinheiro totalLei12741() const;
  Dinheiro totalItensComAcrescimos() const;
  Dinheiro valorRestante() const;
  Dinheiro troco() const;
  bool rateioPendente() const;
  void adicionarPagamento(const MeioPagamento& m);

  void ratearAcrescimo(Dinheiro valor, bool forcar);
  void ratearDesconto(Dinheiro valor, bool forcar);
  void aplicarRateio();

  // Computes every total once, so a sale whose sums leave the range of its
  // amounts fails (std::overflow_error) before anything is printed.
  void conferirTotais() const;
};

struct DadosVendaDocumentoFiscalEletronico : DadosVenda {
  explicit DadosVendaDocumentoFiscalEletronico(int capacidadeItens = kItensCFe,
                                               int capacidadePagamentos = kPagamentosCFe)
      : DadosVenda(capacidadeItens, capacidadePagamentos) {}

  Dinheiro vCFeLei12741;
  TotalICMS ICMSTot;
  TotalISSQN ISSQNtot;
  Dinheiro vTroco;
};

// Compares the values a parsed document states with the ones computed from
// its model; node is the parsed document. std::runtime_error at the first
// mismatch.
void verificarCalculosXML(XML::_Node* node, const DadosVenda& venda, const DadosDocumentoFiscal& dados);

}  // namespace DocumentoFiscal

namespace CFe {

struct DadosCupomFiscalEletronico : DocumentoFiscal::DadosDocumentoFiscalEletronico {
  int versaoDadosEnt = 6;  // the digits of its text: 0.06 reads 6
  std::string versaoSB;
  int versao = 6;
  std::string CNPJ;  // the software house's
  std::string signAC;
  int numeroCaixa = 0;
  std::string nserieSAT;
};

struct DadosCupomFiscalCancelamento {
  std::string chCanc;
  std::string dEmi;
  std::string hEmi;
};

}  // namespace CFe

namespace NFCe {

struct DadosNotaFiscalEletronica : DocumentoFiscal::DadosDocumentoFiscalEletronico {
  DocumentoFiscal::ProtocoloAutorizacao infProt;
  std::string cIdToken;  // set by the receipt from its emission parameters
  std::string dhEmi;
  std::string dhSaiEnt;
};

struct DadosNotaFiscalCancelamento {
  std::string chCanc;
  std::string dEmi;
  std::string hEmi;
};

}  // namespace NFCe
}  // namespace Tarvik
