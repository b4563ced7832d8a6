#pragma once
// Typed INI file: a record type declares its sections and keys in order, and
// the engine runs that declaration as one pass over the file (save the
// record, load it, read one key as text, change one key from text).
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/MetodoComunicacao.h"

namespace Misc {
namespace ArquivoINI {

class InterfaceChave {
 public:
  virtual ~InterfaceChave() = default;
  virtual std::string nome() const = 0;
  virtual void restaurarPadrao() = 0;
  virtual void lerTexto(const std::string& texto) = 0;
  virtual std::string escreverTexto() const = 0;
};

template <class T>
struct PropriedadesChave {
  const char* nome;
  T* valor;
  T* padrao;
  T* minimo;
  T* maximo;
  std::vector<T>* permitidos;
};

template <class T>
class Chave : public InterfaceChave, public PropriedadesChave<T> {
 public:
  explicit Chave(const PropriedadesChave<T>& p) : PropriedadesChave<T>(p) {}

  std::string nome() const override { return this->PropriedadesChave<T>::nome; }
  void restaurarPadrao() override { *this->valor = *this->padrao; }
  void lerTexto(const std::string& texto) override;
  std::string escreverTexto() const override;
  // Assigns v when the allowed list (or else the bounds) accept it.
  virtual bool atribuir(const T& v) {
    if (this->permitidos) {
      for (const T& p : *this->permitidos) {
        if (p == v) {
          *this->valor = v;
          return true;
        }
      }
      return false;
    }
    if (this->minimo && v < *this->minimo) return false;
    if (this->maximo && *this->maximo < v) return false;
    *this->valor = v;
    return true;
  }
};

template <> void Chave<int>::lerTexto(const std::string& texto);
template <> std::string Chave<int>::escreverTexto() const;
template <> void Chave<bool>::lerTexto(const std::string& texto);
template <> std::string Chave<bool>::escreverTexto() const;
template <> void Chave<std::string>::lerTexto(const std::string& texto);
template <> std::string Chave<std::string>::escreverTexto() const;
template <> void Chave<TARVIK_DRX::MetodoComunicacao>::lerTexto(const std::string& texto);
template <> std::string Chave<TARVIK_DRX::MetodoComunicacao>::escreverTexto() const;

// The file's text read once into its sections and keys, with an index by
// name; written back in the engine's own form. Lines that are neither a
// header nor a key are not kept: a rewrite drops them.
class TextoINI {
 public:
  struct Chave {
    std::string nome;
    std::string valor;
  };
  struct Secao {
    std::string nome;
    std::vector<Chave> chaves;
  };

  // A header is a line whose first byte above blank is '[' with a ']' after
  // it; a key line has a name before its first '='. The keys before the first
  // header belong to no section.
  void ler(const std::string& texto);
  std::string escrever() const;

  // Sections so named and, in one of them, keys so named, in file order;
  // names compared exactly or ignoring the case of ASCII letters.
  const std::vector<size_t>& secoes(const std::string& nome, bool sensivel);
  const std::vector<size_t>& chaves(size_t secao, const std::string& nome, bool sensivel);
  size_t acrescentarSecao(const std::string& nome);
  // Index of the new key in its section.
  size_t acrescentarChave(size_t secao, const std::string& nome, const std::string& valor);
  Chave& chave(size_t secao, size_t i) { return secoesLidas[secao].chaves[i]; }

 private:
  std::string comparavel(const std::string& nome) const;
  void indexar(bool sensivel);

  Secao semCabecalho;
  std::vector<Secao> secoesLidas;
  bool indexado = false;
  bool sensivelIndice = false;
  std::unordered_map<std::string, std::vector<size_t>> indiceSecoes;
  // Per section, built on its first look-up.
  std::vector<std::unordered_map<std::string, std::vector<size_t>>> indiceChaves;
  std::vector<bool> chavesIndexadas;
  const std::vector<size_t> nenhum{};
};

class INIFileBase {
 public:
  enum Modo { SALVAR = 1, CARREGAR = 2, LER_CHAVE = 3, ALTERAR_CHAVE = 4 };

  explicit INIFileBase(const std::string& nomeArquivo);
  virtual ~INIFileBase() = default;
  INIFileBase(const INIFileBase&) = delete;
  INIFileBase& operator=(const INIFileBase&) = delete;

  // Declares every section and key of the record in order (the schema).
  virtual void definirEsquema() = 0;

