#pragma once
// The fields of each fiscal document as paths below its infCFe or infNFe,
// with their reading forms and defaults, for comparing a reader's result
// with the independent reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Oraculo.h"
#include "fiscal/CFe.h"
#include "fiscal/NFCe.h"

namespace campos {

using Tarvik::CFe::DadosCupomFiscalEletronico;
using Tarvik::DocumentoFiscal::DadosDocumentoFiscalEletronico;
using Tarvik::DocumentoFiscal::DadosItem;
using Tarvik::DocumentoFiscal::DadosVendaDocumentoFiscalEletronico;
using Tarvik::DocumentoFiscal::MeioPagamento;
using Tarvik::NFCe::DadosNotaFiscalEletronica;

// Issuer, consumer, additional texts and fiscal observations.
std::vector<oraculo::Campo<DadosDocumentoFiscalEletronico>> comuns();
std::vector<oraculo::Campo<DadosCupomFiscalEletronico>> identificacaoCFe();
// The signature beside infCFe / infNFe.
std::vector<oraculo::Campo<DadosDocumentoFiscalEletronico>> assinatura();
std::vector<oraculo::Campo<DadosNotaFiscalEletronica>> identificacaoNFCe();
// Paths below a det.
std::vector<oraculo::Campo<DadosItem>> item();
// Paths below infCFe / infNFe (the totals).
std::vector<oraculo::Campo<DadosVendaDocumentoFiscalEletronico>> totais();

template <typename D>
void comparar(pugi::xml_node base, const std::vector<oraculo::Campo<D>>& tabela, const D& d,
              const std::string& onde) {
  for (const auto& f : tabela)
    EXPECT_EQ(oraculo::esperado(base, f.caminho, f.forma, f.padrao), f.nosso(d)) << onde << ": " << f.caminho;
}

// Every item of the sale against the det elements below `inf`, their
// product values against prod/vProd, and the payments against `pagamentos`
// entries (MP or pag/detPag) with a non-zero amount.
void compararVenda(pugi::xml_node inf, const DadosVendaDocumentoFiscalEletronico& v,
                   const std::vector<Tarvik::DocumentoFiscal::Dinheiro>& valoresProduto, bool nfce,
                   const std::string& onde);

}  // namespace campos
