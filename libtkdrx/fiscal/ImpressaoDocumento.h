#pragma once
// The layout engine the fiscal receipts share: text wrapped in an area of the
// paper, label/value runs, amounts at the right edge, the issuer header with
// its logo, the access key with its barcode, totals and the items table, all
// through driver operations.
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fiscal/Acumulador.h"
#include "fiscal/DadoFormatado.h"
#include "fiscal/Registros.h"
#include "printer/Driver.h"

namespace Tarvik {
namespace DocumentoFiscal {

struct ModeloDocumento {
  std::string titulo;
  std::string subtitulo;
  int opcoesLeiaute = 0;
  std::string colunas[8];
};

// Items-table bits of opcoesLeiaute.
enum : int {
  LEIAUTE_NUMERO_ITEM = 0x01,
  LEIAUTE_RATEIO = 0x04,
  LEIAUTE_DESCRICAO_APOS_CODIGO = 0x08,
  LEIAUTE_TRIBUTOS = 0x20,
  LEIAUTE_ISSQN = 0x40,
  LEIAUTE_TITULOS_NEGRITO = 0x80,
};

extern const ModeloDocumento modeloCFeVenda;
extern const ModeloDocumento modeloCFeCancelamento;
extern const ModeloDocumento modeloNFCe;

struct ParametrosLogomarca {
  std::string arquivo;
  int colunas = 0;
  int limiar = 128;
  int tamanho = 0;
};

// Option bits of ParametrosImpressao::opcoes.
enum : int {
  OPCAO_DUAS_LINHAS = 0x002,
  OPCAO_TRUNCAR_DESCRICAO = 0x010,
  OPCAO_SEM_CORTE = 0x100,
  OPCAO_PIPE_NOVA_LINHA = 0x200,
  OPCAO_VERIFICAR_CALCULOS = 0x400,
};

struct ParametrosImpressao {
  ParametrosLogomarca logomarca;
  const char* simboloMoeda = "";
  int opcoes = 0;
  int fonte = 0;
  int fonteTitulo = 0;
  int centralizarTextoCabecalho = 0;
  int centralizarLogomarca = 0;
  int larguraMinimaDescricao = 18;
  Printer::Driver* driver = nullptr;
};

class ImpressaoDocumento : public ModeloDocumento, public ParametrosImpressao {
 public:
  typedef std::vector<std::vector<std::string>> Grade;

  ImpressaoDocumento(const ModeloDocumento& modelo, const ParametrosImpressao& parametros);
  virtual ~ImpressaoDocumento();
  ImpressaoDocumento(const ImpressaoDocumento&) = delete;
  ImpressaoDocumento& operator=(const ImpressaoDocumento&) = delete;

  // The layouts' operations; their order is fixed: never reorder them or insert
  // one between two others.
  virtual void ImprimirDocumento() = 0;
  virtual void imprimirEndereco(const Endereco& e);
  virtual Printer::Raster imprimirLogomarca(const ParametrosLogomarca& logo);
  virtual void imprimirEmitente(const Emitente& emit);
  virtual void imprimirCabecalho(const Emitente& emit, const ParametrosLogomarca& logo);
  // The consumer's address is the document's (the record of the consumer has none).
  virtual void imprimirConsumidor(const Destinatario& dest, const Endereco& endereco);
  virtual void desenharLinha(unsigned x0, unsigned x1);
  virtual void desenharSeparador();
  virtual void imprimirCodigoBarras(const std::string& digitos);
  virtual void imprimirChaveAcesso(const std::string& chave);
  virtual void desenharSeparadorTotal();  // the short rule above the total
  virtual void imprimirTroco(const Dinheiro& valor);
  virtual void imprimirTotal();
  virtual Grade montarTabelaItens(const DadosVenda& venda);
  virtual void imprimirTabelaItens(const DadosVenda& venda);
  virtual std::pair<unsigned, unsigned> larguraUtil();  // whole body cells, and the dots left over
  virtual void restaurarArea();  // back to the whole usable width
  virtual void definirMargemEsquerda(unsigned x);
  virtual bool ehQuebraPalavra(int c);  // a character a line may break after
  virtual void imprimirBlocoTexto(const std::string& texto);
  virtual void avancarLinha();
  virtual Dinheiro valorItem(int i);
  virtual Dinheiro valorTotal();
  virtual Dinheiro valorSubtotal();
  virtual void finalizarLinha();  // feeds a line begun
  virtual void definirArea(unsigned x, unsigned alturaInicial, unsigned largura, unsigned limite,
                           std::function<void()> aoFim);

  void suspenderArea();
  void retomarArea();
  void verificarArea();
  void avancarPontos(unsigned n);
  void avancarMeiaLinha();
  void avancarEspacoLinha();
  static bool ehEspaco(unsigned char c) { return c <= 0x20; }

  void imprimirRotuloValor(const std::string& valor, int opcoes, const std::string& separador,
                           const std::string& rotulo);
  void imprimirRotuloValor(const char* valor, int opcoes, const std::string& separador, const std::string& rotulo) {
    imprimirRotuloValor(std::string(valor ? valor : ""), opcoes, separador, rotulo);
  }
  // A formatted datum prints in its formatted form.
  template <typename T, typename = typename std::enable_if<std::is_base_of<DadoFormatado, T>::value>::type>
  void imprimirRotuloValor(const T& valor, int opcoes, const std::string& separador, const std::string& rotulo) {
    imprimirRotuloValor(valor.formatar(), opcoes, separador, rotulo);
  }
  template <typename T, int N>
  void imprimirRotuloValor(const Acumulador<T, N>& valor, int opcoes, const std::string& separador,
                           const std::string& rotulo) {
    imprimirRotuloValor(valor.texto(), opcoes, separador, rotulo);
  }
  void imprimirRotuloValor(const std::string& valor, int opcoes) { imprimirRotuloValor(valor, opcoes, "", ""); }

  void imprimirValorDireita(const std::string& valor);
  void imprimirLinhaRotuloValor(const std::string& rotulo, const std::string& valor);
  void imprimirLinhaRotuloValor(const char* rotulo, long long valor) {
    std::ostringstream s;
    s << valor;
    imprimirLinhaRotuloValor(std::string(rotulo ? rotulo : ""), s.str());
  }

  std::string normalizarQuebrasLinha(const std::string& texto) const;
  static std::string textoMonetario(const Dinheiro& valor, int casas = 2);
  static const char* nomeMeioPagamento(int codigo);
  void imprimirPagamento(const MeioPagamento& m);

  // Layout state.
  unsigned xArea = 0;
  unsigned larguraArea = 0;
  unsigned limiteAltura = 0;
  unsigned coluna = 0;
  unsigned alturaAcumulada = 0;
  bool areaSuspensa = false;
  std::function<void()> aoFimDaArea;

 protected:
  Printer::Driver& d() { return *driver; }
  // Dots of mm millimetres at the driver's vertical resolution.
  unsigned pontosMilimetros(double mm) const;
  unsigned larguraFonteCorpo();
};

}  // namespace DocumentoFiscal
}  // namespace Tarvik