  // Each pass rewrites the file at most once, atomically. They answer false
  // when a needed write failed (or, for alterarChave, when the value was not
  // taken as given: the file and the record are then left as they were);
  // ultimaEscritaFalhou() tells the two apart.
  bool salvar();
  // Save pass limited to the listed (section, key) pairs, exact names: the
  // other keys stay as the file has them and the record keeps its values.
  bool salvar(const std::vector<std::pair<std::string, std::string>>& chaves);
  bool carregar();
  bool lerChave(const char* secao, const char* chave, std::string& saida);
  bool existeChave(const char* secao, const char* chave);
  bool existeSecao(const char* secao);
  bool alterarChave(const char* secao, const char* chave, const char* texto);
  bool ultimaEscritaFalhou() const { return falhaEscrita; }

  const std::string& arquivo() const { return nomeArquivo; }

 protected:
  bool declararSecao(const std::string& nome);
  bool declararChave(const char* nome, int* valor, int* padrao, int* minimo, int* maximo, bool criar);
  bool declararChave(const char* nome, int* valor, int* padrao, bool criar);
  bool declararChave(const char* nome, int* valor, int* padrao, std::vector<int>* permitidos, bool criar);
  bool declararChave(const char* nome, std::string* valor, std::string* padrao, bool criar);
  bool declararChave(const char* nome, bool* valor, bool* padrao, bool criar);
  bool declararChave(const char* nome, TARVIK_DRX::MetodoComunicacao* valor, TARVIK_DRX::MetodoComunicacao* padrao,
                     bool criar);
  // Whether the last declaration took part in the pass (a change pass and a
  // limited save skip every key but their own).
  bool ultimaDeclaracaoAtiva() const { return declaracaoAtiva; }
  // A refused change puts the record back as it was before the pass.
  virtual void guardarRegistro() {}
  virtual void restaurarRegistro() {}

  bool processarChave(const std::string& secaoDeclarada, InterfaceChave& k, bool criar);
  void definirSensivelMaiusculas(bool s) { sensivelMaiusculas = s; }

  std::string nomeArquivo;
  std::string secao;
  std::string chave;
  std::string valor;
  std::string novoValor;
  bool sensivelMaiusculas = false;
  int modo = CARREGAR;
  std::string secaoAlvo;

 private:
  enum class Origem { LIDO, AUSENTE, ILEGIVEL };
  bool executarPasso();
  // Text of the file: the pass's copy while a pass runs, else the file itself.
  TextoINI& texto(TextoINI& local, Origem& origem);

  bool emPasso = false;
  bool sujo = false;
  bool falhaEscrita = false;
  bool declaracaoAtiva = false;
  // Change pass: the target's declaration found its key, and the file's
  // text of it differs from the requested one.
  bool alvoEncontrado = false;
  bool alvoDifere = false;
  Origem origemPasso = Origem::AUSENTE;
  TextoINI conteudo;
  // Values the last rewrite wrote as given, with blanks at an end: the next
  // rewrite reads them back trimmed, as it reads every value.
  std::vector<std::pair<size_t, size_t>> naoAparados;
  const std::vector<std::pair<std::string, std::string>>* filtroSalvar = nullptr;
};

// The file object is the record: T supplies the schema and the fields.
template <class T>
class INIFile : public INIFileBase, public T {
 public:
  explicit INIFile(const std::string& nome) : INIFileBase(nome), T() { carregar(); }
  void definirEsquema() override { T::definirEsquema(*this); }
  void guardarRegistro() override { copia = static_cast<const T&>(*this); }
  void restaurarRegistro() override { static_cast<T&>(*this) = copia; }

  // The schema's view of the engine.
  using INIFileBase::declararChave;
  using INIFileBase::declararSecao;
  using INIFileBase::definirSensivelMaiusculas;
  using INIFileBase::ultimaDeclaracaoAtiva;

 private:
  T copia;
};

// Reads the whole file; `existe` false when it is absent. False when it
// exists but cannot be read.
bool lerArquivo(const std::string& nome, std::string& conteudo, bool& existe);
// Replaces the file with `conteudo`: a temporary file in the same folder,
// given the file's mode, renamed over it; in place only when no temporary
// file can be made there.
bool gravarArquivo(const std::string& nome, const std::string& conteudo);

}  // namespace ArquivoINI
}  // namespace Misc
