// Values computed from a sale, the checks of a document's stated values
// against them, and the spreading of subtotal adjustments over the items.
#include <sstream>
#include <utility>
#include <vector>

#include "fiscal/Registros.h"
#include "xml/XML.h"

namespace Tarvik {
namespace DocumentoFiscal {

// The extern declarations in Registros.h give these constants external linkage; const alone would
// confine them to this source.
const std::string nomeGrupoPIS = "PIS";
const std::string nomeGrupoCOFINS = "COFINS";

namespace {
// Being noreturn, it lets the wrappers below end in a catch block with no value to return.
[[noreturn]] void foraDoIntervalo() {
  throw std::overflow_error("Valor fora do intervalo nos totais do documento.\n");
}
}  // namespace

// Swaps the generic message of somarSeguro for the document's own; the exception type stays the
// same, so callers catch one type.
long long somarValores(long long a, long long b) {
  try {
    return somarSeguro(a, b);
  } catch (const std::overflow_error&) {
    foraDoIntervalo();
  }
}

long long subtrairValores(long long a, long long b) {
  try {
    return subtrairSeguro(a, b);
  } catch (const std::overflow_error&) {
    foraDoIntervalo();
  }
}

long long multiplicarValores(long long a, long long b) {
  try {
    return multiplicarSeguro(a, b);
  } catch (const std::overflow_error&) {
    foraDoIntervalo();
  }
}

namespace {

// Amounts here are added and subtracted through this pair, which works on raw cents (12.34 is
// 1234) and throws on overflow. A plain + on valor() would lose that check.
Dinheiro mais(Dinheiro a, Dinheiro b) { return Dinheiro(somarValores(a.valor(), b.valor())); }
Dinheiro menos(Dinheiro a, Dinheiro b) { return Dinheiro(subtrairValores(a.valor(), b.valor())); }

// Sum over the items of one of their values.
template <typename F>
Dinheiro somarItens(const DadosVenda& v, F valorDe) {
  // An empty sale sums to zero. The sale is const here, so an empty slot below quantidadeItens
  // throws std::invalid_argument instead of being filled with a default item.
  Dinheiro s;
  for (int i = 0; i < v.quantidadeItens; ++i) s = mais(s, valorDe(v.itens.at(i), i));
  return s;
}

[[noreturn]] void falhar(const std::ostringstream& os) { throw std::runtime_error(os.str()); }

// The item's part of `valor`, in proportion to its value before shares over
// `base`; half a cent goes to the even result.
long long cota(long long valorItem, long long valor, long long base) {
  // Needs base above zero, which both callers check first. The product is formed before the
  // division to keep the cents exact, and throws if it leaves 64 bits.
  const long long p = multiplicarValores(valorItem, valor);
  long long q = p / base;
  const long long r = p % base;
  const long long dobro = multiplicarValores(r, 2LL);
  // With item 1000 and base 2000, a valor of 5 gives q 2 and r 1000: exactly half, q even, so 2
  // stays. A valor of 15 gives q 7 with the same half, and becomes 8. A negative product never
  // passes this test and stays truncated toward zero.
  if (dobro > base || (dobro == base && (q % 2) != 0)) q = somarValores(q, 1LL);
  return q;
}

// Gives every item its share of `valor` in `campo`; answers what is left.
long long distribuir(DadosVenda& v, Dinheiro DadosItem::*campo, long long valor, long long base) {
  // Rounding makes the shares miss `valor` by a few cents either way. Three items of 10.00 sharing
  // 1.00 get 0.33 each and leave 1; sharing 2.00 they get 0.67 each and leave -1. Earlier shares
  // are overwritten, and since valorSemRateio ignores shares, writing one doesn't disturb the
  // next.
  long long total = 0;
  for (int i = 0; i < v.quantidadeItens; ++i) {
    DadosItem& it = v.itens.at(i);
    it.*campo = Dinheiro(cota(it.valorSemRateio().valor(), valor, base));
    total = somarValores(total, (it.*campo).valor());
  }
  return subtrairValores(valor, total);
}

// First item, in item order, of greatest value before shares among those
// `aceita` takes and not already taken; "invalid position" when none is left.
template <typename F>
int escolherItem(const DadosVenda& v, const std::vector<bool>& usado, F aceita) {
  int escolhido = -1;
  long long maior = 0;
  for (int i = 0; i < v.quantidadeItens; ++i) {
    const DadosItem& it = v.itens.at(i);
    if (usado[static_cast<size_t>(i)] || !aceita(it)) continue;
    const long long s = it.valorSemRateio().valor();
    // The strict comparison keeps the earlier item on a tie: values 500, 800, 800 choose index 1.
    // The test on escolhido lets the first candidate in even when its value is zero or negative.
    if (escolhido < 0 || s > maior) {
      escolhido = i;
      maior = s;
    }
  }
  if (escolhido < 0) throw std::invalid_argument("invalid position");
  return escolhido;
}

}  // namespace

// ---- one item

Dinheiro DadosItem::valorProduto() const {
  // The raw product carries 3 + 4 decimals, so 10^5 is divided out to reach cents: 2.500 x 1.5000
  // is 2500 x 15000 = 37500000, giving 375, or 3.75.
  const long long bruto = multiplicarValores(vUnCom.valor(), qCom.valor());
  return Dinheiro(Misc::dividirPotenciaDeDez(bruto, Quantidade::casasDecimais() + PrecoUnitario::casasDecimais() -
                                                        Dinheiro::casasDecimais(),
                                             indRegra));
}

Dinheiro DadosItem::acrescimos() const { return mais(vOutro, vRatAcr); }
Dinheiro DadosItem::descontos() const { return mais(vDesc, vRatDesc); }
Dinheiro DadosItem::valorLiquido() const { return menos(mais(valorProduto(), acrescimos()), descontos()); }
// The base of the apportionment, so it must leave out vRatAcr and vRatDesc. Product 10.00, vOutro
// 1.00 and vDesc 0.50 give 10.50; shares of 0.20 and 0.30 then change only valorLiquido, to 10.40.
Dinheiro DadosItem::valorSemRateio() const { return menos(mais(valorProduto(), vOutro), vDesc); }
Dinheiro DadosItem::valorComAcrescimos() const { return mais(mais(valorProduto(), vOutro), vRatAcr); }

void DadosItem::definirAcrescimo(Dinheiro v) { vOutro = v; }

void DadosItem::definirDesconto(Dinheiro v) {
  // A refused discount leaves vDesc unchanged, and nothing tells the caller.
  if (v.valor() < valorSemRateio().valor()) vDesc = v;
}

// ---- one sale

Dinheiro DadosVenda::valorProdutoItem(int i) const { return itens.at(i).valorProduto(); }

// Entries after the first zero don't count: amounts 10.00, 5.00, 0.00, 3.00 give 2, and
// totalPagamentos answers 15.00.
int DadosVenda::quantidadePagamentos() const {
  int n = 0;
  while (n < static_cast<int>(pagamentos.size()) && pagamentos[static_cast<size_t>(n)].vMP.valor() != 0) ++n;
  return n;
}

Dinheiro DadosVenda::totalPagamentos() const {
  Dinheiro s;
  const int n = quantidadePagamentos();
  for (int i = 0; i < n; ++i) s = mais(s, pagamentos[static_cast<size_t>(i)].vMP);
  return s;
}

Dinheiro DadosVenda::totalLiquidoItens() const {
  return somarItens(*this, [](const DadosItem& it, int) { return it.valorLiquido(); });
}

// valorProdutoItem is virtual, so a sale that keeps stated values supplies them here, while
// totalLiquidoItens stays with unit price times quantity.
Dinheiro DadosVenda::totalLiquidoDocumento() const {
  return somarItens(*this, [this](const DadosItem& it, int i) {
    return menos(mais(valorProdutoItem(i), it.acrescimos()), it.descontos());
  });
}

Dinheiro DadosVenda::totalItensSemRateio() const {
  return somarItens(*this, [](const DadosItem& it, int) { return it.valorSemRateio(); });
}

// Uses the subtotal adjustments and not the item shares, so spreading them over the items doesn't
// change the total.
Dinheiro DadosVenda::totalVenda() const { return menos(mais(totalItensSemRateio(), vAcresSubtot), vDescSubtot); }

Dinheiro DadosVenda::totalBrutoItens() const {
  return somarItens(*this, [](const DadosItem& it, int) { return it.valorProduto(); });
}

Dinheiro DadosVenda::totalDescontosItens() const {
  return somarItens(*this, [](const DadosItem& it, int) { return it.vDesc; });
}

Dinheiro DadosVenda::totalAcrescimosItens() const {
  return somarItens(*this, [](const DadosItem& it, int) { return it.vOutro; });
}

Dinheiro DadosVenda::totalLei12741() const {
  return somarItens(*this, [](const DadosItem& it, int) { return it.vItem12741; });
}

Dinheiro DadosVenda::totalItensComAcrescimos() const {
  return somarItens(*this, [](const DadosItem& it, int) { return it.valorComAcrescimos(); });
}

Dinheiro DadosVenda::valorRestante() const {
  const Dinheiro r = menos(totalVenda(), totalPagamentos());
  return r.valor() < 0 ? Dinheiro() : r;
}

Dinheiro DadosVenda::troco() const {
  const Dinheiro r = menos(totalPagamentos(), totalVenda());
  return r.valor() < 0 ? Dinheiro() : r;
}

bool DadosVenda::rateioPendente() const {
  if (vAcresSubtot.valor() == 0 && vDescSubtot.valor() == 0) return false;
  // Equal sums mean the shares make no difference yet. Items of 100.00 with a 5.00 surcharge
  // compare 100.00 with 100.00 and are pending; once shared, 105.00 differs and they aren't.
  return totalLiquidoItens().valor() == totalItensSemRateio().valor();
}

void DadosVenda::adicionarPagamento(const MeioPagamento& m) {
  const int n = quantidadePagamentos();
  // Overwrites the zero entry that ends the list. The vector never grows, so a full list stays as
  // it is; a payment of zero leaves the count unchanged and the next one takes its slot.
  if (n < static_cast<int>(pagamentos.size())) pagamentos[static_cast<size_t>(n)] = m;
}

void DadosVenda::conferirTotais() const {
  // The results are dropped, since only the exceptions matter. A total added to the class needs
  // its call here to be covered.
  totalVenda();
  totalLiquidoItens();
  totalLiquidoDocumento();
  totalBrutoItens();
  totalItensComAcrescimos();
  totalDescontosItens();
  totalAcrescimosItens();
  totalLei12741();
  troco();
  valorRestante();
}

void DadosVenda::validar() const {
  Dinheiro somaAcr, somaDesc;
  for (int i = 0; i < quantidadeItens; ++i) {
    const DadosItem& it = itens.at(i);
    if (it.nItem != i + 1) {
      std::ostringstream os;
      // The escapes are Latin-1 bytes. A hex escape takes in every hex digit after it, so a letter
      // from a to f right behind one needs the literal split.
      os << "Elemento " << (i + 1) << " Valor sequencial do item (nItem) n\xe3o confere:  " << it.nItem << '\n';
      falhar(os);
    }
    somaAcr = mais(somaAcr, it.vRatAcr);
    somaDesc = mais(somaDesc, it.vRatDesc);
  }
  // A zero sum passes, as the surcharge may not be spread yet. Otherwise it must match to the
  // cent: against 5.00, shares adding up to 4.99 fail.
  if (somaAcr.valor() != 0 && somaAcr.valor() != vAcresSubtot.valor()) {
    std::ostringstream os;
    os << "A somat\xf3ria dos acr\xe9scimos distribuido nos itens (" << somaAcr.texto()
       << ") n\xe3o confere com o valor de acr\xe9scimo no subtotal (" << vAcresSubtot.texto() << ").\n";
    falhar(os);
  }
  if (somaDesc.valor() != 0 && somaDesc.valor() != vDescSubtot.valor()) {
    std::ostringstream os;
    os << "A somat\xf3ria dos descontos distribuido nos itens (" << somaDesc.texto()
       << ") n\xe3o confere com o valor de desconto no subtotal (" << vDescSubtot.texto() << ").\n";
    falhar(os);
  }
}

void verificarCalculosXML(XML::_Node* node, const DadosVenda& venda, const DadosDocumentoFiscal& dados) {
  XML::_Node* det = node->find("CFe/infCFe/det");
  // The net values over the product values the document states: an NFC-e
  // prices to more decimals than the model keeps.
  const Dinheiro liquido = venda.totalLiquidoDocumento();
  // Before the spreading, the net sum can't match a total that includes the adjustment: items of
  // 100.00 with a 5.00 subtotal discount and a document value of 95.00 are accepted as pending.
  if (liquido.valor() != dados.valorDocumento.valor() && !venda.rateioPendente()) {
    std::ostringstream os;
    os << "O valor do documento (" << dados.valorDocumento.texto()
       << ") n\xe3o confere com a somat\xf3ria dos valores l\xedquidos do itens registrados (" << liquido.texto()
       << ").\n";
    falhar(os);
  }
  // Must precede the loop below, which pairs det elements with slots by position: this confirms
  // that slot i holds nItem i + 1.
  venda.validar();
  for (int i = 0; i < venda.quantidadeItens; ++i, det = det->sibling(1)) {
    const DadosItem& it = venda.itens.at(i);
    XML::_Node* vProd = det->find("prod/vProd");
    if (vProd->isValid() && vProd->asAcumulador().valor() != it.valorProduto().valor()) {
      std::ostringstream os;
      os << "Item " << (i + 1) << ": Valor do produto (vProd) n\xe3o confere: " << vProd->value() << '\n';
      falhar(os);
    }
    XML::_Node* vItem = det->find("prod/vItem");
    if (vItem->isValid() && vItem->asAcumulador().valor() != it.valorLiquido().valor()) {
      std::ostringstream os;
      os << "Item " << (i + 1) << ": Valor l\xedquido do item (vItem) n\xe3o confere: " << vItem->value() << '\n';
      falhar(os);
    }
  }
}

// ---- apportionment

void DadosVenda::ratearAcrescimo(Dinheiro valor, bool forcar) {
  // Without forcar, a sale that already has a subtotal discount takes no surcharge. A refusal
  // returns silently with the sale unchanged.
  if ((vDescSubtot.valor() != 0 && !forcar) || valor.valor() == 0) return;
  const long long base = totalItensSemRateio().valor();
  // Nothing to share in proportion to.
  if (base <= 0) return;
  vAcresSubtot = valor;
  long long resto = distribuir(*this, &DadosItem::vRatAcr, valor.valor(), base);
  // An item whose share went to zero leaves the candidates, so the loop ends.
  std::vector<bool> usado(static_cast<size_t>(quantidadeItens), false);
  while (resto != 0) {
    const bool positivo = resto > 0;
    const int i = escolherItem(*this, usado, [positivo](const DadosItem& it) {
      return positivo || it.vRatAcr.valor() != 0;
    });
    DadosItem& it = itens.at(i);
    const long long r = somarValores(it.vRatAcr.valor(), resto);
    // A positive rest goes whole to the largest item. A negative one can exceed a share: 100 items
    // of 1.00 sharing 0.60 round to 0.01 each and leave -40, so the first 40 items drop to zero in
    // turn, each passing on what it couldn't absorb.
    if (r >= 0) {
      it.vRatAcr = Dinheiro(r);
      break;
    }
    resto = r;
    it.vRatAcr = Dinheiro(0);
    usado[static_cast<size_t>(i)] = true;
  }
}

void DadosVenda::ratearDesconto(Dinheiro valor, bool forcar) {
  if ((vAcresSubtot.valor() != 0 && !forcar) || valor.valor() == 0) return;
  const long long base = totalItensSemRateio().valor();
  // A discount equal to the whole base is refused too, leaving vDescSubtot and the shares as they
  // were.
  if (valor.valor() >= base || base <= 0) return;
  vDescSubtot = valor;
  long long resto = distribuir(*this, &DadosItem::vRatDesc, valor.valor(), base);
  // A zeroed or capped item leaves the candidates: it would otherwise be
  // chosen again for ever while its surcharge share keeps it positive.
  std::vector<bool> usado(static_cast<size_t>(quantidadeItens), false);
  while (resto != 0) {
    const bool negativo = resto < 0;
    const int i = escolherItem(*this, usado, [negativo](const DadosItem& it) {
      // Taking cents back needs an item that has a share; adding cents needs one with net value
      // left. If candidates run out, escolherItem throws.
      return negativo ? it.vRatDesc.valor() > 0 : it.valorLiquido().valor() > 0;
    });
    DadosItem& it = itens.at(i);
    const long long r = somarValores(it.vRatDesc.valor(), resto);
    // Caps the share at the item's value before shares. With a ceiling of 100, a share of 99 and a
    // rest of 3, the item stops at 100 and 2 pass to the next.
    const long long teto = it.valorSemRateio().valor();
    if (r < 0) {
      resto = r;
      it.vRatDesc = Dinheiro(0);
    } else if (r > teto) {
      resto = subtrairValores(r, teto);
      it.vRatDesc = Dinheiro(teto);
    } else {
      it.vRatDesc = Dinheiro(r);
      break;
    }
    usado[static_cast<size_t>(i)] = true;
  }
}

// forcar is true because both adjustments may be set, and each would otherwise block the other.
// Both are shared over the same base, which ignores shares already given.
void DadosVenda::aplicarRateio() {
  if (!rateioPendente()) return;
  ratearAcrescimo(vAcresSubtot, true);
  ratearDesconto(vDescSubtot, true);
}

}  // namespace DocumentoFiscal
}  // namespace Tarvik
