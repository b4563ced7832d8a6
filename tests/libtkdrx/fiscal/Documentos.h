#pragma once
// Fiscal documents for the tests: files of the project and of ../shared, and
// generated sales of any size.
#include <string>

namespace docs {

// A file of tests/libtkdrx/fiscal/data.
std::string fixture(const std::string& nome);
// A project document of tests/data/fiscal.
std::string projeto(const std::string& nome);
std::string ler(const std::string& caminho);

// A CF-e sale of `itens` det (1.00 each) and `pagamentos` MP (1.00 each).
std::string cfeVenda(int itens, int pagamentos, int observacoes = 0);
// An NFC-e sale (bare NFe) of `itens` det and `pagamentos` pag, or one pag
// with that many detPag.
std::string nfceVenda(int itens, int pagamentos, bool detPag = false);

// `texto` with the first `de` replaced by `para`; fails the test when absent.
std::string trocar(const std::string& texto, const std::string& de, const std::string& para);

}  // namespace docs
